#include "Main.h"

#include "FindDialog.h"
#include "ImportProgress.h"
#include "SOAPForm.h"
#include "WSDLHelper.h"
#include "uAboutBox.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextCursor>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

// How far one import got; filled on the worker thread.
struct TImportResult {
  bool Transformed = false;  // LoadWSDL, Combine and TransformSchemas succeeded
  bool Generated = false;
  std::string UnitName;
  std::string Text;
  std::vector<std::string> Warnings;
  std::exception_ptr Error;
};

namespace {

void RunImportSteps(tessel::TWSDLHelper& AHelper, const std::string& ALocation, TImportResult& AResult) {
  try {
    AHelper.LoadWSDL(ALocation);
    AHelper.Combine();
    AHelper.TransformSchemas();
    AResult.UnitName = AHelper.GetUnitFileName("");
    AResult.Transformed = true;
    AResult.Text = AHelper.GeneratePasText();
    AResult.Generated = true;
    for (const tessel::TWarning& W : AHelper.Warnings()) AResult.Warnings.push_back(W.ToString());
  } catch (...) {
    AResult.Error = std::current_exception();
  }
}

QString ExceptionMessage(const std::exception_ptr& AError) {
  try {
    std::rethrow_exception(AError);
  } catch (const std::exception& E) {
    return QString::fromUtf8(E.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

void CentreOnScreen(QWidget* AWindow) {
  if (const QScreen* Screen = AWindow->screen()) {
    AWindow->move(Screen->availableGeometry().center() - AWindow->rect().center());
  }
}

}  // namespace

bool FindCmdLineSwitch(const QStringList& AArguments, const QString& ASwitch) {
  for (const QString& Argument : AArguments) {
    if (Argument.size() < 2 || (Argument[0] != u'-' && Argument[0] != u'/')) continue;
    if (QStringView(Argument).mid(1).compare(ASwitch, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

TMainForm::TMainForm(QWidget* AParent) : QMainWindow(AParent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("WSDL to Delphi Code Generator"));

  mOutput = new QPlainTextEdit(this);
  mOutput->setObjectName(QStringLiteral("mOutput"));
  QFont Mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Mono.setPointSize(8);
  mOutput->setFont(Mono);
  QPalette Colours = mOutput->palette();
  Colours.setColor(QPalette::Text, Qt::black);
  mOutput->setPalette(Colours);
  mOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
  mOutput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setCentralWidget(mOutput);

  FStatusLine = new QStatusBar(this);
  FStatusLine->setObjectName(QStringLiteral("StatusLine"));
  FStatusLine->setFixedHeight(23);
  setStatusBar(FStatusLine);
  FWarningsButton = new QPushButton(FStatusLine);
  FWarningsButton->setObjectName(QStringLiteral("WarningsButton"));
  FWarningsButton->setFlat(true);
  FWarningsButton->setToolTip(QStringLiteral("What the unit leaves out or could not resolve"));
  FWarningsButton->hide();
  FStatusLine->addPermanentWidget(FWarningsButton);
  connect(FWarningsButton, &QPushButton::clicked, this, &TMainForm::ShowWarnings);

  CreateMenus();

  FSaveDialog = new QFileDialog(this);
  FSaveDialog->setObjectName(QStringLiteral("SaveDialog"));
  FSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  FSaveDialog->setFileMode(QFileDialog::AnyFile);
  FSaveDialog->setNameFilters({QStringLiteral("Delphi Files (*.pas)"), QStringLiteral("Any file (*.*)")});
  FSaveDialog->setOption(QFileDialog::DontConfirmOverwrite);

  FFindDialog = new TFindDialog(this);
  connect(FFindDialog, &TFindDialog::Find, this, &TMainForm::FindDialogFind);

  resize(583, 329 + menuBar()->sizeHint().height());
  CentreOnScreen(this);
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
                     void (TMainForm::*AHandler)()) {
    QAction* Action = AMenu->addAction(ACaption);
    Action->setObjectName(QString::fromLatin1(AName));
    Action->setStatusTip(AHint);
    connect(Action, &QAction::triggered, this, AHandler);
  };

  QMenu* File1 = MainMenu->addMenu(QStringLiteral("&File"));
  File1->setObjectName(QStringLiteral("File1"));
  Item(File1, "FileOpenItem", QStringLiteral("&Open..."), QStringLiteral("Open an existing file"),
       &TMainForm::FileOpen);
  Item(File1, "FileSaveItem", QStringLiteral("&Save"), QStringLiteral("Save current file"), &TMainForm::FileSave);
  Item(File1, "FileSaveAsItem", QStringLiteral("Save &As..."), QStringLiteral("Save current file under a new name"),
       &TMainForm::FileSaveAs);
  File1->addSeparator();
  Item(File1, "FileExitItem", QStringLiteral("E&xit"), QStringLiteral("Exit this application"),
       &TMainForm::FileExit);

  QMenu* Edit1 = MainMenu->addMenu(QStringLiteral("&Edit"));
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Item(Edit1, "EditUndoItem", QStringLiteral("&Undo"), QStringLiteral("Undo the last action"), &TMainForm::EditUndo);
  Edit1->addSeparator();
  Item(Edit1, "EditCutItem", QStringLiteral("Cu&t"), QStringLiteral("Delete selected item"), &TMainForm::EditCut);
  Item(Edit1, "EditCopyItem", QStringLiteral("&Copy"), QStringLiteral("Copy selected item to clipboard"),
       &TMainForm::EditCopy);
  Item(Edit1, "EditPasteItem", QStringLiteral("&Paste"), QStringLiteral("Paste contents of clipboard"),
       &TMainForm::EditPaste);
  Edit1->addSeparator();
  Item(Edit1, "Find1", QStringLiteral("Find"), QString(), &TMainForm::Find1Click);

  QMenu* Help1 = MainMenu->addMenu(QStringLiteral("&Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  Item(Help1, "HelpAboutItem", QStringLiteral("&About..."), QStringLiteral("Show program information"),
       &TMainForm::HelpAbout);
}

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
  if (FImporting) return;
  try {
    auto Dialog = std::make_unique<TVTSOAPImporter>(this);
    if (Dialog->ShowModal() != mrOk) return;

    std::atomic<bool> Cancel{false};
    TImportResult Result;
    {
      tessel::TWSDLHelper Helper;
      Helper.SetDebugMode(DebugSwitch);
      Helper.SetUsername(Dialog->Username().toStdString());
      Helper.SetPassword(Dialog->Password().toStdString());
      Helper.SetUserSoapVersion(static_cast<tessel::TSoapProtocolVersion>(Dialog->UseSoapVersion()));
      Helper.SetFullContent(Dialog->FullContent());
      Helper.Retrieval().Proxy = Dialog->Proxy().toStdString();
      Helper.Retrieval().Cancel = &Cancel;
      RunImport(Helper, Dialog->WsdlUrl().toStdString(), Cancel, Result);
    }
    Dialog.reset();

    // A cancelled run leaves everything as it was, like a run that failed while loading.
    if (!Cancel) {
      if (Result.Transformed) {
        CurrentUnitName.clear();
        CurrentFileName.clear();
        CurrentUnitName = QString::fromStdString(Result.UnitName);
        mOutput->clear();
        if (Result.Generated) SetOutputText(QString::fromUtf8(Result.Text));
        QStringList Warnings;
        for (const std::string& W : Result.Warnings) Warnings << QString::fromStdString(W);
        SetWarnings(Warnings);
      }
      if (Result.Error) ShowError(ExceptionMessage(Result.Error));
    }
  } catch (...) {
    ShowError(ExceptionMessage(std::current_exception()));
  }
  if (FCloseWhenImported) close();
}

// Runs the importer's steps on a worker thread while this thread keeps the
// window painted. Input waits until the progress window is up, so a short
// import behaves like a blocking one.
void TMainForm::RunImport(tessel::TWSDLHelper& AHelper, const std::string& ALocation, std::atomic<bool>& ACancel,
                          TImportResult& AResult) {
  TImportProgress Progress(ACancel, this);
  AHelper.OnDocumentLoading = [this, &Progress](const std::string& AShown) {
    const QString Shown = QString::fromStdString(AShown);
    QMetaObject::invokeMethod(
        &Progress,
        [this, &Progress, Shown] {
          Progress.SetDocument(Shown);
          FStatusLine->showMessage(QStringLiteral("Reading %1").arg(Shown));
        },
        Qt::QueuedConnection);
  };

  struct TRunning {
    TMainForm* Form;
    TRunning(TMainForm* AForm, std::atomic<bool>* ACancel) : Form(AForm) {
      Form->FImporting = true;
      Form->FCancel = ACancel;
    }
    ~TRunning() {
      Form->FImporting = false;
      Form->FCancel = nullptr;
    }
  } Running(this, &ACancel);

  std::atomic<bool> Done{false};
  QEventLoop Loop;
  std::jthread Worker([&] {
    RunImportSteps(AHelper, ALocation, AResult);
    Done = true;
    QMetaObject::invokeMethod(&Loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QTimer::singleShot(ProgressDelayMs, &Loop, &QEventLoop::quit);
  Loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!Done) {
    Progress.show();
    while (!Done) Loop.exec();
    Progress.hide();
  }
  Worker.join();
  AHelper.OnDocumentLoading = nullptr;
  FStatusLine->clearMessage();
}

void TMainForm::SetWarnings(QStringList AWarnings) {
  FWarnings = std::move(AWarnings);
  FWarningsButton->setText(FWarnings.size() == 1 ? QStringLiteral("1 warning")
                                                 : QStringLiteral("%1 warnings").arg(FWarnings.size()));
  FWarningsButton->setVisible(!FWarnings.isEmpty());
  if (FWarningsWindow) FWarningsWindow->hide();
}

void TMainForm::ShowWarnings() {
  if (!FWarningsWindow) {
    FWarningsWindow = new QDialog(this);
    FWarningsWindow->setObjectName(QStringLiteral("WarningsWindow"));
    FWarningsWindow->setWindowTitle(QStringLiteral("Warnings"));
    auto* List = new QPlainTextEdit(FWarningsWindow);
    List->setObjectName(QStringLiteral("WarningsList"));
    List->setReadOnly(true);
    List->setLineWrapMode(QPlainTextEdit::NoWrap);
    List->setFont(mOutput->font());
    auto* Close = new QPushButton(QStringLiteral("Close"), FWarningsWindow);
    connect(Close, &QPushButton::clicked, FWarningsWindow, &QDialog::hide);
    auto* Layout = new QVBoxLayout(FWarningsWindow);
    Layout->addWidget(List);
    Layout->addWidget(Close, 0, Qt::AlignRight);
    FWarningsWindow->resize(640, 300);
  }
  FWarningsWindow->findChild<QPlainTextEdit*>(QStringLiteral("WarningsList"))
      ->setPlainText(FWarnings.join(u'\n'));
  FWarningsWindow->show();
  FWarningsWindow->raise();
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
  if (FImporting) {
    // The import stops first; the window closes when it has.
    if (FCancel) *FCancel = true;
    FCloseWhenImported = true;
    AEvent->ignore();
    return;
  }
  FFindDialog->close();
  QMainWindow::closeEvent(AEvent);
}

// ---- text area ----------------------------------------------------------------------

void TMainForm::SetOutputText(QString AText) {
  AText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  mOutput->setPlainText(AText);
}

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

// ---- saving -------------------------------------------------------------------------

QString TMainForm::ChosenFile() const {
  const QStringList Files = FSaveDialog->selectedFiles();
  return Files.isEmpty() ? QString() : Files.first();
}

void TMainForm::FileSave() {
  FSaveDialog->selectFile(CurrentUnitName + QStringLiteral(".pas"));
  if (CurrentFileName.isEmpty() && FSaveDialog->exec() == QDialog::Accepted) CurrentFileName = ChosenFile();
  if (!CurrentFileName.isEmpty()) WriteOutput(CurrentFileName);
}

void TMainForm::FileSaveAs() {
  if (FSaveDialog->exec() != QDialog::Accepted) return;
  CurrentFileName = ChosenFile();
  if (!CurrentFileName.isEmpty()) WriteOutput(CurrentFileName);
}

// UTF-8 without a byte-order mark, CR LF line ends: an unedited import is
// saved with the very bytes the importer produced.
void TMainForm::WriteOutput(const QString& AFileName) {
  QString Text = OutputText();
  Text.replace(u'\n', QStringLiteral("\r\n"));
  const QByteArray Bytes = Text.toUtf8();
  try {
    tessel::WriteFileAtomically(QFile::encodeName(AFileName).toStdString(),
                                std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())));
  } catch (const std::exception& E) {
    ShowError(QString::fromUtf8(E.what()));
  }
}

// ---- find ---------------------------------------------------------------------------

void TMainForm::Find1Click() {
  FSelPos = 0;
  FFindDialog->show();
  FFindDialog->raise();
  FFindDialog->activateWindow();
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
    return;
  }
  FSelPos = P + Offset - 1;
  QTextCursor Cursor = mOutput->textCursor();
  Cursor.setPosition(static_cast<int>(FSelPos - 1));
  Cursor.setPosition(static_cast<int>(FSelPos - 1 + S.size()), QTextCursor::KeepAnchor);
  mOutput->setTextCursor(Cursor);
  mOutput->setFocus();
}
