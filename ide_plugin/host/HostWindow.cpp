/*
 * Shows a loaded library's wizards in a gallery tree grouped by page and runs the one the user
 * activates. It collects what that wizard produces through the services object: each new module
 * opens as an editable tab, and each message becomes a row in a list under the tabs. Connect
 * installs callbacks that route the services into AddModule and AddMessage, and Disconnect clears
 * them. Module text is kept with LF line ends while edited and written back with CRLF when saved.
 * Closing the window asks first when modules are unsaved.
 */
#include "HostWindow.h"

#include "MonospaceFont.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <exception>
#include <map>

namespace tessel::host {

namespace {

// Holds the services' wizard index on gallery rows. Page rows lack it, which is how RunWizard
// tells them apart.
constexpr int IndexRole = Qt::UserRole + 1;
constexpr int FileNameRole = Qt::UserRole + 2;

QString Q(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

THostWindow::THostWindow(TIDEServices& AServices, const QString& ALibrary, QWidget* AParent)
    : QMainWindow(AParent), FServices(AServices) {
  setWindowTitle(QStringLiteral("tessel IDE host (%1) - %2")
                     .arg(QString::fromLatin1(AServices.Version().DisplayName), ALibrary));
  resize(1000, 650);

  FGallery = new QTreeWidget;
  FGallery->setObjectName(QStringLiteral("Gallery"));
  FGallery->setHeaderLabels({tr("New items"), tr("Author"), tr("Comment")});
  FGallery->setIconSize(QSize(32, 32));
  FGallery->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(FGallery, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* AItem) { RunWizard(AItem); });
  // The status bar shows the Comment column of the current row and clears when nothing is current.
  connect(FGallery, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
    statusBar()->showMessage(AItem ? AItem->text(2) : QString());
  });

  FModules = new QTabWidget;
  FModules->setObjectName(QStringLiteral("Modules"));
  FModules->setDocumentMode(true);

  FMessages = new QTreeWidget;
  FMessages->setObjectName(QStringLiteral("Messages"));
  FMessages->setHeaderLabels({tr("File"), tr("Line"), tr("Column"), tr("Message")});
  FMessages->setRootIsDecorated(false);
  FMessages->setWordWrap(false);
  FMessages->setTextElideMode(Qt::ElideNone);
  FMessages->header()->setStretchLastSection(false);
  FMessages->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Hidden until AddMessage adds a row, and hidden again each time a wizard is run.
  FMessages->hide();

  auto* Work = new QSplitter(Qt::Vertical);
  Work->addWidget(FModules);
  Work->addWidget(FMessages);
  Work->setStretchFactor(0, 3);
  auto* Splitter = new QSplitter;
  Splitter->addWidget(FGallery);
  Splitter->addWidget(Work);
  Splitter->setStretchFactor(1, 2);
  setCentralWidget(Splitter);

