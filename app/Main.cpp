/*
 * Drives the main window: a text area holding the generated Pascal unit, a status line with the
 * import state and a warnings count, a dockable warnings list and the find dialog. An import runs
 * RunImportSteps through a TImportRun, which fills a TImportResult; Import retries with
 * credentials when a server asks for them, and ShowResult then installs the document and the
 * warnings. Warnings lead to class and field declarations by matching regular expressions against
 * OutputText, whose positions are the cursor positions of the text area. Saving may first rename
 * the unit line to fit the file name and writes CR LF UTF-8. FHasUnit, FUnitSaved, FSaveFailed and
 * the document's modified flag together decide the title, the enabled actions and when unsaved
 * work is asked about.
 */
#include "Main.h"

#include "Credentials.h"
#include "ElidedLabel.h"
#include "FindDialog.h"
#include "ImportProgress.h"
#include "ImportRun.h"
#include "MonospaceFont.h"
#include "PascalEditor.h"
#include "SOAPForm.h"
#include "StoredSettings.h"
#include "UnitName.h"
#include "uAboutBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>

// How far one import got; filled on the worker thread.
struct TImportResult {
  bool Transformed = false;  // LoadWSDL, Combine and TransformSchemas succeeded
  // Set once GeneratePasText has returned; Transformed can be true with this false when generation
  // threw.
  bool Generated = false;
  std::string UnitName;
  // The unit, laid out and coloured for the text area.
  std::unique_ptr<QTextDocument> Unit;
  // Taken from the helper whether or not a step threw; ShowResult lists them only when Transformed
  // is set.
  std::vector<tessel::TWarning> Warnings;
  // Whatever a step threw, kept here instead of leaving the worker; null when every step
  // succeeded.
  std::exception_ptr Error;
};

namespace {

// Item data roles, all on column 0 of a warnings row; WarningClassRole holds the class the warning
// names, used to find its declaration.
constexpr int WarningClassRole = Qt::UserRole + 1;
// A simple type's warning: the type, its fields as "Class.Field", and which
// of them the next choice goes to.
constexpr int WarningTypeRole = Qt::UserRole + 2;
constexpr int WarningFieldsRole = Qt::UserRole + 3;
// Advanced past each field GoToWarning reaches and taken modulo the field count, so it wraps
// round.
constexpr int WarningNextFieldRole = Qt::UserRole + 4;

// Settings keys: the warnings panel height the user last gave it, and the folder of the last save.
const QString WarningsHeightKey = QStringLiteral("main/warningsHeight");
const QString SaveFolderKey = QStringLiteral("main/folder");

// On the worker: the importer's steps, then the text area's document, which
// takes a large unit as long again to build as the import did.
// ALoaded: the description is read and combined already.
void RunImportSteps(tessel::TWSDLHelper& AHelper, const std::string& ALocation, bool ALoaded,
                    TImportRun& ARun, const QFont& AFont, QThread* AGuiThread, TImportResult& AResult) {
  // The flags record how far the steps got, so ShowResult can keep a transformed unit even when a
  // later step threw.
  try {
    // A preloaded importer has read and combined the description already, so only the
    // transformation runs.
    if (!ALoaded) AHelper.LoadWSDL(ALocation);
    ARun.Building();
    if (!ALoaded) AHelper.Combine();
    AHelper.TransformSchemas();
    AResult.UnitName = AHelper.GetUnitFileName("");
    AResult.Transformed = true;
    QString Text = QString::fromUtf8(AHelper.GeneratePasText());
    AResult.Generated = true;
    // The generated text has CR LF line ends; the text area works with '\n' only, and WriteOutput
    // turns them back into CR LF.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    AResult.Unit = tessel::widgets::TPascalEditor::NewDocument(Text, AFont, AGuiThread);
  } catch (...) {
    AResult.Error = std::current_exception();
  }
  // After the try, so warnings gathered before a failure are kept as well.
  AResult.Warnings = AHelper.Warnings();
}

void CentreOnScreen(QWidget* AWindow) {
  if (const QScreen* Screen = AWindow->screen()) {
    // Puts the window's centre on the centre of its screen's available area; a window with no
    // screen is left where it is.
    AWindow->move(Screen->availableGeometry().center() - AWindow->rect().center());
  }
}

QString Q(const std::string& S) { return QString::fromStdString(S); }

// The last part of a path or URL: what a list shows of a document.
QString ShortName(const QString& ALocation) {
  const qsizetype Slash = ALocation.lastIndexOf(u'/');
  const QString Name = ALocation.mid(Slash + 1);
  return Name.isEmpty() ? ALocation : Name;
}

}  // namespace

