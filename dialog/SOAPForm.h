// The importer dialog: where the user names the service description to import.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What ShowModal returns.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A modal two-page dialog: page 1 the location and credentials, page 2 the
// SOAP version. It only collects values; read them through the accessors
// after ShowModal returned mrOk.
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
  QCheckBox* chkFullContent;
  QPushButton* bBack;
  QPushButton* bNext;
  QPushButton* Button1;
  QPushButton* Button2;
  QGroupBox* grpOptions;
  QCheckBox* chkStringDataType;
};
