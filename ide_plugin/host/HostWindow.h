// The host's window: the gallery of the loaded library's wizards, the
// modules they created, each in an editor tab ("*" while it is not saved),
// and the messages they added.
#pragma once

#include "IDEServices.h"

#include <QMainWindow>

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessel::host {

class THostWindow : public QMainWindow {
  Q_OBJECT

 public:
  THostWindow(TIDEServices& AServices, const QString& ALibrary, QWidget* AParent = nullptr);

  // Shows what the services receive (new modules, messages) until Disconnect.
  void Connect();
  void Disconnect();
  void RefreshGallery();
  // Opens a new module in an editor tab; its text is kept, not its file object.
  void AddModule(const TNewModule& AModule);
  // Lists a message; the list is shown once it has one.
  void AddMessage(const TMessage& AMessage);

 protected:
  // Asks first when a module is not saved (Save / Discard / Cancel).
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void RunWizard(QTreeWidgetItem* AItem);
  void RunSelected();
  // The module in the current tab, saved under a name the user chooses;
  // false when cancelled or not written.
  bool SaveModuleAs();
  void UpdateTabText(int ATab);

  TIDEServices& FServices;
  QTreeWidget* FGallery;
  QTabWidget* FModules;
  QTreeWidget* FMessages;
};

}  // namespace tessel::host
