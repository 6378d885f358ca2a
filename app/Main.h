// The main window of the desktop program: the generated unit as editable text.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SOAPForm.h"
#include "WSDLHelper.h"

namespace tessel::widgets {
class TPascalEditor;
}

class QAction;
class QDockWidget;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class TAboutBox;
class TFindDialog;
class TImportProgress;
class TImportRun;
struct TImportResult;

inline constexpr char ProgramVersion[] = TESSEL_VERSION;
inline constexpr char MainCaption[] = "WSDL to Delphi Code Generator";

// True when AArguments (without the program's name) hold ASwitch after '-'
// or '/', in any letter case.
bool FindCmdLineSwitch(const QStringList& AArguments, const QString& ASwitch);
// The location to import at start (a desktop entry passes one): the first of
// AArguments (without the program's name) that is neither an option ("-...")
// nor the switch "/debug"; empty when there is none.
QString CmdLineLocation(const QStringList& AArguments);

// What one import is asked to do.
struct TImportRequest {
  TImportSettings Settings;
  // An importer that has read (and combined) the description already, for
  // this location, credentials and proxy; null: one is made.
  std::shared_ptr<tessel::TWSDLHelper> Importer;
};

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

  QPlainTextEdit* Output() const;
  tessel::widgets::TPascalEditor* Editor() const { return mOutput; }
  // The text area's whole text, one '\n' per line break.
  QString OutputText() const;
  QStatusBar* StatusLine() const { return FStatusLine; }
  // What the running or the last import is doing or came to.
  QLabel* ImportStatus() const { return FImportStatus; }
  // The count of the last import's warnings in the status line (hidden when
  // there are none); clicking it opens the warnings panel.
  QPushButton* WarningsButton() const { return FWarningsButton; }
  const std::vector<tessel::TWarning>& Warnings() const { return FWarnings; }
  // View > Warnings: document, line, column and text of each warning.
  QDockWidget* WarningsPanel() const { return FWarningsPanel; }
  QTreeWidget* WarningsList() const { return FWarningsList; }
  QFileDialog* SaveDialog() const { return FSaveDialog; }
  TFindDialog* FindDialog() const { return FFindDialog; }
  // The running import's progress window; none between imports.
  TImportProgress* ImportProgress() const;
  bool Importing() const { return FRun != nullptr; }
  // An import produced the unit the text area holds: Save has something to write.
  bool HasUnit() const { return FHasUnit; }

 public slots:
  void FileOpen();
  // Imports ALocation (a file path, a file: URL or a web address) with the
  // dialog's defaults, as File > Open would with only the location typed.
  void OpenLocation(const QString& ALocation);
  void FileSave();
  void FileSaveAs();
  void FileExit();
  void EditUndo();
  void EditCut();
  void EditCopy();
  void EditPaste();
  void Find1Click();
  // F3: Find Next with the text last searched for.
  void FindNext();
  void GoToLine();
  void HelpAbout();
  void ShowHint(const QString& AHint);

 protected:
  bool event(QEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

 private slots:
  void FindDialogFind();
  void ShowWarnings();
  void SelectWarnedClass(QTreeWidgetItem* AItem);

 private:
  void FormCreate();
  void CreateMenus();
  void CreateWarningsPanel();
  void Import(const TImportRequest& ARequest);
  void ShowResult(TImportResult& AResult);
  void SetImporting(TImportRun* ARun);
  void SetWarnings(std::vector<tessel::TWarning> AWarnings);
  void UpdateTitle();
  void UpdateActions();
  // Asks what to do with unsaved edits; false when the user chose to stay.
  bool ConfirmDiscard();
  bool Save();
  bool SaveAs();
  // The file name the unit goes by: the file it was saved to, else its unit name.
  QString UnitFileName() const;
  QString ChosenFile() const;
  bool WriteOutput(const QString& AFileName);
  void ShowError(const QString& AMessage);

  tessel::widgets::TPascalEditor* mOutput;
  QStatusBar* FStatusLine;
  QLabel* FImportStatus;
  QPushButton* FWarningsButton;
  std::vector<tessel::TWarning> FWarnings;
  QDockWidget* FWarningsPanel = nullptr;
  QTreeWidget* FWarningsList = nullptr;
  QFileDialog* FSaveDialog;
  TFindDialog* FFindDialog;
  QAction* FOpenAction = nullptr;
  QAction* FSaveAction = nullptr;
  QAction* FSaveAsAction = nullptr;
  // 1-based position of the last match; 0: the next search starts at the top.
  qsizetype FSelPos = 0;
  bool FHasUnit = false;
  // What File > Open's dialog starts with: what was typed last in this session.
  TImportRequest FLastRequest;
  TImportRun* FRun = nullptr;
  bool FCloseWhenImported = false;
};
