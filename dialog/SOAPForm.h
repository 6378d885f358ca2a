// The importer dialog: where the user names the service description to import.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tessel {
class TWSDLHelper;
}

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What the dialog asks of one import; both front ends hand it to their
// importer with ApplyImportSettings.
struct TImportSettings {
  QString Location;
  QString Username;
  QString Password;
  QString Proxy;
  // 0 automatic, 1 SOAP 1.1, 2 SOAP 1.2 (the dialog's UseSoapVersion).
  std::uint8_t SoapVersion = 0;
  // The operations the unit declares; empty: all.
  QStringList Operations;
  bool FullContent = false;
  // A CA file trusted besides the system's store, and whether certificates
  // go unchecked.
  QString CaFile;
  bool Insecure = false;
  // For each download, and for reading all documents.
  long TimeoutSeconds = 300;
};

// Gives AHelper the credentials, proxy, TLS settings, timeout, operations,
// content switch and user SOAP version of ASettings (not the location:
// loading is the caller's step).
void ApplyImportSettings(const TImportSettings& ASettings, tessel::TWSDLHelper& AHelper);

// The timeout the dialog keeps from one run to the next (300 at first).
long StoredTimeoutSeconds();

// What ShowModal returns.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A modal dialog of three pages: page 1 the location and credentials, page 2
// the SOAP version, the content switch, TLS and the timeout, page 3 the
// operations, listed once the description is read. It only collects values;
// read them through the accessors after ShowModal returned mrOk. It can be
// made larger (the controls stretch as their anchors say); its size, the
// chooser's folder and the timeout are kept for the next run.
class TVTSOAPImporter : public QDialog {
  Q_OBJECT

 public:
  explicit TVTSOAPImporter(QWidget* AOwner = nullptr);

  // Runs the dialog modally, centred on the screen, at the size it had last
  // time. Closing the window is mrCancel.
  int ShowModal();

  // The location with every leading and trailing character of code 32 or
  // below removed; a file: URL gives the path of the file it names.
  QString WsdlUrl() const;
  QString Username() const;
  QString Password() const;
  // 0 automatic, 1 SOAP 1.1, 2 SOAP 1.2: the ordinals of TSoapProtocolVersion.
  std::uint8_t UseSoapVersion() const;
  bool UseStringDataType() const;
  // Whether every element the schemas declare becomes a field (choices, nested groups).
  bool FullContent() const;
  // The proxy for retrieval (http://, https:// or socks5://), trimmed like WsdlUrl.
  QString Proxy() const;
  // The CA file trusted besides the system's store, trimmed like WsdlUrl.
  QString CaFile() const;
  bool Insecure() const;
  long TimeoutSeconds() const;
  // The operations checked on page 3; empty when all of them are, or when
  // the list was not filled for what pages 1 and 2 name (every operation),
  // unless the location is the one whose operations SetSettings gave.
  QStringList Operations() const;
  // All of the above that an import takes.
  TImportSettings Settings() const;
  // The importer that read the description for page 3, with the location,
  // credentials and proxy of page 1: loaded and combined, to go on with.
  // Null when the list was not read for what page 1 names now.
  std::shared_ptr<tessel::TWSDLHelper> TakeImporter();
  // Called with the importer page 3 reads with, before it reads: a front end
  // sets what the dialog does not ask for (the debug switch).
  std::function<void(tessel::TWSDLHelper&)> OnPrepareImporter;

  // What the run starts with (a location, user name or proxy typed before).
  void SetWsdlUrl(const QString& AValue);
  void SetUsername(const QString& AValue);
  void SetProxy(const QString& AValue);
  // All that the last import was given, but the password, the timeout (the
  // dialog's own) and "do not verify" (asked for each time): the SOAP
  // version, the content switch and, while the location stays the same, the
  // operations chosen.
  void SetSettings(const TImportSettings& ASettings);

  // Removes every leading and trailing character whose code is 32 or below.
  static QString TrimControls(const QString& AText);

  // Closes with OK only when a location is given; otherwise says so on page 1.
  void accept() override;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;

 private slots:
  void bNextClick();
  void bBackClick();
  void bOpenClick();
  void bCaFileClick();

 private:
  // The sides of its parent a control keeps its distance to; with both
  // sides of a direction, it stretches.
  enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
  struct TAnchored {
    QWidget* Control;
    QRect Designed;
    QSize Parent;
    int Anchors;
  };
  void Anchor(QWidget* AControl, int AAnchors);
  void FormCreate();
  void ShowPage(int APage);
  void FilterOperations();
  // Reads the description (unless read for what page 1 names) and lists its
  // operations, keeping what was unchecked before.
  // False when the reading was cancelled.
  bool FillOperations();
  void ForgetOperations();
  void CheckAll(bool AChecked);
  void UpdateOperationsNote();
  int CheckedOperations() const;
  // What page 1 names, for which FImporter read the description.
  QStringList SourceKey() const;

  std::shared_ptr<tessel::TWSDLHelper> FImporter;
  QStringList FImporterKey;
  QString FReadError;
  bool FListed = false;
  // The operations the last import of FRestoredLocation declared.
  QString FRestoredLocation;
  QStringList FRestoredOperations;
  std::vector<TAnchored> FAnchors;

  QFrame* Panel1;
  QFrame* Panel2;
  QGroupBox* GroupBox3;
  QLabel* Label4;
  QLineEdit* cbWSDLName;
  QLabel* lLocationMissing;
  QPushButton* bOpen;
  QGroupBox* GroupBox4;
  QLabel* Label5;
  QLineEdit* eUsername;
  QLabel* Label6;
  QLineEdit* ePassword;
  QLabel* Label7;
  QLineEdit* Edit4;
  QGroupBox* rgWSDLTypes;
  QRadioButton* rbAuto;
  QRadioButton* rbSOAP11;
  QRadioButton* rbSOAP12;
  QFrame* Panel3;
  QGroupBox* gbOperations;
  QListWidget* lbOperations;
  QPlainTextEdit* lOperationsNote;
  QPushButton* bCheckAll;
  QPushButton* bCheckNone;
  QCheckBox* chkFullContent;
  QGroupBox* gbTLS;
  QLabel* lCaFile;
  QLineEdit* eCaFile;
  QPushButton* bCaFile;
  QCheckBox* chkInsecure;
  QLabel* lInsecureWarning;
  QLabel* lTimeout;
  QSpinBox* seTimeout;
  QLabel* lTimeoutNote;
  QLabel* lFilter;
  QLineEdit* eFilter;
  QPushButton* bBack;
  QPushButton* bNext;
  QPushButton* Button1;
  QPushButton* Button2;
  QGroupBox* grpOptions;
  QCheckBox* chkStringDataType;
};
