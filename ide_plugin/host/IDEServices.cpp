/*
 * Plays the IDE's side for a loaded wizard library. It answers interface queries for the wizard,
 * module, gallery category and message services, keeps registered wizards under increasing
 * indexes, and describes each one as a gallery item on request. Created modules and added messages
 * are not stored here. They are packed into TNewModule and TMessage values and handed to the
 * OnModuleCreated and OnMessage callbacks when those are set; otherwise they are dropped.
 */
#include "IDEServices.h"

#include <QByteArray>

#include <cstring>
#include <stdexcept>

namespace tessel::host {

using namespace ToolsAPI;

namespace {

// Bits per pixel of the first picture in an icon file, 0 if unreadable.
int IconBitsPerPixel(const TIconResource& AIcon) {
  // Needs the 6-byte header and one 16-byte directory entry; the count is read little-endian from
  // the first entry.
  if (!AIcon.Data || AIcon.Size < 6 + 16) return 0;
  const unsigned char* P = AIcon.Data;
  if (P[0] != 0 || P[1] != 0 || P[2] != 1 || P[3] != 0) return 0;
  return P[6 + 6] | (P[6 + 7] << 8);
}

std::string WithoutExtension(const std::string& AFileName) {
  // Only the last dot is cut: "Unit1.pas" gives "Unit1", and a name with no dot is returned as is.
  const std::size_t Dot = AFileName.rfind('.');
  return Dot == std::string::npos ? AFileName : AFileName.substr(0, Dot);
}

}  // namespace

TIDEServices::TIDEServices(const TIDEVersion& AVersion) : FVersion(AVersion) {}

bool TIDEServices::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface<IBorlandIDEServices, IOTAWizardServices, IOTAModuleServices,
                      IOTAGalleryCategoryManager, IOTAMessageServices>(this, AIID, AObj);
}

std::string TMessage::ToString() const {
  if (FileName.empty()) return Text;
  return FileName + ":" + std::to_string(Line) + ":" + std::to_string(Column) + ": " + Prefix + ": " + Text;
}

void TIDEServices::AddTitleMessage(const std::string& MessageStr) {
  if (OnMessage) OnMessage(TMessage{{}, MessageStr, {}, 0, 0});
}

void TIDEServices::AddToolMessage(const std::string& FileName, const std::string& MessageStr,
                                  const std::string& PrefixStr, int LineNumber, int ColumnNumber) {
  if (OnMessage) OnMessage(TMessage{FileName, MessageStr, PrefixStr, LineNumber, ColumnNumber});
}

std::vector<std::string> TIDEServices::Packages() const {
  std::vector<std::string> R;
  for (const char* Package : WizardRuntimePackages) {
    R.push_back(RuntimePackageName(Package, FVersion.PackageVersion));
  }
  return R;
}

int TIDEServices::AddWizard(const TInterfacePtr<IOTAWizard>& AWizard) {
  // A null wizard is not registered and gets -1, the value the library entry treats as not added.
  if (!AWizard) return -1;
  // Indexes only grow, so a removed wizard's index is never handed out again, and RemoveWizard on
  // it or on an unknown index erases nothing.
  const int Index = FNextIndex++;
  FWizards.emplace(Index, AWizard);
  return Index;
}

void TIDEServices::RemoveWizard(int Index) { FWizards.erase(Index); }

std::vector<int> TIDEServices::WizardIndexes() const {
  std::vector<int> R;
  for (const auto& [Index, Wizard] : FWizards) R.push_back(Index);
  return R;
}

TInterfacePtr<IOTAWizard> TIDEServices::Wizard(int AIndex) const {
  const auto It = FWizards.find(AIndex);
  return It == FWizards.end() ? nullptr : It->second;
}

// A linear scan that returns the first wizard whose ID matches, or -1 when none does.
int TIDEServices::FindWizard(const std::string& AIDString) const {
  for (const auto& [Index, Wizard] : FWizards) {
    if (Wizard->GetIDString() == AIDString) return Index;
  }
  return -1;
}

