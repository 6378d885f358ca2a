// The importer dialog: where the user names the service description to import.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace tessel {
class TWSDLHelper;
}

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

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
};

// Gives AHelper the credentials, proxy, operations, content switch and user
// SOAP version of ASettings (not the location: loading is the caller's step).
void ApplyImportSettings(const TImportSettings& ASettings, tessel::TWSDLHelper& AHelper);

// What ShowModal returns.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A modal dialog of three pages: page 1 the location and credentials, page 2
// the SOAP version, page 3 the operations, listed once the description is
// read. It only collects values; read them through the accessors after
// ShowModal returned mrOk.
class TVTSOAPImporter : public QDialog {
  Q_OBJECT

 public:
  explicit TVTSOAPImporter(QWidget* AOwner = nullptr);

  // Runs the dialog modally, centred on the screen. Closing the window is mrCancel.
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
  // The operations checked on page 3; empty when all of them are, or when
  // the list was not filled for what pages 1 and 2 name (every operation).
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

  // Removes every leading and trailing character whose code is 32 or below.
  static QString TrimControls(const QString& AText);
  // A typed location as it is imported: trimmed, and a file: URL (on this
  // machine) turned into the path of the file it names.
  static QString LocationOf(const QString& AText);

  // Closes with OK only when a location is given; otherwise says so on page 1.
  void accept() override;

 private slots:
  void bNextClick();
  void bBackClick();
  void bOpenClick();

 private:
  void FormCreate();
  void ShowPage(int APage);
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
  QLabel* lOperationsNote;
  QPushButton* bCheckAll;
  QPushButton* bCheckNone;
  QCheckBox* chkFullContent;
  QPushButton* bBack;
  QPushButton* bNext;
  QPushButton* Button1;
  QPushButton* Button2;
  QGroupBox* grpOptions;
  QCheckBox* chkStringDataType;
};
