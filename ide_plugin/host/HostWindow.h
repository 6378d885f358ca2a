// The host's window: the gallery of the loaded library's wizards and the
// modules they created, each in an editor tab until it is saved.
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

  void RefreshGallery();
  // Opens a new module in an editor tab; its text is kept, not its file object.
  void AddModule(const TNewModule& AModule);

 private:
  void RunWizard(QTreeWidgetItem* AItem);
  void RunSelected();
  void SaveModuleAs();

  TIDEServices& FServices;
  QTreeWidget* FGallery;
  QTabWidget* FModules;
};

}  // namespace tessel::host