TGalleryItem TIDEServices::GalleryItem(int AIndex) const {
  TGalleryItem Item;
  const TInterfacePtr<IOTAWizard> W = Wizard(AIndex);
  if (!W) return Item;
  Item.Index = AIndex;
  Item.IDString = W->GetIDString();
  Item.Name = W->GetName();
  const TWizardState State = W->GetState();
  Item.Enabled = (State & WizardStateBit(wsEnabled)) != 0;
  Item.Checked = (State & WizardStateBit(wsChecked)) != 0;

  TInterfacePtr<IOTARepositoryWizard> Repository;
  if (Supports(W, Repository)) {
    Item.Repository = true;
    Item.Author = Repository->GetAuthor();
    Item.Comment = Repository->GetComment();
    Item.Page = Repository->GetPage();
    if (HICON Icon = Repository->GetGlyph()) {
      Item.IconName = Icon->Name ? Icon->Name : "";
      Item.IconBitsPerPixel = IconBitsPerPixel(*Icon);
      // Decoded into the image's own memory: it outlives the library.
      Item.Icon = QImage::fromData(Icon->Data, static_cast<int>(Icon->Size), "ICO");
    }
  }
  TInterfacePtr<IOTARepositoryWizard80> Repository80;
  if (Supports(W, Repository80)) {
    if (TInterfacePtr<IOTAGalleryCategory> Category = Repository80->GetGalleryCategory()) {
      Item.HasCategory = true;
      Item.Category = Category->GetDisplayName();
    }
  }
  TInterfacePtr<IOTAProjectWizard> Project;
  Item.ProjectWizard = Supports(W, Project);
  TInterfacePtr<IOTAProjectWizard100> Project100;
  // Visibility is asked only of wizards offering IOTAProjectWizard100; for the rest, Item.Visible
  // keeps its default.
  if (Supports(W, Project100)) Item.Visible = Project100->IsVisible(nullptr);
  return Item;
}

std::vector<TGalleryItem> TIDEServices::Gallery() const {
  std::vector<TGalleryItem> R;
  for (int Index : WizardIndexes()) R.push_back(GalleryItem(Index));
  return R;
}

TInterfacePtr<IOTAGalleryCategory> TIDEServices::FindCategory(const std::string&) {
  // This host keeps no gallery categories: wizards are grouped by page.
  return nullptr;
}

void TIDEServices::CreateModule(const TInterfacePtr<IOTACreator>& Creator) {
  if (!Creator) throw std::runtime_error("CreateModule was called without a creator.");
  TNewModule M;
  M.CreatorType = Creator->GetCreatorType();
  M.Existing = Creator->GetExisting();
  M.FileSystem = Creator->GetFileSystem();
  M.HasOwner = static_cast<bool>(Creator->GetOwner());
  M.Unnamed = Creator->GetUnnamed();

  TInterfacePtr<IOTAModuleCreator> ModuleCreator;
  if (!Supports(Creator, ModuleCreator)) {
    throw std::runtime_error("The creator offers no module: it does not implement IOTAModuleCreator.");
  }
  // The type check comes before any module field is read, so a non-unit creator fails with nothing
  // produced.
  if (M.CreatorType != sUnit) {
    throw std::runtime_error("This IDE host creates units only; creator type \"" + M.CreatorType +
                             "\" is not supported.");
  }
  M.AncestorName = ModuleCreator->GetAncestorName();
  M.ImplFileName = ModuleCreator->GetImplFileName();
  M.IntfFileName = ModuleCreator->GetIntfFileName();
  M.FormName = ModuleCreator->GetFormName();
  M.MainForm = ModuleCreator->GetMainForm();
  M.ShowForm = ModuleCreator->GetShowForm();
  M.ShowSource = ModuleCreator->GetShowSource();
  M.FileName = M.ImplFileName;
  // An empty or bare ".pas" name is replaced by a counter. The first such module becomes Unit1.pas
  // and the next Unit2.pas, and the identifier passed to the creator is Unit1.
  if (M.FileName.empty() || M.FileName == ".pas") {
    M.FileName = "Unit" + std::to_string(++FUnnamedCount) + ".pas";
  }
  const std::string ModuleIdent = WithoutExtension(M.FileName);

  // The form file and interface source are asked for only to record whether they exist; their
  // contents are not kept.
  M.HasFormFile = static_cast<bool>(ModuleCreator->NewFormFile(M.FormName, M.AncestorName));
  M.File = ModuleCreator->NewImplSource(ModuleIdent, M.FormName, M.AncestorName);
  if (!M.File) throw std::runtime_error("The creator gave no source for " + M.FileName + ".");
  M.Source = M.File->GetSource();
  M.Age = M.File->GetAge();
  M.HasIntfSource =
      static_cast<bool>(ModuleCreator->NewIntfSource(ModuleIdent, M.FormName, M.AncestorName));
  if (OnModuleCreated) OnModuleCreated(M);
}

}  // namespace tessel::host