// Matches an argument beginning with '-' or '/' whose rest equals ASwitch in any case, e.g.
// "-DEBUG" or "/debug" for "debug"; a lone "-" or "/" is skipped.
bool FindCmdLineSwitch(const QStringList& AArguments, const QString& ASwitch) {
  for (const QString& Argument : AArguments) {
    if (Argument.size() < 2 || (Argument[0] != u'-' && Argument[0] != u'/')) continue;
    if (QStringView(Argument).mid(1).compare(ASwitch, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// The first argument that is not a '-' switch or "/debug" and is not blank once control characters
// are trimmed; other arguments beginning with '/' count, so absolute paths pass. The argument is
// returned untrimmed; empty means none.
QString CmdLineLocation(const QStringList& AArguments) {
  for (const QString& Argument : AArguments) {
    if (Argument.startsWith(u'-') || Argument.compare(QLatin1String("/debug"), Qt::CaseInsensitive) == 0) continue;
    if (!TVTSOAPImporter::TrimControls(Argument).isEmpty()) return Argument;
  }
  return {};
}

TMainForm::TMainForm(QWidget* AParent) : QMainWindow(AParent) {
  setObjectName(QStringLiteral("MainForm"));

  mOutput = new tessel::widgets::TPascalEditor(this);
  mOutput->setObjectName(QStringLiteral("mOutput"));
  mOutput->setFont(tessel::widgets::MonospaceFont(8));
  QPalette Colours = mOutput->palette();
  Colours.setColor(QPalette::Text, Qt::black);
  mOutput->setPalette(Colours);
  mOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
  mOutput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setCentralWidget(mOutput);
  // The '*' in the title follows the document's modified flag.
  connect(mOutput, &QPlainTextEdit::modificationChanged, this, &TMainForm::UpdateTitle);

  FStatusLine = new QStatusBar(this);
  FStatusLine->setObjectName(QStringLiteral("StatusLine"));
  FStatusLine->setFixedHeight(23);
  setStatusBar(FStatusLine);
  // A hint shown by the status line covers it for a while; then it is back.
  FImportStatus = new tessel::widgets::TElidedLabel(FStatusLine);
  FImportStatus->setObjectName(QStringLiteral("ImportStatus"));
  FStatusLine->addWidget(FImportStatus, 1);
  // Hidden until SetWarnings has warnings to count; a click opens the warnings panel.
  FWarningsButton = new QPushButton(FStatusLine);
  FWarningsButton->setObjectName(QStringLiteral("WarningsButton"));
  FWarningsButton->setFlat(true);
  FWarningsButton->setToolTip(QStringLiteral("What the unit leaves out or could not resolve"));
  FWarningsButton->hide();
  FStatusLine->addPermanentWidget(FWarningsButton);
  connect(FWarningsButton, &QPushButton::clicked, this, &TMainForm::ShowWarnings);

  // The panel comes first because CreateMenus takes its toggle action for the View menu.
  CreateWarningsPanel();
  CreateMenus();

  FSaveDialog = new QFileDialog(this);
  FSaveDialog->setObjectName(QStringLiteral("SaveDialog"));
  FSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  FSaveDialog->setFileMode(QFileDialog::AnyFile);
  FSaveDialog->setNameFilters({QStringLiteral("Delphi Files (*.pas)"), QStringLiteral("Any file (*.*)")});
  // A name typed without an extension becomes a unit; a file that is there
  // already is replaced only when the user says so.
  FSaveDialog->setDefaultSuffix(QStringLiteral("pas"));

  FFindDialog = new TFindDialog(this);
  connect(FFindDialog, &TFindDialog::Find, this, &TMainForm::FindDialogFind);

  // The height adds the menu bar's, so the rest of the window keeps 329 pixels.
  resize(583, 329 + menuBar()->sizeHint().height());
  CentreOnScreen(this);
  UpdateTitle();
  UpdateActions();
  // DebugSwitch is set here, before any import reads it.
  FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  // mid(1) drops the program's own path; a "-debug" or "/debug" switch sets the importers' debug
  // mode.
  DebugSwitch = FindCmdLineSwitch(QCoreApplication::arguments().mid(1), QStringLiteral("debug"));
}

void TMainForm::CreateMenus() {
  QMenuBar* MainMenu = menuBar();
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  // One menu item: caption, a hint that event() sends to the status line, an optional shortcut and
  // a handler; the action is returned so those whose enabled state changes can be kept.
  auto Item = [this](QMenu* AMenu, const char* AName, const QString& ACaption, const QString& AHint,
                     void (TMainForm::*AHandler)(), const QKeySequence& AShortcut = {}) {
    QAction* Action = AMenu->addAction(ACaption);
    Action->setObjectName(QString::fromLatin1(AName));
    Action->setStatusTip(AHint);
    Action->setShortcut(AShortcut);
    connect(Action, &QAction::triggered, this, AHandler);
    return Action;
  };

  QMenu* File1 = MainMenu->addMenu(QStringLiteral("&File"));
  File1->setObjectName(QStringLiteral("File1"));
  FOpenAction = Item(File1, "FileOpenItem", QStringLiteral("&Open..."), QStringLiteral("Open an existing file"),
                     &TMainForm::FileOpen, QKeySequence(Qt::CTRL | Qt::Key_O));
  FStopAction = Item(File1, "FileStopItem", QStringLiteral("S&top Import"), QStringLiteral("Stop the running import"),
                     &TMainForm::StopImport, QKeySequence(Qt::Key_Escape));
  FSaveAction = Item(File1, "FileSaveItem", QStringLiteral("&Save"), QStringLiteral("Save current file"),
                     &TMainForm::FileSave, QKeySequence(Qt::CTRL | Qt::Key_S));
  FSaveAsAction = Item(File1, "FileSaveAsItem", QStringLiteral("Save &As..."),
                       QStringLiteral("Save current file under a new name"), &TMainForm::FileSaveAs,
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  File1->addSeparator();
  Item(File1, "FileExitItem", QStringLiteral("E&xit"), QStringLiteral("Exit this application"), &TMainForm::FileExit,
       QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* Edit1 = MainMenu->addMenu(QStringLiteral("&Edit"));
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Item(Edit1, "EditUndoItem", QStringLiteral("&Undo"), QStringLiteral("Undo the last action"), &TMainForm::EditUndo,
       QKeySequence(Qt::CTRL | Qt::Key_Z));
  Edit1->addSeparator();
  Item(Edit1, "EditCutItem", QStringLiteral("Cu&t"), QStringLiteral("Delete selected item"), &TMainForm::EditCut,
       QKeySequence(Qt::CTRL | Qt::Key_X));
  Item(Edit1, "EditCopyItem", QStringLiteral("&Copy"), QStringLiteral("Copy selected item to clipboard"),
       &TMainForm::EditCopy, QKeySequence(Qt::CTRL | Qt::Key_C));
  Item(Edit1, "EditPasteItem", QStringLiteral("&Paste"), QStringLiteral("Paste contents of clipboard"),
       &TMainForm::EditPaste, QKeySequence(Qt::CTRL | Qt::Key_V));
  Edit1->addSeparator();
  // Find starts the search again from the top, since Find1Click resets FSelPos.
  Item(Edit1, "Find1", QStringLiteral("Find"), QString(), &TMainForm::Find1Click, QKeySequence(Qt::CTRL | Qt::Key_F));
  Item(Edit1, "FindNextItem", QStringLiteral("Find &Next"), QStringLiteral("Find the next occurrence"),
       &TMainForm::FindNext, QKeySequence(Qt::Key_F3));
  Item(Edit1, "GoToLineItem", QStringLiteral("&Go to Line..."), QStringLiteral("Move to a line of the unit"),
       &TMainForm::GoToLine, QKeySequence(Qt::CTRL | Qt::Key_G));

  QMenu* View1 = MainMenu->addMenu(QStringLiteral("&View"));
  View1->setObjectName(QStringLiteral("View1"));
  // The dock's own toggle action, so the menu's check mark follows the panel however it is shown
  // or closed.
  QAction* Warnings = FWarningsPanel->toggleViewAction();
  Warnings->setObjectName(QStringLiteral("ViewWarningsItem"));
  Warnings->setText(QStringLiteral("&Warnings"));
  Warnings->setStatusTip(QStringLiteral("Show what the unit leaves out or could not resolve"));
  Warnings->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
  // Only on showing: size the panel from the stored height and give the list the keyboard.
  connect(Warnings, &QAction::triggered, this, [this](bool AShown) {
    if (!AShown) return;
    SizeWarningsPanel();
    FWarningsList->setFocus();
  });
  View1->addAction(Warnings);

  QMenu* Help1 = MainMenu->addMenu(QStringLiteral("&Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  Item(Help1, "HelpAboutItem", QStringLiteral("&About..."), QStringLiteral("Show program information"),
       &TMainForm::HelpAbout, QKeySequence(Qt::Key_F1));
}

void TMainForm::CreateWarningsPanel() {
  FWarningsPanel = new QDockWidget(QStringLiteral("Warnings"), this);
  FWarningsPanel->setObjectName(QStringLiteral("WarningsPanel"));
  FWarningsPanel->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
  FWarningsList = new QTreeWidget(FWarningsPanel);
  FWarningsList->setObjectName(QStringLiteral("WarningsList"));
  FWarningsList->setHeaderLabels(
      {QStringLiteral("Document"), QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Warning")});
  FWarningsList->setRootIsDecorated(false);
  FWarningsList->setUniformRowHeights(true);
  FWarningsList->setWordWrap(false);
  FWarningsList->setTextElideMode(Qt::ElideNone);
  FWarningsList->setFont(tessel::widgets::MonospaceFont(8));
  // Each column as wide as its longest text; the list scrolls sideways instead.
  FWarningsList->header()->setStretchLastSection(false);
  FWarningsList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FWarningsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Activating a row goes to its declaration.
  connect(FWarningsList, &QTreeWidget::itemActivated, this, &TMainForm::GoToWarning);
  // Going to a warning puts the cursor there; selecting is asked for apart.
  auto* GoTo = new QAction(QStringLiteral("&Go to Declaration"), FWarningsList);
  GoTo->setObjectName(QStringLiteral("GoToDeclarationItem"));
  connect(GoTo, &QAction::triggered, this, [this] { GoToWarning(FWarningsList->currentItem()); });
  FSelectDeclarationAction = new QAction(QStringLiteral("&Select Declaration"), FWarningsList);
  FSelectDeclarationAction->setObjectName(QStringLiteral("SelectDeclarationItem"));
  FSelectDeclarationAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return));
  // Shift+Return works only while the list has focus, apart from Return in the text area.
  FSelectDeclarationAction->setShortcutContext(Qt::WidgetShortcut);
  connect(FSelectDeclarationAction, &QAction::triggered, this,
          [this] { SelectWarnedClass(FWarningsList->currentItem()); });
  FWarningsList->addAction(GoTo);
  FWarningsList->addAction(FSelectDeclarationAction);
  // The list's two actions make up its context menu.
  FWarningsList->setContextMenuPolicy(Qt::ActionsContextMenu);
  FWarningsPanel->setWidget(FWarningsList);
  addDockWidget(Qt::BottomDockWidgetArea, FWarningsPanel);
  // Hidden until asked for; the event filter watches its resizes to remember the user's height.
  FWarningsPanel->hide();
  FWarningsPanel->installEventFilter(this);
  setTabOrder(mOutput, FWarningsList);
}

// Opens at about a quarter of the window's height, or at the height the user
// gave it last (never more than two thirds, so that the unit stays in view).
void TMainForm::SizeWarningsPanel() {
  // Room is the height the panel and the central widget share. E.g. Room 400 and nothing stored:
  // 400 / 4 = 100, within 60..266; the max keeps the upper bound at 60 or more on a short window,
  // so clamp gets valid bounds.
  const int Room = FWarningsPanel->height() + centralWidget()->height();
  const int Stored = StoredValue(WarningsHeightKey, 0).toInt();
  const int Height = std::clamp(Stored > 0 ? Stored : Room / 4, 60, std::max(60, Room * 2 / 3));
  // Remembered so that the resize this call causes is not taken by eventFilter as the user's own.
  FWarningsPanelHeight = Height;
  resizeDocks({FWarningsPanel}, {Height}, Qt::Vertical);
}

// A height other than the one it was opened at is the user's: kept.
bool TMainForm::eventFilter(QObject* AObject, QEvent* AEvent) {
  // Only resizes of the visible, docked panel count, and a difference of up to 2 pixels from the
  // height it was set to is ignored.
  if (AObject == FWarningsPanel && AEvent->type() == QEvent::Resize && FWarningsPanel->isVisible() &&
      !FWarningsPanel->isFloating() && std::abs(FWarningsPanel->height() - FWarningsPanelHeight) > 2) {
    FWarningsPanelHeight = FWarningsPanel->height();
    StoreValue(WarningsHeightKey, FWarningsPanelHeight);
  }
  return QMainWindow::eventFilter(AObject, AEvent);
}

QPlainTextEdit* TMainForm::Output() const { return mOutput; }

// Null when no import is running.
TImportProgress* TMainForm::ImportProgress() const { return FRun ? FRun->Progress() : nullptr; }

bool TMainForm::event(QEvent* AEvent) {
  // Menu items' status tips arrive as StatusTip events; they go to the status line through
  // ShowHint, and the event counts as handled.
  if (AEvent->type() == QEvent::StatusTip) {
    ShowHint(static_cast<QStatusTipEvent*>(AEvent)->tip());
    return true;
  }
  return QMainWindow::event(AEvent);
}

void TMainForm::ShowHint(const QString& AHint) { FStatusLine->showMessage(AHint); }

void TMainForm::ShowError(const QString& AMessage) {
  // When a handler is set it gets the message instead of a message box.
  if (OnErrorMessage) {
    OnErrorMessage(AMessage);
    return;
  }
  QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), AMessage);
}

// ---- import run -----------------------------------------------------------------

void TMainForm::FileOpen() {
  // Nothing happens while an import runs, or when the user keeps the unsaved unit.
  if (Importing() || !ConfirmDiscard()) return;
  TImportRequest Request;
  {
    // The dialog is destroyed at the end of this block, before the import starts; its importer is
    // taken out first.
    auto Dialog = std::make_unique<TVTSOAPImporter>(this);
    Dialog->SetSettings(FLastRequest.Settings);
    // The dialog may load the description itself, so its importer gets the same debug mode.
    Dialog->OnPrepareImporter = [this](tessel::TWSDLHelper& AHelper) { AHelper.SetDebugMode(DebugSwitch); };
    if (Dialog->ShowModal() != mrOk) return;
    Request.Settings = Dialog->Settings();
    // A non-null importer tells Import that reading and combining are done already.
    Request.Importer = Dialog->TakeImporter();
  }
  Import(Request);
}

void TMainForm::OpenLocation(const QString& ALocation) {
  if (Importing() || !ConfirmDiscard()) return;
  TImportRequest Request;
  Request.Settings.Location = TVTSOAPImporter::TrimControls(ALocation);
  // A file: URL, as a desktop entry passes one, is shown and offered again as
  // the path the engine reads it as.
  if (const auto Path = tessel::LocalFilePath(Request.Settings.Location.toStdString())) {
    Request.Settings.Location = QString::fromStdString(*Path);
  }
  // No dialog here: the timeout comes from the stored settings, the rest keeps the request's
  // defaults.
  Request.Settings.TimeoutSeconds = StoredTimeoutSeconds();
  Import(Request);
}

void TMainForm::Import(const TImportRequest& ARequest) {
  // A copy, since the loop moves the importer out and fills in credentials.
  TImportRequest Request = ARequest;
  const std::string Location = Request.Settings.Location.toStdString();
  // Shown is the location redacted for display; the unredacted Location is what the importer
  // reads.
  const std::string Shown = tessel::RedactLocation(Location);
  TImportResult Result;
  bool Cancelled = false;
  // A server that asks for credentials gets them asked for, and the import runs again.
  for (;;) {
    // What the next File > Open starts with: all but the password and "do not verify".
    FLastRequest.Settings = Request.Settings;
    FLastRequest.Settings.Password.clear();
    FLastRequest.Settings.Insecure = false;
    // Cleared on each pass, so a retry starts from nothing.
    Result = TImportResult();
    // Only the first pass can have a preloaded importer: moving it out leaves Request.Importer
    // null, so a retry creates a new helper that reads the description again.
    const bool Loaded = Request.Importer != nullptr;
    const std::shared_ptr<tessel::TWSDLHelper> Importer =
        Loaded ? std::move(Request.Importer) : std::make_shared<tessel::TWSDLHelper>();
    tessel::TWSDLHelper& Helper = *Importer;
    Helper.SetDebugMode(DebugSwitch);
    ApplyImportSettings(Request.Settings, Helper);
    // Run lives for one pass; the connections made to it go with it.
    TImportRun Run(Helper, this, Qt::NonModal);
    Run.ProgressDelayMs = ProgressDelayMs;
    connect(&Run, &TImportRun::DocumentLoading, this, [this](const QString& ADocument) {
      FImportStatus->setText(QStringLiteral("Importing\u2026 reading %1").arg(ADocument));
    });
    // Shown is captured by reference; the lambda lives no longer than Run, which ends inside this
    // function.
    connect(&Run, &TImportRun::BuildingUnit, this, [this, &Shown] {
      FImportStatus->setText(QStringLiteral("Importing\u2026 building the unit of %1").arg(ShownText(Shown)));
    });
    FImportStatus->setText(QStringLiteral("Importing %1\u2026").arg(ShownText(Shown)));
    // FRun points at the local Run only while Exec runs, and is reset right after, before Run is
    // gone.
    SetImporting(&Run);
    const QFont Font = mOutput->font();
    // Exec returns once the steps have ended or were cancelled; closeEvent and StopImport reach
    // the run through FRun meanwhile. Helper, Result and the copied font are passed by reference
    // to the worker.
    Run.Exec([&] { RunImportSteps(Helper, Location, Loaded, Run, Font, thread(), Result); });
    SetImporting(nullptr);
    Cancelled = Run.Cancelled();
    std::string Asking;
    // Leaves the loop unless the failure was a server asking for credentials for Location; a
    // cancel or a pending close never retries. Asking receives the location that asked.
    if (Cancelled || FCloseWhenImported || !AsksForCredentials(Result.Error, Location, &Asking)) break;
    QString User = Request.Settings.Username, Password;
    FImportStatus->setText(QStringLiteral("Import waits for a user name and password"));
    // The prompt shows the redacted asking location and is told whether a user name is known
    // already; declining keeps the credential failure as the result.
    if (!AskForCredentials(this, ShownText(tessel::RedactLocation(Asking)), !User.isEmpty(), User, Password)) break;
    Request.Settings.Username = User;
    Request.Settings.Password = Password;
  }
  if (Cancelled) {
    // Everything stays as it was, as after a failure while loading; the
    // count stays with the warnings listed.
    FImportStatus->setText(QStringLiteral("Import cancelled"));
  } else {
    ShowResult(Result);
  }
  // Set by closeEvent during the import: the window closes now that the run has ended, and close()
  // goes through closeEvent again with no run, so unsaved work is still asked about.
  if (FCloseWhenImported) {
    FCloseWhenImported = false;
    close();
  }
}

void TMainForm::ShowResult(TImportResult& AResult) {
  // Only a transformed import replaces the text; a failure while loading leaves the previous unit,
  // its file name and warnings as they were.
  if (AResult.Transformed) {
    CurrentUnitName.clear();
    CurrentFileName.clear();
    CurrentUnitName = Q(AResult.UnitName);
    // False when generation failed after the transformation: the area is cleared and the save
    // actions stay off.
    FHasUnit = AResult.Generated;
    if (AResult.Unit) {
      mOutput->SetDocument(std::move(AResult.Unit));
    } else {
      mOutput->clear();
    }
    // A fresh import counts as unmodified but unsaved, so FUnitSaved makes leaving still ask about
    // it.
    mOutput->document()->setModified(false);
    FUnitSaved = false;
    FSaveFailed = false;
    SetWarnings(std::move(AResult.Warnings));
  }
  if (AResult.Error) {
    FImportStatus->setText(QStringLiteral("Import failed"));
  } else {
    FImportStatus->clear();
  }
  UpdateTitle();
  UpdateActions();
  // The error box comes after the title and actions are updated, so the window behind it is
  // already current.
  if (AResult.Error) ShowError(ImportErrorText(AResult.Error));
}

void TMainForm::SetImporting(TImportRun* ARun) {
  FRun = ARun;
  // The text stays as it is until the import has ended.
  mOutput->setReadOnly(ARun != nullptr);
  UpdateActions();
}

void TMainForm::StopImport() {
  // Only asks the run to stop; Import reads Cancelled() once Exec has returned.
  if (FRun) FRun->Cancel();
}

void TMainForm::UpdateActions() {
  FOpenAction->setEnabled(!Importing());
  FStopAction->setEnabled(Importing());
  FSaveAction->setEnabled(!Importing() && FHasUnit);
  FSaveAsAction->setEnabled(!Importing() && FHasUnit);
}

// ---- warnings -----------------------------------------------------------------------

void TMainForm::SetWarnings(std::vector<tessel::TWarning> AWarnings) {
  FWarnings = std::move(AWarnings);
  // "1 warning" for one, otherwise "N warnings"; the button is hidden at zero.
  FWarningsButton->setText(FWarnings.size() == 1 ? QStringLiteral("1 warning")
                                                 : QStringLiteral("%1 warnings").arg(FWarnings.size()));
  FWarningsButton->setVisible(!FWarnings.empty());
  FWarningsList->clear();
  QList<QTreeWidgetItem*> Items;
  for (const tessel::TWarning& W : FWarnings) {
    const QString Document = ShownText(W.Document);
    const QString Text = ShownText(W.Text);
    auto* Item = new QTreeWidgetItem({ShortName(Document), QString::number(W.Line), QString::number(W.Column),
                                      Text});
    Item->setToolTip(0, Document);
    Item->setToolTip(3, Text);
    Item->setTextAlignment(1, Qt::AlignRight);
    Item->setTextAlignment(2, Qt::AlignRight);
    // Only column 0 carries the roles that GoToWarning and SelectWarnedClass read.
    Item->setData(0, WarningClassRole, Q(W.ClassName));
    // A simple-type warning also carries its fields as "Class.Field" and starts at the first of
    // them.
    if (!W.SimpleType.empty()) {
      QStringList Fields;
      for (const tessel::TWarning::TField& F : W.Fields) Fields << Q(F.ClassName) + u'.' + Q(F.FieldName);
      Item->setData(0, WarningTypeRole, ShownText(W.SimpleType));
      Item->setData(0, WarningFieldsRole, Fields);
      Item->setData(0, WarningNextFieldRole, 0);
    }
    Items << Item;
  }
  FWarningsList->addTopLevelItems(Items);
}

void TMainForm::ShowWarnings() {
  // Only a panel that was hidden is resized; one already open keeps the height it has.
  const bool Opening = !FWarningsPanel->isVisible();
  FWarningsPanel->show();
  FWarningsPanel->raise();
  if (Opening) SizeWarningsPanel();
  FWarningsList->setFocus();
}

bool TMainForm::FindClass(const QString& AText, const QString& AClass, qsizetype& AStart, qsizetype& AEnd) const {
  // Escaped so that dots and other pattern characters in the name match literally.
  const QString Name = QRegularExpression::escape(AClass);
  // A line of exactly two spaces, the name and " = class" with a word boundary; the lookahead
  // rejects a forward declaration such as "  TFoo = class;".
  const QRegularExpressionMatch Found =
      QRegularExpression(QStringLiteral("^  %1 = class\\b(?!;)").arg(Name), QRegularExpression::MultilineOption)
          .match(AText);
  if (!Found.hasMatch()) return false;
  AStart = Found.capturedStart();
  // The first "\n  end;" after the start; 7 is that string's length, so AEnd lands just past
  // "end;". With none found, the match's own end is used.
  const qsizetype End = AText.indexOf(QStringLiteral("\n  end;"), AStart);
  AEnd = End < 0 ? Found.capturedEnd() : End + 7;
  return true;
}

// The cursor at APosition (with the text from AAnchor selected when given),
// in the middle of the view, and the keyboard there.
void TMainForm::PlaceCursor(qsizetype APosition, qsizetype AAnchor) {
  QTextCursor Cursor = mOutput->textCursor();
  // Anchor first, then position with KeepAnchor; with a negative anchor both land on APosition and
  // nothing is selected.
  Cursor.setPosition(static_cast<int>(AAnchor < 0 ? APosition : AAnchor));
  Cursor.setPosition(static_cast<int>(APosition), AAnchor < 0 ? QTextCursor::MoveAnchor : QTextCursor::KeepAnchor);
  mOutput->setTextCursor(Cursor);
  mOutput->centerCursor();
  mOutput->setFocus();
}

void TMainForm::GoToWarning(QTreeWidgetItem* AItem) {
  if (!AItem) return;
  const QString Text = OutputText();
  const QString Type = AItem->data(0, WarningTypeRole).toString();
  // An empty type role marks a plain class warning: the cursor goes to the class name.
  if (Type.isEmpty()) {
    const QString Class = AItem->data(0, WarningClassRole).toString();
    qsizetype Start = 0, End = 0;
    if (Class.isEmpty()) return;
    if (!FindClass(Text, Class, Start, End)) {
      FStatusLine->showMessage(QStringLiteral("Class %1 is not declared in the text").arg(Class), 5000);
      return;
    }
    // Start + 2 skips the two-space indent, so the cursor sits on the name.
    PlaceCursor(Start + 2);
    return;
  }
  // A simple type: the fields declared with it, the next one at each choice.
  const QStringList Fields = AItem->data(0, WarningFieldsRole).toStringList();
  if (Fields.isEmpty()) {
    FStatusLine->showMessage(
        QStringLiteral("No field of the unit is declared with simple type '%1': nothing uses it.").arg(Type), 8000);
    return;
  }
  // Resumes at the stored index; the modulo keeps it in range as it grows. E.g. 3 fields with 3
  // stored start at 0.
  const int First = AItem->data(0, WarningNextFieldRole).toInt() % Fields.size();
  for (int Step = 0; Step < Fields.size(); ++Step) {
    const int I = (First + Step) % Fields.size();
    // Section 0 is the class; everything after the first dot is the field.
    const QString Class = Fields[I].section(u'.', 0, 0), Field = Fields[I].section(u'.', 1);
    qsizetype Start = 0, End = 0;
    // A field whose class is no longer in the edited text is passed over.
    if (!FindClass(Text, Class, Start, End)) continue;
    const QRegularExpressionMatch Found =
        QRegularExpression(QStringLiteral("^ +(%1)\\s*:").arg(QRegularExpression::escape(Field)),
                           QRegularExpression::MultilineOption)
            .match(Text, Start);
    if (!Found.hasMatch() || Found.capturedStart() > End) continue;
    // Stores the index after the one found, so the next choice moves on; fields that could not be
    // found are skipped.
    AItem->setData(0, WarningNextFieldRole, I + 1);
    PlaceCursor(Found.capturedStart(1));
    FStatusLine->showMessage(
        Fields.size() == 1
            ? QStringLiteral("%1.%2 is of simple type '%3'.").arg(Class, Field, Type)
            : QStringLiteral("%1.%2 is of simple type '%3' (%4 of %5; choose again for the next).")
                  .arg(Class, Field, Type)
                  .arg(I + 1)
                  .arg(Fields.size()),
        8000);
    return;
  }
  // Reached only when no field of the list could be found in the text.
  FStatusLine->showMessage(
      QStringLiteral("The fields declared with simple type '%1' are not in the text any more.").arg(Type), 8000);
}

// Selects the declaration of the class the warning names, from its line to
// its "end;".
void TMainForm::SelectWarnedClass(QTreeWidgetItem* AItem) {
  // A null item or one without a class does nothing.
  const QString Class = AItem ? AItem->data(0, WarningClassRole).toString() : QString();
  if (Class.isEmpty()) return;
  qsizetype Start = 0, End = 0;
  if (!FindClass(OutputText(), Class, Start, End)) {
    FStatusLine->showMessage(QStringLiteral("Class %1 is not declared in the text").arg(Class), 5000);
    return;
  }
  // Selects from the start of the line, indent included, to just past "end;".
  PlaceCursor(Start, End);
}

// ---- closing and unsaved edits ------------------------------------------------------

bool TMainForm::ConfirmDiscard(bool ALeaving) {
  // With no unit there is nothing to lose.
  if (!FHasUnit) return true;
  const bool Modified = mOutput->document()->isModified();
  // Unmodified text passes when opening another import, and on leaving once the unit has been
  // saved; an import never saved is asked about only on leaving.
  if (!Modified && (!ALeaving || FUnitSaved)) return true;
  QMessageBox Box(QMessageBox::Warning, QString::fromLatin1(MainCaption),
                  Modified ? QStringLiteral("Do you want to save the changes you made to %1?").arg(UnitFileName())
                           : QStringLiteral("%1 has not been saved. Do you want to save it?").arg(UnitFileName()),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  Box.setObjectName(QStringLiteral("SaveChanges"));
  Box.setInformativeText(Modified ? QStringLiteral("Your changes will be lost if you don't save them.")
                                  : QStringLiteral("The imported unit will be lost if you don't save it."));
  Box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
  Box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
  Box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
  Box.setDefaultButton(QMessageBox::Save);
  switch (Box.exec()) {
    // Save may go on to Save As; a cancelled dialog or a failed write returns false, which stops
    // the open or the close.
    case QMessageBox::Save: return Save();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
  // While an import runs, closing is put off until it has stopped.
  if (FRun) {
    // The import stops first; the window closes when it has.
    FRun->Cancel();
    FCloseWhenImported = true;
    AEvent->ignore();
    return;
  }
  if (!ConfirmDiscard(true)) {
    AEvent->ignore();
    return;
  }
  // The modeless find dialog is closed with the window.
  FFindDialog->close();
  QMainWindow::closeEvent(AEvent);
}

void TMainForm::UpdateTitle() {
  if (!FHasUnit) {
    setWindowTitle(QString::fromLatin1(MainCaption));
    return;
  }
  const QString Modified = mOutput->document()->isModified() ? QStringLiteral("*") : QString();
  setWindowTitle(UnitFileName() + Modified + QStringLiteral(" \u2014 ") + QString::fromLatin1(MainCaption));
}

QString TMainForm::UnitFileName() const {
  // The saved file's own name first; before a save, the unit's name plus ".pas", or "Unit1.pas"
  // when the importer gave no name.
  if (!CurrentFileName.isEmpty()) return QFileInfo(CurrentFileName).fileName();
  return (CurrentUnitName.isEmpty() ? QStringLiteral("Unit1") : CurrentUnitName) + QStringLiteral(".pas");
}

// ---- text area ----------------------------------------------------------------------

// The whole text with one '\n' per line break; non-breaking spaces kept.
QString TMainForm::OutputText() const {
  // toRawText keeps non-breaking spaces that toPlainText would turn into spaces, but ends blocks
  // with U+2029; with that replaced, every break is one character and string positions equal
  // cursor positions.
  QString Text = mOutput->document()->toRawText();
  Text.replace(QChar::ParagraphSeparator, u'\n');
  return Text;
}

void TMainForm::EditUndo() { mOutput->undo(); }
void TMainForm::EditCut() { mOutput->cut(); }
void TMainForm::EditCopy() { mOutput->copy(); }
void TMainForm::EditPaste() { mOutput->paste(); }
void TMainForm::FileExit() { close(); }

void TMainForm::HelpAbout() {
  // Nothing happens when there is no about box.
  if (AboutBox) AboutBox->exec();
}

void TMainForm::GoToLine() {
  QInputDialog Dialog(this);
  Dialog.setObjectName(QStringLiteral("GoToLineDialog"));
  Dialog.setWindowTitle(QStringLiteral("Go to Line"));
  Dialog.setInputMode(QInputDialog::IntInput);
  // Without wrapping, one block is one line; the range keeps the input between 1 and the line
  // count.
  const int Lines = mOutput->blockCount();
  Dialog.setLabelText(QStringLiteral("&Line number (1 - %1):").arg(Lines));
  Dialog.setIntRange(1, Lines);
  Dialog.setIntValue(mOutput->CurrentLine());
  if (Dialog.exec() != QDialog::Accepted) return;
  mOutput->GoToLine(Dialog.intValue());
  mOutput->setFocus();
}

// ---- saving -------------------------------------------------------------------------

QString TMainForm::ChosenFile() const {
  const QStringList Files = FSaveDialog->selectedFiles();
  // Empty when the dialog gave no file.
  return Files.isEmpty() ? QString() : Files.first();
}

void TMainForm::FileSave() { Save(); }
void TMainForm::FileSaveAs() { SaveAs(); }

bool TMainForm::Save() {
  if (!FHasUnit || Importing()) return false;
  // A file that could not be written last time is not tried again unasked.
  if (CurrentFileName.isEmpty() || FSaveFailed) return SaveAs();
  // Writes to the current file with no dialog.
  return WriteOutput(CurrentFileName);
}

bool TMainForm::SaveAs() {
  if (!FHasUnit || Importing()) return false;
  FSaveDialog->setDirectory(StartFolder(CurrentFileName, SaveFolderKey));
  FSaveDialog->selectFile(CurrentFileName.isEmpty() ? UnitFileName() : CurrentFileName);
  if (FSaveDialog->exec() != QDialog::Accepted) return false;
  const QString Chosen = ChosenFile();
  if (Chosen.isEmpty()) return false;
  // The folder is stored before the unit-name check, so it is remembered even if the save is then
  // cancelled.
  StoreValue(SaveFolderKey, QFileInfo(Chosen).absolutePath());
  // May rename the unit in the text, or be declined by the user.
  if (!MatchUnitToFile(Chosen)) return false;
  CurrentFileName = Chosen;
  return WriteOutput(CurrentFileName);
}

bool TMainForm::MatchUnitToFile(const QString& AFileName) {
  // completeBaseName drops only the last extension: "My.Unit.pas" gives "My.Unit", a dotted unit
  // name.
  const QString Name = QFileInfo(AFileName).completeBaseName();
  const TUnitLine Line = FindUnitLine(OutputText());
  // No unit line found, or its name fits the file already: nothing to change.
  if (Line.Start < 0 || Line.Name == Name) return true;
  if (!IsUnitName(Name)) {
    QMessageBox Box(QMessageBox::Warning, QString::fromLatin1(MainCaption),
                    QStringLiteral("\"%1\" is not a valid unit name: a unit saved as %2 does not compile.")
                        .arg(Name, QFileInfo(AFileName).fileName()),
                    QMessageBox::Save | QMessageBox::Cancel, this);
    Box.setObjectName(QStringLiteral("InvalidUnitName"));
    Box.setInformativeText(QStringLiteral("A unit name is made of letters, digits and \"_\", does not begin "
                                          "with a digit and is no reserved word; dots may join such names. "
                                          "Saved anyway, the unit keeps the name %1.")
                               .arg(Line.Name));
    Box.button(QMessageBox::Save)->setText(QStringLiteral("&Save Anyway"));
    Box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
    Box.setDefaultButton(QMessageBox::Cancel);
    // Saving anyway leaves the unit's name in the text unchanged.
    return Box.exec() == QMessageBox::Save;
  }
  // One edit, which Undo takes back.
  QTextCursor Cursor(mOutput->document());
  Cursor.setPosition(static_cast<int>(Line.Start));
  // Replaces only the name on the unit line; e.g. "unit Service;" saved as Stock.pas becomes "unit
  // Stock;".
  Cursor.setPosition(static_cast<int>(Line.Start + Line.Name.size()), QTextCursor::KeepAnchor);
  Cursor.insertText(Name);
  return true;
}

// UTF-8 without a byte-order mark, CR LF line ends: an unedited import is
// saved with the very bytes the importer produced.
bool TMainForm::WriteOutput(const QString& AFileName) {
  QString Text = OutputText();
  // The text area holds '\n' only; every one becomes CR LF.
  Text.replace(u'\n', QStringLiteral("\r\n"));
  const QByteArray Bytes = Text.toUtf8();
  try {
    tessel::WriteFileAtomically(QFile::encodeName(AFileName).toStdString(),
                                std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())));
  } catch (const std::exception& E) {
    // The next Save goes to Save As instead of this file.
    FSaveFailed = true;
    UpdateTitle();
    ShowError(QString::fromUtf8(E.what()));
    return false;
  }
  FSaveFailed = false;
  // FUnitSaved lets leaving skip the question for unmodified text.
  FUnitSaved = true;
  mOutput->document()->setModified(false);
  UpdateTitle();
  return true;
}

// ---- find ---------------------------------------------------------------------------

void TMainForm::Find1Click() {
  // FSelPos 0 makes the next search start at the top.
  FSelPos = 0;
  PlaceFindDialog();
  FFindDialog->show();
  FFindDialog->raise();
  FFindDialog->activateWindow();
}

// The first time, at the top right of the window, over the unit: where it
// leaves the text's start and the progress window of an import in view.
void TMainForm::PlaceFindDialog() {
  // Placed only once; after that the dialog stays where the user put it.
  if (FFindDialogPlaced) return;
  FFindDialogPlaced = true;
  FFindDialog->adjustSize();
  const QRect Area(mOutput->mapToGlobal(QPoint(0, 0)), mOutput->size());
  // 24 pixels in from the text area's right edge and 8 down from its top.
  QPoint At(Area.right() - FFindDialog->frameGeometry().width() - 24, Area.top() + 8);
  if (const QScreen* Screen = screen()) {
    const QRect Room = Screen->availableGeometry();
    // Kept within the screen's available area; the max keeps the upper bound at least the lower
    // one when the dialog is larger than the screen.
    At.setX(std::clamp(At.x(), Room.left(), std::max(Room.left(), Room.right() - FFindDialog->frameGeometry().width())));
    At.setY(std::clamp(At.y(), Room.top(), std::max(Room.top(), Room.bottom() - FFindDialog->frameGeometry().height())));
  }
  FFindDialog->move(At);
}

void TMainForm::ShowFindStatus(const QString& AText) {
  FFindDialog->SetStatus(AText);
  // Empty text clears only the dialog's line; the status line keeps what it shows.
  if (!AText.isEmpty()) FStatusLine->showMessage(AText, 5000);
}

void TMainForm::FindNext() {
  // With nothing to search for, F3 opens the dialog instead.
  if (FFindDialog->FindText().isEmpty()) {
    Find1Click();
    return;
  }
  // F3 continues from the last match, as a press of Find Next does.
  FFindDialog->SetFindNextFlag(true);
  FindDialogFind();
}

// From the last match on (from the top after Find), past the end to the top
// again; how it went is said in the find dialog and the status line.
void TMainForm::FindDialogFind() {
  const QString S = FFindDialog->FindText();
  // FSelPos 0 means no current match, so the search starts at the top even after Find Next.
  if (FSelPos == 0) FFindDialog->SetFindNextFlag(false);
  const bool FindNext = FFindDialog->FindNextFlag();
  const Qt::CaseSensitivity Case = FFindDialog->MatchCase() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const QString Text = OutputText();
  // Offset: 1-based position in Text where the searched part starts.
  const qsizetype Offset = FindNext ? S.size() + FSelPos : 1;
  qsizetype Found = S.isEmpty() ? -1 : Text.indexOf(S, Offset - 1, Case);
  QString Status;
  // Only a continued search wraps round; one from the top that fails has nothing more to find.
  if (Found < 0 && FindNext && !S.isEmpty()) {
    Found = Text.indexOf(S, 0, Case);
    if (Found >= 0) {
      // Wrapping back to the same match (Found + 1 equal to FSelPos) means it is the only one.
      Status = Found + 1 == FSelPos ? QStringLiteral("\"%1\" occurs only here.").arg(S)
                                    : QStringLiteral("Reached the end of the unit; continued from the top.");
    }
  }
  if (Found < 0) {
    // Reset so the next search starts at the top.
    FSelPos = 0;
    ShowFindStatus(QStringLiteral("Could not find \"%1\".").arg(S));
    // The next key typed goes on with the search, not into the unit.
    FFindDialog->FocusFindText();
    return;
  }
  ShowFindStatus(Status);
  // Stored 1-based, so 0 can mean no current match.
  FSelPos = Found + 1;
  QTextCursor Cursor = mOutput->textCursor();
  // OutputText positions are cursor positions, so the match can be selected directly.
  Cursor.setPosition(static_cast<int>(FSelPos - 1));
  Cursor.setPosition(static_cast<int>(FSelPos - 1 + S.size()), QTextCursor::KeepAnchor);
  mOutput->setTextCursor(Cursor);
  mOutput->setFocus();
}
