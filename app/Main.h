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
class TElidedLabel;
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
  // What the running or the last import is doing or came to; a long
  // location is elided in the middle, so the window never widens for it.
  tessel::widgets::TElidedLabel* ImportStatus() const { return FImportStatus; }
  // The count of the last import's warnings in the status line (hidden when
  // there are none); clicking it opens the warnings panel.
  QPushButton* WarningsButton() const { return FWarningsButton; }
  const std::vector<tessel::TWarning>& Warnings() const { return FWarnings; }
  // View > Warnings: document, line, column and text of each warning. It
  // opens at about a quarter of the window's height, or at the height it
  // was given last.
  QDockWidget* WarningsPanel() const { return FWarningsPanel; }
  QTreeWidget* WarningsList() const { return FWarningsList; }
  // The warnings list's "Select Declaration": the lines of the class the
  // chosen warning names.
  QAction* SelectDeclarationAction() const { return FSelectDeclarationAction; }
  QFileDialog* SaveDialog() const { return FSaveDialog; }
  TFindDialog* FindDialog() const { return FFindDialog; }
  // The running import's progress window; none between imports.
  TImportProgress* ImportProgress() const;
  bool Importing() const { return FRun != nullptr; }
  // An import produced the unit the text area holds: Save has something to write.
  bool HasUnit() const { return FHasUnit; }
  // The unit (as imported or edited) is in a file: leaving it loses nothing.
  bool UnitSaved() const { return FUnitSaved; }

 public slots:
  void FileOpen();
  // Imports ALocation (a file path, a file: URL or a web address) with the
  // dialog's defaults, as File > Open would with only the location typed.
  void OpenLocation(const QString& ALocation);
  // Stops the running import (Escape), as Cancel in its progress window does.
  void StopImport();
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
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

 private slots:
  void FindDialogFind();
  void ShowWarnings();
  // Puts the cursor on what the warning is about: the class it names, or a
  // field declared with the simple type it names (the next one each time).
  void GoToWarning(QTreeWidgetItem* AItem);
  void SelectWarnedClass(QTreeWidgetItem* AItem);

 private:
  void FormCreate();
  void CreateMenus();
  void CreateWarningsPanel();
  void Import(const TImportRequest& ARequest);
  void ShowResult(TImportResult& AResult);
  void SetImporting(TImportRun* ARun);
  void SetWarnings(std::vector<tessel::TWarning> AWarnings);
  void SizeWarningsPanel();
  // Where the declaration of class AClass stands in the text: its first
  // character and the end of its "end;"; false when it is not declared.
  bool FindClass(const QString& AText, const QString& AClass, qsizetype& AStart, qsizetype& AEnd) const;
  void PlaceCursor(qsizetype APosition, qsizetype AAnchor = -1);
  void UpdateTitle();
  void UpdateActions();
  // Asks what to do with unsaved edits, or, when ALeaving, with a unit that
  // was never saved; false when the user chose to stay.
  bool ConfirmDiscard(bool ALeaving = false);
  bool Save();
  bool SaveAs();
  // Makes the unit line name the file AFileName is about to be (Delphi wants
  // them alike); false when the user would rather not save under a name no
  // unit can have.
  bool MatchUnitToFile(const QString& AFileName);
  void PlaceFindDialog();
  void ShowFindStatus(const QString& AText);
  // The file name the unit goes by: the file it was saved to, else its unit name.
  QString UnitFileName() const;
  QString ChosenFile() const;
  bool WriteOutput(const QString& AFileName);
  void ShowError(const QString& AMessage);

  tessel::widgets::TPascalEditor* mOutput;
  QStatusBar* FStatusLine;
  tessel::widgets::TElidedLabel* FImportStatus;
  QPushButton* FWarningsButton;
  std::vector<tessel::TWarning> FWarnings;
  QDockWidget* FWarningsPanel = nullptr;
  QTreeWidget* FWarningsList = nullptr;
  QFileDialog* FSaveDialog;
  TFindDialog* FFindDialog;
  QAction* FOpenAction = nullptr;
  QAction* FStopAction = nullptr;
  QAction* FSaveAction = nullptr;
  QAction* FSaveAsAction = nullptr;
  QAction* FSelectDeclarationAction = nullptr;
  // The height the warnings panel was opened at, or the user gave it last.
  int FWarningsPanelHeight = 0;
  bool FFindDialogPlaced = false;
  // 1-based position of the last match; 0: the next search starts at the top.
  qsizetype FSelPos = 0;
  bool FHasUnit = false;
  bool FUnitSaved = false;
  // The last write to CurrentFileName failed: Save asks for another file.
  bool FSaveFailed = false;
  // What File > Open's dialog starts with: what was typed last in this session.
  TImportRequest FLastRequest;
  TImportRun* FRun = nullptr;
  bool FCloseWhenImported = false;
};
