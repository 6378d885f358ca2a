// The main window of the desktop program: the generated unit as editable text.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <string>

namespace tessel {
class TWSDLHelper;
}

class QAction;
class QFileDialog;
class QPlainTextEdit;
class QStatusBar;
class QPushButton;
class QDialog;
class TAboutBox;
class TFindDialog;
struct TImportResult;

inline constexpr char ProgramVersion[] = TESSEL_VERSION;

// True when AArguments (without the program's name) hold ASwitch after '-'
// or '/', in any letter case.
bool FindCmdLineSwitch(const QStringList& AArguments, const QString& ASwitch);

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* AParent = nullptr);
  ~TMainForm() override;

  // The program was started with the switch "debug".
  bool DebugSwitch = false;
  // Unit name of the last import that got past the transformation.
  QString CurrentUnitName;
  // The file Save writes to without asking.
  QString CurrentFileName;

  // Shown by Help > About; created at program start.
  TAboutBox* AboutBox = nullptr;

  // How long an import may run before its progress window appears.
  int ProgressDelayMs = 400;
  // Replaces the error message box when set (tests).
  std::function<void(const QString&)> OnErrorMessage;

  QPlainTextEdit* Output() const { return mOutput; }
  // The text area's whole text, one '\n' per line break.
  QString OutputText() const;
  QStatusBar* StatusLine() const { return FStatusLine; }
  // The count of the last import's warnings in the status line (hidden when
  // there are none); clicking it opens the window that lists them.
  QPushButton* WarningsButton() const { return FWarningsButton; }
  const QStringList& Warnings() const { return FWarnings; }
  QDialog* WarningsWindow() const { return FWarningsWindow; }
  QFileDialog* SaveDialog() const { return FSaveDialog; }
  TFindDialog* FindDialog() const { return FFindDialog; }
  bool Importing() const { return FImporting; }

 public slots:
  void FileOpen();
  void FileSave();
  void FileSaveAs();
  void FileExit();
  void EditUndo();
  void EditCut();
  void EditCopy();
  void EditPaste();
  void Find1Click();
  void HelpAbout();
  void ShowHint(const QString& AHint);

 protected:
  bool event(QEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

 private slots:
  void FindDialogFind();
  void ShowWarnings();

 private:
  void FormCreate();
  void CreateMenus();
  void RunImport(tessel::TWSDLHelper& AHelper, const std::string& ALocation, std::atomic<bool>& ACancel,
                 TImportResult& AResult);
  void SetOutputText(QString AText);
  void SetWarnings(QStringList AWarnings);
  QString ChosenFile() const;
  void WriteOutput(const QString& AFileName);
  void ShowError(const QString& AMessage);

  QPlainTextEdit* mOutput;
  QStatusBar* FStatusLine;
  QPushButton* FWarningsButton;
  QStringList FWarnings;
  QDialog* FWarningsWindow = nullptr;
  QFileDialog* FSaveDialog;
  TFindDialog* FFindDialog;
  // 1-based position of the last match; 0: the next search starts at the top.
  qsizetype FSelPos = 0;
  bool FImporting = false;
  std::atomic<bool>* FCancel = nullptr;
  bool FCloseWhenImported = false;
};
