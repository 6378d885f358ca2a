// The host's side of the plug-in interfaces: one services object that offers
// the wizard, module and gallery services, as the IDE's does.
#pragma once

#include "ToolsAPI/PackageInfo.h"
#include "ToolsAPI/ToolsAPI.h"

#include <QImage>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessel::host {

// What the host learns about a module when a creator makes one.
struct TNewModule {
  std::string CreatorType;
  bool Existing = false;
  std::string FileSystem;
  bool HasOwner = false;
  bool Unnamed = false;
  std::string AncestorName;
  std::string ImplFileName;  // as the creator suggested it
  std::string IntfFileName;
  std::string FormName;
  bool MainForm = false;
  bool ShowForm = false;
  bool ShowSource = false;
  bool HasFormFile = false;
  bool HasIntfSource = false;
  std::string FileName;  // the name the module gets: the suggestion, or "UnitN.pas"
  std::string Source;
  double Age = 0;
  // The source file object, kept so the source can be read again.
  ToolsAPI::TInterfacePtr<ToolsAPI::IOTAFile> File;
};

// A message a wizard added: a title line, or a line that points into a file.
struct TMessage {
  std::string FileName;  // empty for a title line
  std::string Text;
  std::string Prefix;
  int Line = 0;
  int Column = 0;
  // "FILE:LINE:COLUMN: PREFIX: TEXT", or the title line alone.
  std::string ToString() const;
};

// A wizard as the gallery shows it.
struct TGalleryItem {
  int Index = -1;
  std::string IDString;
  std::string Name;
  bool Enabled = false;
  bool Checked = false;
  bool Repository = false;  // offers the gallery texts below
  std::string Author;
  std::string Comment;
  std::string Page;
  std::string IconName;
  int IconBitsPerPixel = 0;
  QImage Icon;  // a copy: valid after the library is gone
  bool HasCategory = false;
  std::string Category;
  bool ProjectWizard = false;
  bool Visible = true;
};

class TIDEServices : public ToolsAPI::TInterfacedObject,
                     public virtual ToolsAPI::IBorlandIDEServices,
                     public virtual ToolsAPI::IOTAWizardServices,
                     public virtual ToolsAPI::IOTAModuleServices,
                     public virtual ToolsAPI::IOTAGalleryCategoryManager,
                     public virtual ToolsAPI::IOTAMessageServices {
 public:
  explicit TIDEServices(const ToolsAPI::TIDEVersion& AVersion);

  bool QueryInterface(const ToolsAPI::TGUID& AIID, void** AObj) override;

  // IOTAWizardServices
  int AddWizard(const ToolsAPI::TInterfacePtr<ToolsAPI::IOTAWizard>& AWizard) override;
  void RemoveWizard(int Index) override;
  // IOTAModuleServices
  void CreateModule(const ToolsAPI::TInterfacePtr<ToolsAPI::IOTACreator>& Creator) override;
  // IOTAGalleryCategoryManager
  ToolsAPI::TInterfacePtr<ToolsAPI::IOTAGalleryCategory> FindCategory(
      const std::string& IDString) override;
  // IOTAMessageServices
  void AddTitleMessage(const std::string& MessageStr) override;
  void AddToolMessage(const std::string& FileName, const std::string& MessageStr,
                      const std::string& PrefixStr, int LineNumber, int ColumnNumber) override;

  const ToolsAPI::TIDEVersion& Version() const { return FVersion; }
  // The run-time packages this IDE provides.
  std::vector<std::string> Packages() const;

  std::vector<int> WizardIndexes() const;
  ToolsAPI::TInterfacePtr<ToolsAPI::IOTAWizard> Wizard(int AIndex) const;
  // Reads what the gallery shows of the wizard at AIndex.
  TGalleryItem GalleryItem(int AIndex) const;
  std::vector<TGalleryItem> Gallery() const;
  // The index of the wizard with that ID string, or -1.
  int FindWizard(const std::string& AIDString) const;

  // Called for every module a creator made.
  std::function<void(TNewModule&)> OnModuleCreated;
  // Called for each message a wizard adds.
  std::function<void(const TMessage&)> OnMessage;

 private:
  ToolsAPI::TIDEVersion FVersion;
  std::map<int, ToolsAPI::TInterfacePtr<ToolsAPI::IOTAWizard>> FWizards;
  int FNextIndex = 0;
  int FUnnamedCount = 0;
};

}  // namespace tessel::host
