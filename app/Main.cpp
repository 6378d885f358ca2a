#include "Main.h"

#include "FindDialog.h"
#include "ImportProgress.h"
#include "ImportRun.h"
#include "MonospaceFont.h"
#include "PascalEditor.h"
#include "SOAPForm.h"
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

#include <exception>
#include <memory>

// How far one import got; filled on the worker thread.
struct TImportResult {
  bool Transformed = false;  // LoadWSDL, Combine and TransformSchemas succeeded
  bool Generated = false;
  std::string UnitName;
  // The unit, laid out and coloured for the text area.
  std::unique_ptr<QTextDocument> Unit;
  std::vector<tessel::TWarning> Warnings;
  std::exception_ptr Error;
};

namespace {

constexpr int WarningClassRole = Qt::UserRole + 1;

// On the worker: the importer's steps, then the text area's document, which
// takes a large unit as long again to build as the import did.
// ALoaded: the description is read and combined already.
void RunImportSteps(tessel::TWSDLHelper& AHelper, const std::string& ALocation, bool ALoaded,
                    TImportRun& ARun, const QFont& AFont, QThread* AGuiThread, TImportResult& AResult) {
  try {
    if (!ALoaded) AHelper.LoadWSDL(ALocation);
    ARun.Building();
    if (!ALoaded) AHelper.Combine();
    AHelper.TransformSchemas();
    AResult.UnitName = AHelper.GetUnitFileName("");
    AResult.Transformed = true;
    QString Text = QString::fromUtf8(AHelper.GeneratePasText());
    AResult.Generated = true;
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    AResult.Unit = tessel::widgets::TPascalEditor::NewDocument(Text, AFont, AGuiThread);
  } catch (...) {
    AResult.Error = std::current_exception();
  }
  AResult.Warnings = AHelper.Warnings();
}

void CentreOnScreen(QWidget* AWindow) {
  if (const QScreen* Screen = AWindow->screen()) {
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

bool FindCmdLineSwitch(const QStringList& AArguments, const QString& ASwitch) {
  for (const QString& Argument : AArguments) {
    if (Argument.size() < 2 || (Argument[0] != u'-' && Argument[0] != u'/')) continue;
    if (QStringView(Argument).mid(1).compare(ASwitch, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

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
  connect(mOutput, &QPlainTextEdit::modificationChanged, this, &TMainForm::UpdateTitle);

  FStatusLine = new QStatusBar(this);
  FStatusLine->setObjectName(QStringLiteral("StatusLine"));
  FStatusLine->setFixedHeight(23);
  setStatusBar(FStatusLine);
  // A hint shown by the status line covers it for a while; then it is back.
  FImportStatus = new QLabel(FStatusLine);
  FImportStatus->setObjectName(QStringLiteral("ImportStatus"));
  FStatusLine->addWidget(FImportStatus, 1);
  FWarningsButton = new QPushButton(FStatusLine);
  FWarningsButton->setObjectName(QStringLiteral("WarningsButton"));
  FWarningsButton->setFlat(true);
  FWarningsButton->setToolTip(QStringLiteral("What the unit leaves out or could not resolve"));
  FWarningsButton->hide();
  FStatusLine->addPermanentWidget(FWarningsButton);
  connect(FWarningsButton, &QPushButton::clicked, this, &TMainForm::ShowWarnings);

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

  resize(583, 329 + menuBar()->sizeHint().height());
  CentreOnScreen(this);
  UpdateTitle();
  UpdateActions();
  FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {
  DebugSwitch = FindCmdLineSwitch(QCoreApplication::arguments().mid(1), QStringLiteral("debug"));
}

void TMainForm::CreateMenus() {
  QMenuBar* MainMenu = menuBar();
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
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
  Item(Edit1, "Find1", QStringLiteral("Find"), QString(), &TMainForm::Find1Click, QKeySequence(Qt::CTRL | Qt::Key_F));
  Item(Edit1, "FindNextItem", QStringLiteral("Find &Next"), QStringLiteral("Find the next occurrence"),
       &TMainForm::FindNext, QKeySequence(Qt::Key_F3));
  Item(Edit1, "GoToLineItem", QStringLiteral("&Go to Line..."), QStringLiteral("Move to a line of the unit"),
       &TMainForm::GoToLine, QKeySequence(Qt::CTRL | Qt::Key_G));

  QMenu* View1 = MainMenu->addMenu(QStringLiteral("&View"));
  View1->setObjectName(QStringLiteral("View1"));
  QAction* Warnings = FWarningsPanel->toggleViewAction();
  Warnings->setObjectName(QStringLiteral("ViewWarningsItem"));
  Warnings->setText(QStringLiteral("&Warnings"));
  Warnings->setStatusTip(QStringLiteral("Show what the unit leaves out or could not resolve"));
  Warnings->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
  connect(Warnings, &QAction::triggered, this, [this](bool AShown) {
    if (AShown) FWarningsList->setFocus();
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
  connect(FWarningsList, &QTreeWidget::itemActivated, this, &TMainForm::SelectWarnedClass);
  FWarningsPanel->setWidget(FWarningsList);
  addDockWidget(Qt::BottomDockWidgetArea, FWarningsPanel);
  FWarningsPanel->hide();
  setTabOrder(mOutput, FWarningsList);
}

QPlainTextEdit* TMainForm::Output() const { return mOutput; }

TImportProgress* TMainForm::ImportProgress() const { return FRun ? FRun->Progress() : nullptr; }

bool TMainForm::event(QEvent* AEvent) {
  if (AEvent->type() == QEvent::StatusTip) {
    ShowHint(static_cast<QStatusTipEvent*>(AEvent)->tip());
    return true;
  }
  return QMainWindow::event(AEvent);
}

void TMainForm::ShowHint(const QString& AHint) { FStatusLine->showMessage(AHint); }

void TMainForm::ShowError(const QString& AMessage) {
  if (OnErrorMessage) {
    OnErrorMessage(AMessage);
    return;
  }
  QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), AMessage);
}

// ---- import run -----------------------------------------------------------------

void TMainForm::FileOpen() {
  if (Importing() || !ConfirmDiscard()) return;
  TImportRequest Request;
  {
    auto Dialog = std::make_unique<TVTSOAPImporter>(this);
    Dialog->SetWsdlUrl(FLastRequest.Settings.Location);
    Dialog->SetUsername(FLastRequest.Settings.Username);
    Dialog->SetProxy(FLastRequest.Settings.Proxy);
    Dialog->OnPrepareImporter = [this](tessel::TWSDLHelper& AHelper) { AHelper.SetDebugMode(DebugSwitch); };
    if (Dialog->ShowModal() != mrOk) return;
    Request.Settings = Dialog->Settings();
    Request.Importer = Dialog->TakeImporter();
  }
  Import(Request);
}

void TMainForm::OpenLocation(const QString& ALocation) {
  if (Importing() || !ConfirmDiscard()) return;
  TImportRequest Request;
  Request.Settings.Location = TVTSOAPImporter::LocationOf(ALocation);
  Import(Request);
}

void TMainForm::Import(const TImportRequest& ARequest) {
  FLastRequest = ARequest;
  FLastRequest.Settings.Password.clear();
  FLastRequest.Settings.Operations.clear();
  FLastRequest.Importer.reset();
  const std::string Location = ARequest.Settings.Location.toStdString();
  const std::string Shown = tessel::RedactLocation(Location);
  TImportResult Result;
  bool Cancelled = false;
  {
    const bool Loaded = ARequest.Importer != nullptr;
    const std::shared_ptr<tessel::TWSDLHelper> Importer =
        Loaded ? ARequest.Importer : std::make_shared<tessel::TWSDLHelper>();
    tessel::TWSDLHelper& Helper = *Importer;
    Helper.SetDebugMode(DebugSwitch);
    ApplyImportSettings(ARequest.Settings, Helper);
    TImportRun Run(Helper, this, Qt::NonModal);
    Run.ProgressDelayMs = ProgressDelayMs;
    connect(&Run, &TImportRun::DocumentLoading, this, [this](const QString& ADocument) {
      FImportStatus->setText(QStringLiteral("Importing\u2026 reading %1").arg(ADocument));
    });
    connect(&Run, &TImportRun::BuildingUnit, this, [this, &Shown] {
      FImportStatus->setText(QStringLiteral("Importing\u2026 building the unit of %1").arg(ShownText(Shown)));
    });
    FImportStatus->setText(QStringLiteral("Importing %1\u2026").arg(ShownText(Shown)));
    SetImporting(&Run);
    const QFont Font = mOutput->font();
    Run.Exec([&] { RunImportSteps(Helper, Location, Loaded, Run, Font, thread(), Result); });
    SetImporting(nullptr);
    Cancelled = Run.Cancelled();
  }
  if (Cancelled) {
    // Everything stays as it was, as after a failure while loading.
    FImportStatus->setText(QStringLiteral("Import cancelled"));
    FWarningsButton->hide();
  } else {
    ShowResult(Result);
  }
  if (FCloseWhenImported) {
    FCloseWhenImported = false;
    close();
  }
}

void TMainForm::ShowResult(TImportResult& AResult) {
  if (AResult.Transformed) {
    CurrentUnitName.clear();
    CurrentFileName.clear();
    CurrentUnitName = Q(AResult.UnitName);
    FHasUnit = AResult.Generated;
    if (AResult.Unit) {
      mOutput->SetDocument(std::move(AResult.Unit));
    } else {
      mOutput->clear();
    }
    mOutput->document()->setModified(false);
    SetWarnings(std::move(AResult.Warnings));
  }
  if (AResult.Error) {
    FImportStatus->setText(QStringLiteral("Import failed"));
    if (!AResult.Transformed) FWarningsButton->hide();
  } else {
    FImportStatus->clear();
  }
  UpdateTitle();
  UpdateActions();
  if (AResult.Error) ShowError(ImportErrorText(AResult.Error));
}

void TMainForm::SetImporting(TImportRun* ARun) {
  FRun = ARun;
  // The text stays as it is until the import has ended.
  mOutput->setReadOnly(ARun != nullptr);
  UpdateActions();
}

void TMainForm::UpdateActions() {
  FOpenAction->setEnabled(!Importing());
  FSaveAction->setEnabled(!Importing() && FHasUnit);
  FSaveAsAction->setEnabled(!Importing() && FHasUnit);
}

// ---- warnings -----------------------------------------------------------------------

void TMainForm::SetWarnings(std::vector<tessel::TWarning> AWarnings) {
  FWarnings = std::move(AWarnings);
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
    Item->setData(0, WarningClassRole, Q(W.ClassName));
    Items << Item;
  }
  FWarningsList->addTopLevelItems(Items);
}

void TMainForm::ShowWarnings() {
  FWarningsPanel->show();
  FWarningsPanel->raise();
  FWarningsList->setFocus();
}

// Selects the declaration of the class the warning names, from its line to
// its "end;".
void TMainForm::SelectWarnedClass(QTreeWidgetItem* AItem) {
  const QString Class = AItem ? AItem->data(0, WarningClassRole).toString() : QString();
  if (Class.isEmpty()) return;
  const QString Text = OutputText();
  const QString Name = QRegularExpression::escape(Class);
  QRegularExpressionMatch Found =
      QRegularExpression(QStringLiteral("^  %1 = class\\b(?!;)").arg(Name), QRegularExpression::MultilineOption)
          .match(Text);
  if (!Found.hasMatch()) {
    FStatusLine->showMessage(QStringLiteral("Class %1 is not declared in the text").arg(Class), 5000);
    return;
  }
  const qsizetype Start = Found.capturedStart();
  qsizetype End = Text.indexOf(QStringLiteral("\n  end;"), Start);
  End = End < 0 ? Found.capturedEnd() : End + 7;
  QTextCursor Cursor = mOutput->textCursor();
  Cursor.setPosition(static_cast<int>(End));
  Cursor.setPosition(static_cast<int>(Start), QTextCursor::KeepAnchor);
  mOutput->setTextCursor(Cursor);
  mOutput->centerCursor();
  mOutput->setFocus();
}

// ---- closing and unsaved edits ------------------------------------------------------

bool TMainForm::ConfirmDiscard() {
  if (!FHasUnit || !mOutput->document()->isModified()) return true;
  QMessageBox Box(QMessageBox::Warning, QString::fromLatin1(MainCaption),
                  QStringLiteral("Do you want to save the changes you made to %1?").arg(UnitFileName()),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  Box.setObjectName(QStringLiteral("SaveChanges"));
  Box.setInformativeText(QStringLiteral("Your changes will be lost if you don't save them."));
  Box.setDefaultButton(QMessageBox::Save);
  switch (Box.exec()) {
    case QMessageBox::Save: return Save();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
  if (FRun) {
    // The import stops first; the window closes when it has.
    FRun->Cancel();
    FCloseWhenImported = true;
    AEvent->ignore();
    return;
  }
  if (!ConfirmDiscard()) {
    AEvent->ignore();
    return;
  }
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
  if (!CurrentFileName.isEmpty()) return QFileInfo(CurrentFileName).fileName();
  return (CurrentUnitName.isEmpty() ? QStringLiteral("Unit1") : CurrentUnitName) + QStringLiteral(".pas");
}

// ---- text area ----------------------------------------------------------------------

// The whole text with one '\n' per line break; non-breaking spaces kept.
QString TMainForm::OutputText() const {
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
  if (AboutBox) AboutBox->exec();
}

void TMainForm::GoToLine() {
  QInputDialog Dialog(this);
  Dialog.setObjectName(QStringLiteral("GoToLineDialog"));
  Dialog.setWindowTitle(QStringLiteral("Go to Line"));
  Dialog.setInputMode(QInputDialog::IntInput);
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
  return Files.isEmpty() ? QString() : Files.first();
}

void TMainForm::FileSave() { Save(); }
void TMainForm::FileSaveAs() { SaveAs(); }

bool TMainForm::Save() {
  if (!FHasUnit || Importing()) return false;
  if (CurrentFileName.isEmpty()) return SaveAs();
  return WriteOutput(CurrentFileName);
}

bool TMainForm::SaveAs() {
  if (!FHasUnit || Importing()) return false;
  FSaveDialog->selectFile(CurrentFileName.isEmpty() ? UnitFileName() : CurrentFileName);
  if (FSaveDialog->exec() != QDialog::Accepted) return false;
  const QString Chosen = ChosenFile();
  if (Chosen.isEmpty()) return false;
  CurrentFileName = Chosen;
  return WriteOutput(CurrentFileName);
}

// UTF-8 without a byte-order mark, CR LF line ends: an unedited import is
// saved with the very bytes the importer produced.
bool TMainForm::WriteOutput(const QString& AFileName) {
  QString Text = OutputText();
  Text.replace(u'\n', QStringLiteral("\r\n"));
  const QByteArray Bytes = Text.toUtf8();
  try {
    tessel::WriteFileAtomically(QFile::encodeName(AFileName).toStdString(),
                                std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())));
  } catch (const std::exception& E) {
    UpdateTitle();
    ShowError(QString::fromUtf8(E.what()));
    return false;
  }
  mOutput->document()->setModified(false);
  UpdateTitle();
  return true;
}

// ---- find ---------------------------------------------------------------------------

void TMainForm::Find1Click() {
  FSelPos = 0;
  FFindDialog->show();
  FFindDialog->raise();
  FFindDialog->activateWindow();
}

void TMainForm::FindNext() {
  if (FFindDialog->FindText().isEmpty()) {
    Find1Click();
    return;
  }
  FFindDialog->SetFindNextFlag(true);
  FindDialogFind();
}

void TMainForm::FindDialogFind() {
  const QString S = FFindDialog->FindText();
  if (FSelPos == 0) FFindDialog->SetFindNextFlag(false);
  const bool FindNext = FFindDialog->FindNextFlag();
  const QString Text = OutputText();
  // Offset: 1-based position in Text where the searched part starts.
  const qsizetype Offset = FindNext ? S.size() + FSelPos : 1;
  const qsizetype Found = S.isEmpty() ? -1 : Text.indexOf(S, Offset - 1, Qt::CaseSensitive);
  const qsizetype P = Found < 0 ? 0 : Found - (Offset - 1) + 1;
  FSelPos = P;
  if (P == 0) {
    const QString Lead = FindNext ? QStringLiteral("There are no further occurences of ") : QStringLiteral("Could not find ");
    ShowError(Lead + u'"' + S + QStringLiteral("\" ."));
    // The next key typed goes on with the search, not into the unit.
    FFindDialog->FocusFindText();
    return;
  }
  FSelPos = P + Offset - 1;
  QTextCursor Cursor = mOutput->textCursor();
  Cursor.setPosition(static_cast<int>(FSelPos - 1));
  Cursor.setPosition(static_cast<int>(FSelPos - 1 + S.size()), QTextCursor::KeepAnchor);
  mOutput->setTextCursor(Cursor);
  mOutput->setFocus();
}