  QMenu* File = menuBar()->addMenu(tr("&File"));
  QAction* Run = File->addAction(tr("&New Item"), this, &THostWindow::RunSelected);
  Run->setStatusTip(tr("Runs the wizard chosen in the gallery"));
  QAction* Save = File->addAction(tr("Save Module &As..."), this, &THostWindow::SaveModuleAs);
  Save->setObjectName(QStringLiteral("SaveModuleAsItem"));
  // The platform's Save As key is not set on every desktop.
  Save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  File->addSeparator();
  File->addAction(tr("E&xit"), this, &QWidget::close);
  statusBar();
  RefreshGallery();
}

void THostWindow::Connect() {
  // The lambdas capture this, so Disconnect has to run before the window is destroyed if the
  // services can still report anything.
  FServices.OnModuleCreated = [this](TNewModule& M) { AddModule(M); };
  FServices.OnMessage = [this](const TMessage& M) { AddMessage(M); };
}

void THostWindow::Disconnect() {
  FServices.OnModuleCreated = nullptr;
  FServices.OnMessage = nullptr;
}

void THostWindow::RefreshGallery() {
  FGallery->clear();
  std::map<std::string, QTreeWidgetItem*> Pages;
  // Only repository wizards that report themselves visible are listed. A page row is created for
  // the first item naming that page and then reused through the map, so wizards sharing a page
  // share one parent.
  for (const TGalleryItem& G : FServices.Gallery()) {
    if (!G.Repository || !G.Visible) continue;
    QTreeWidgetItem*& Page = Pages[G.Page];
    if (!Page) {
      Page = new QTreeWidgetItem(FGallery, {Q(G.Page)});
      // Enabled but not selectable; activating it does nothing because it carries no IndexRole
      // data.
      Page->setFlags(Qt::ItemIsEnabled);
      Page->setExpanded(true);
    }
    auto* Item = new QTreeWidgetItem(Page, {Q(G.Name), Q(G.Author), Q(G.Comment)});
    Item->setData(0, IndexRole, G.Index);
    if (!G.Icon.isNull()) Item->setIcon(0, QIcon(QPixmap::fromImage(G.Icon)));
    if (!G.Enabled) Item->setDisabled(true);
  }
}

void THostWindow::RunSelected() { RunWizard(FGallery->currentItem()); }

void THostWindow::RunWizard(QTreeWidgetItem* AItem) {
  // Page rows and an empty selection are ignored. A wizard removed since the gallery was built
  // yields a null pointer and is skipped as well.
  if (!AItem || !AItem->data(0, IndexRole).isValid()) return;
  const ToolsAPI::TInterfacePtr<ToolsAPI::IOTAWizard> Wizard =
      FServices.Wizard(AItem->data(0, IndexRole).toInt());
  if (!Wizard) return;
  // Messages from an earlier run are cleared so the list shows only what this run reports.
  FMessages->clear();
  FMessages->hide();
  try {
    Wizard->Execute();
  } catch (const std::exception& E) {
    QMessageBox::critical(this, QString::fromStdString(Wizard->GetName()),
                          QString::fromUtf8(E.what()));
  }
}

void THostWindow::AddModule(const TNewModule& AModule) {
  auto* Editor = new QPlainTextEdit;
  Editor->setFont(widgets::MonospaceFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSize()));
  Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The source bytes are read as UTF-8 with an explicit length, and CRLF becomes LF for the
  // editor; SaveModuleAs turns it back.
  QString Text = QString::fromUtf8(AModule.Source.data(),
                                   static_cast<qsizetype>(AModule.Source.size()));
  Editor->setPlainText(Text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
  Editor->setProperty("FileName", Q(AModule.FileName));
  // New and unnamed: not saved until it is.
  Editor->document()->setModified(true);
  const int Tab = FModules->addTab(Editor, QString());
  // The index is looked up when the signal fires rather than captured, so the right tab is renamed
  // even if tab positions change.
  connect(Editor, &QPlainTextEdit::modificationChanged, this,
          [this, Editor] { UpdateTabText(FModules->indexOf(Editor)); });
  UpdateTabText(Tab);
  FModules->setCurrentIndex(Tab);
  statusBar()->showMessage(tr("New unsaved module %1").arg(Q(AModule.FileName)));
}

void THostWindow::AddMessage(const TMessage& AMessage) {
  const QString File = Q(AMessage.FileName);
  // Example: prefix "W" and text "x" give "[W] x". Line and column stay blank when the message
  // names no file, as title messages do.
  const QString Text = AMessage.Prefix.empty() ? Q(AMessage.Text)
                                               : QStringLiteral("[%1] %2").arg(Q(AMessage.Prefix), Q(AMessage.Text));
  auto* Item = new QTreeWidgetItem(FMessages, {QFileInfo(File).fileName(),
                                               File.isEmpty() ? QString() : QString::number(AMessage.Line),
                                               File.isEmpty() ? QString() : QString::number(AMessage.Column), Text});
  Item->setToolTip(0, File);
  Item->setToolTip(3, Text);
  FMessages->show();
}

void THostWindow::UpdateTabText(int ATab) {
  auto* Editor = qobject_cast<QPlainTextEdit*>(FModules->widget(ATab));
  if (!Editor) return;
  const QString Name = QFileInfo(Editor->property("FileName").toString()).fileName();
  FModules->setTabText(ATab, Editor->document()->isModified() ? Name + QStringLiteral(" *") : Name);
}

bool THostWindow::SaveModuleAs() {
  auto* Editor = qobject_cast<QPlainTextEdit*>(FModules->currentWidget());
  if (!Editor) return false;
  // Starts from the module's current file name; an empty result means the user cancelled.
  const QString Name = QFileDialog::getSaveFileName(
      this, tr("Save Module As"), Editor->property("FileName").toString(),
      tr("Pascal units (*.pas);;All files (*)"));
  if (Name.isEmpty()) return false;
  QSaveFile File(Name);
  QByteArray Bytes = Editor->toPlainText().toUtf8();
  // Normalises first so existing CRLF are not doubled: "a\r\nb\n" becomes "a\nb\n" and then
  // "a\r\nb\r\n".
  Bytes.replace("\r\n", "\n").replace("\n", "\r\n");
  // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
  // commit leaves any earlier file in place.
  if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size() || !File.commit()) {
    QMessageBox::critical(this, tr("Save Module As"),
                          tr("Cannot write %1: %2").arg(Name, File.errorString()));
    return false;
  }
  // Only after a successful write does the tab take the new name and lose its star.
  Editor->setProperty("FileName", Name);
  Editor->document()->setModified(false);
  UpdateTabText(FModules->currentIndex());
  return true;
}

