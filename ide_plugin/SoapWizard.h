// The wizard the IDE lists in its gallery of new items.
#pragma once

#include "SOAPForm.h"
#include "ToolsAPI/ToolsAPI.h"

#include <string>

namespace tessel {

class TVTSOAPWizard : public ToolsAPI::TNotifierObject,
                      public virtual ToolsAPI::IOTAWizard,
                      public virtual ToolsAPI::IOTARepositoryWizard,
                      public virtual ToolsAPI::IOTARepositoryWizard80,
                      public virtual ToolsAPI::IOTAProjectWizard,
                      public virtual ToolsAPI::IOTAProjectWizard100 {
 public:
  bool QueryInterface(const ToolsAPI::TGUID& AIID, void** AObj) override;

  // IOTAWizard
  std::string GetIDString() override;
  std::string GetName() override;
  ToolsAPI::TWizardState GetState() override;
  // Shows the importer dialog, loads, combines and transforms the chosen
  // document, and asks the IDE to create the new unit.
  void Execute() override;
  // IOTARepositoryWizard
  std::string GetAuthor() override;
  std::string GetComment() override;
  std::string GetPage() override;
  ToolsAPI::HICON GetGlyph() override;
  // IOTARepositoryWizard80
  std::string GetDesigner() override;
  ToolsAPI::TInterfacePtr<ToolsAPI::IOTAGalleryCategory> GetGalleryCategory() override;
  std::string GetPersonality() override;
  // IOTAProjectWizard100
  bool IsVisible(const ToolsAPI::TInterfacePtr<ToolsAPI::IOTAProject>& Project) override;

 private:
  // What the next run's dialog starts with, for as long as the IDE keeps the
  // wizard: what the last run was given, but the password and "do not verify".
  TImportSettings FLastSettings;
};

}  // namespace tessel
