// Shared helpers of the engine tests.
#pragma once

#include "WSDLHelper.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace tessel {

// Reaches the importer's private steps and fields from tests.
struct TWSDLHelperTestAccess {
  TWSDLHelper& H;

#define TESSEL_FORWARD(Name)                              \
  template <typename... Args>                             \
  decltype(auto) Name(Args&&... AArgs) {                  \
    return H.Name(std::forward<Args>(AArgs)...);          \
  }
  TESSEL_FORWARD(ResolveUri)
  TESSEL_FORWARD(ResolveElementRefs)
  TESSEL_FORWARD(ProcessImports)
  TESSEL_FORWARD(FindChildNode)
  TESSEL_FORWARD(FindComplexTypeByName)
  TESSEL_FORWARD(FindElementByName)
  TESSEL_FORWARD(FindTypeNodeByName)
  TESSEL_FORWARD(GetDelphiTypeName)
  TESSEL_FORWARD(ExtractLocalName)
  TESSEL_FORWARD(ExtractPrefix)
  TESSEL_FORWARD(GetTypeNamespace)
  TESSEL_FORWARD(IsReservedWord)
  TESSEL_FORWARD(MakeValidIdentifier)
  TESSEL_FORWARD(UnitIdentifier)
  TESSEL_FORWARD(MapSchemaType)
  TESSEL_FORWARD(TransformSchema)
  TESSEL_FORWARD(CopyInheritedAttributes)
  TESSEL_FORWARD(CreateTreeNode)
  TESSEL_FORWARD(FinalizeTypes)
  TESSEL_FORWARD(DetectSoapVersions)
  TESSEL_FORWARD(TransformServices)
  TESSEL_FORWARD(TransformService)
  TESSEL_FORWARD(GenerateTypeDeclarations)
  TESSEL_FORWARD(GenerateServiceInterfaces)
#undef TESSEL_FORWARD

  std::string& WsdlUri() { return H.FWsdlUri; }
  std::string& BaseLocationField() { return H.FBaseLocation; }
  std::unique_ptr<pugi::xml_document>& DelphiXMLField() { return H.FDelphiXML; }
  std::shared_ptr<pugi::xml_document>& CombineXMLField() { return H.FCombineXML; }
  pugi::xml_node& Types() { return H.FTypes; }
  pugi::xml_node& ActiveSchema() { return H.FActiveSchema; }
  TFileType& FileType() { return H.FFileType; }
  TSoapProtocolVersions& SupportedSoapVersions() { return H.FSupportedSoapVersions; }
  std::string& Soap11Pre() { return H.FSoap11Pre; }
  std::string& Soap12Pre() { return H.FSoap12Pre; }
  std::string& TargetNamespace() { return H.FtargetNamespace; }
  std::size_t& TypesPerRun() { return H.FUnit.TypesPerRun; }
  TNameValueList& NamespaceList() { return H.FNamespaceList; }
};

// A fresh folder below the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return FPath; }
  // Writes AText to the relative path ARel (folders created); returns the full path.
  std::string Write(const std::string& ARel, std::string_view AText) const;

 private:
  std::filesystem::path FPath;
};

// Documents in memory below the folder /in-memory, for importers that read
// them through Serve: for tests that would write files only to read them.
class TMemoryDir {
 public:
  const std::filesystem::path& Path() const { return FPath; }
  // Holds AText at the relative path ARel; returns the full path.
  std::string Write(const std::string& ARel, std::string_view AText) const {
    const std::string Full = (FPath / ARel).string();
    FDocuments->Add(Full, std::string(AText));
    return Full;
  }
  void Serve(TWSDLHelper& AHelper) const { AHelper.SetDocumentSource(FDocuments); }

 private:
  std::filesystem::path FPath = "/in-memory";
  std::shared_ptr<TMemoryDocumentSource> FDocuments = std::make_shared<TMemoryDocumentSource>();
};

// Works in ADir while it lives, and goes back to the folder it was in on the
// way out, also when an assertion or an exception leaves the test early.
class TWorkingDirectory {
 public:
  explicit TWorkingDirectory(const std::filesystem::path& ADir)
      : FSaved(std::filesystem::current_path()) {
    std::filesystem::current_path(ADir);
  }
  ~TWorkingDirectory() {
    std::error_code Ec;
    std::filesystem::current_path(FSaved, Ec);
  }
  TWorkingDirectory(const TWorkingDirectory&) = delete;
  TWorkingDirectory& operator=(const TWorkingDirectory&) = delete;

 private:
  std::filesystem::path FSaved;
};

std::string ReadFile(const std::filesystem::path& APath);

// The whole pipeline on a location; returns the unit's text.
std::string ImportToText(const std::string& ALocation, bool AReproducible = true);

// The annotated type tree (or any node) as XML text, for comparing fragments.
std::string TreeText(const pugi::xml_node& ANode);

// Runs a command with /bin/sh; returns the exit status and fills the outputs.
int RunCommand(const std::string& ACommand, std::string* AStdout = nullptr,
               std::string* AStderr = nullptr, const std::string& AStdin = "");

// Replaces CR LF by LF, for readable expected texts.
std::string Lf(std::string_view AText);
// Replaces LF by CR LF.
std::string CrLf(std::string_view AText);

}  // namespace tessel