void THostWindow::closeEvent(QCloseEvent* AEvent) {
  QList<QPlainTextEdit*> Unsaved;
  QStringList Names;
  // Only QPlainTextEdit tabs with a modified document count, which includes every new module,
  // since AddModule marks it modified.
  for (int I = 0; I < FModules->count(); ++I) {
    auto* Editor = qobject_cast<QPlainTextEdit*>(FModules->widget(I));
    if (Editor && Editor->document()->isModified()) {
      Unsaved << Editor;
      Names << QFileInfo(Editor->property("FileName").toString()).fileName();
    }
  }
  if (Unsaved.isEmpty()) {
    QMainWindow::closeEvent(AEvent);
    return;
  }
  QMessageBox Box(QMessageBox::Warning, windowTitle(),
                  Unsaved.size() == 1 ? tr("The module %1 is not saved. Save it before closing?").arg(Names.first())
                                      : tr("%1 modules are not saved: %2. Save them before closing?")
                                            .arg(Unsaved.size())
                                            .arg(Names.join(QStringLiteral(", "))),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  Box.setObjectName(QStringLiteral("SaveModules"));
  Box.setInformativeText(tr("What is not saved is lost."));
  Box.button(QMessageBox::Save)->setText(tr("&Save"));
  Box.button(QMessageBox::Discard)->setText(tr("&Discard"));
  Box.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
  Box.setDefaultButton(QMessageBox::Save);
  // Discard closes at once and Save runs Save As for each unsaved module in turn. Cancel, or
  // closing the box, keeps the window open.
  const int Answer = Box.exec();
  if (Answer == QMessageBox::Discard) {
    QMainWindow::closeEvent(AEvent);
    return;
  }
  if (Answer == QMessageBox::Save) {
    bool Saved = true;
    for (QPlainTextEdit* Editor : Unsaved) {
      // SaveModuleAs works on the current tab, so each editor is made current first. The first
      // cancel or failure stops the loop and the close is ignored, leaving the modules already
      // saved saved and the rest not.
      FModules->setCurrentWidget(Editor);
      if (!SaveModuleAs()) {
        Saved = false;
        break;
      }
    }
    if (Saved) {
      QMainWindow::closeEvent(AEvent);
      return;
    }
  }
  AEvent->ignore();
}

}  // namespace tessel::host
