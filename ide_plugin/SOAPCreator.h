// The module creator: owns the importer of one wizard run and answers the
// IDE's questions about the new unit.
#pragma once

#include "ToolsAPI/ToolsAPI.h"
#include "WSDLHelper.h"

#include <memory>
#include <string>

namespace tessel {

class TVTSOAPModuleCreator : public ToolsAPI::TInterfacedObject,
                             public virtual ToolsAPI::IOTACreator,
                             public virtual ToolsAPI::IOTAModuleCreator {
 public:
  TVTSOAPModuleCreator();
  ~TVTSOAPModuleCreator() override;

  bool QueryInterface(const ToolsAPI::TGUID& AIID, void** AObj) override;

  // IOTACreator
  std::string GetCreatorType() override;
  bool GetExisting() override;
  std::string GetFileSystem() override;
  ToolsAPI::TInterfacePtr<ToolsAPI::IOTAModule> GetOwner() override;
  bool GetUnnamed() override;
  // IOTAModuleCreator
  std::string GetAncestorName() override;
  std::string GetImplFileName() override;
  std::string GetIntfFileName() override;
  std::string GetFormName() override;
  bool GetMainForm() override;
  bool GetShowForm() override;
  bool GetShowSource() override;
  ToolsAPI::TInterfacePtr<ToolsAPI::IOTAFile> NewFormFile(const std::string& FormIdent,
                                                          const std::string& AncestorIdent) override;
  ToolsAPI::TInterfacePtr<ToolsAPI::IOTAFile> NewImplSource(const std::string& ModuleIdent,
                                                            const std::string& FormIdent,
                                                            const std::string& AncestorIdent) override;
  ToolsAPI::TInterfacePtr<ToolsAPI::IOTAFile> NewIntfSource(const std::string& ModuleIdent,
                                                            const std::string& FormIdent,
                                                            const std::string& AncestorIdent) override;
  void FormCreated(const ToolsAPI::TInterfacePtr<ToolsAPI::IOTAFormEditor>& FormEditor) override;

  // Writing the location stores it and loads the document; a load error
  // leaves the location set and reaches the caller.
  const std::string& WsdlUrl() const { return FWsdlUrl; }
  void SetWsdlUrl(std::string AValue);
  // The location and an importer that has read it already (the dialog's).
  void SetLoaded(std::string AUrl, std::shared_ptr<TWSDLHelper> AHelper);
  TWSDLHelper& WsdlHelper() const { return *FWsdlHelper; }
  void SetWsdlHelper(std::shared_ptr<TWSDLHelper> AValue) { FWsdlHelper = std::move(AValue); }

 private:
  std::string FWsdlUrl;
  // Shared with the file objects handed out, so that a file object the IDE
  // keeps can still produce its source after the creator is gone.
  std::shared_ptr<TWSDLHelper> FWsdlHelper;
};

// The source of the new unit, generated afresh on every request.
class TVTSOAPModuleCreatorFile : public ToolsAPI::TInterfacedObject,
                                 public virtual ToolsAPI::IOTAFile {
 public:
  explicit TVTSOAPModuleCreatorFile(std::shared_ptr<TWSDLHelper> AWSDLHelper);

  bool QueryInterface(const ToolsAPI::TGUID& AIID, void** AObj) override;

  std::string GetSource() override;
  ToolsAPI::TDateTime GetAge() override;

  const std::shared_ptr<TWSDLHelper>& WSDLHelper() const { return FWSDLHelper; }

 private:
  std::shared_ptr<TWSDLHelper> FWSDLHelper;
};

}  // namespace tessel
