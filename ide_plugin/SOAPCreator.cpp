/*
 * Answers the IDE's creator questions for the one unit a wizard run makes: an unnamed unit shown
 * as source, with no form or interface file. The creator holds the location and an importer, and
 * each implementation file it hands out shares that importer and generates the unit text from it
 * on request. The caller therefore loads, combines and transforms before the IDE creates the
 * module.
 */
#include "SOAPCreator.h"

#include <cstdio>
#include <sstream>

namespace tessel {

using namespace ToolsAPI;

// Starts with an importer of its own; SetLoaded may replace it with one that has already read the
// description.
TVTSOAPModuleCreator::TVTSOAPModuleCreator() {
  std::fputs("TVTSOAPModuleCreator.Create\n", stderr);
  FWsdlHelper = std::make_shared<TWSDLHelper>();
}

TVTSOAPModuleCreator::~TVTSOAPModuleCreator() = default;

bool TVTSOAPModuleCreator::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface<IOTACreator, IOTAModuleCreator>(this, AIID, AObj);
}

void TVTSOAPModuleCreator::SetWsdlUrl(std::string AValue) {
  FWsdlUrl = std::move(AValue);
  FWsdlHelper->LoadWSDL(FWsdlUrl);
}

void TVTSOAPModuleCreator::SetLoaded(std::string AUrl, std::shared_ptr<TWSDLHelper> AHelper) {
  FWsdlUrl = std::move(AUrl);
  FWsdlHelper = std::move(AHelper);
}

std::string TVTSOAPModuleCreator::GetCreatorType() { return sUnit; }
bool TVTSOAPModuleCreator::GetExisting() { return false; }
std::string TVTSOAPModuleCreator::GetFileSystem() { return {}; }
TInterfacePtr<IOTAModule> TVTSOAPModuleCreator::GetOwner() { return nullptr; }
bool TVTSOAPModuleCreator::GetUnnamed() { return true; }
std::string TVTSOAPModuleCreator::GetAncestorName() { return {}; }

// The file name is the importer's unit name for an empty argument, with ".pas" appended.
std::string TVTSOAPModuleCreator::GetImplFileName() {
  return FWsdlHelper->GetUnitFileName("") + ".pas";
}

std::string TVTSOAPModuleCreator::GetIntfFileName() { return {}; }
std::string TVTSOAPModuleCreator::GetFormName() { return {}; }
bool TVTSOAPModuleCreator::GetMainForm() { return false; }
bool TVTSOAPModuleCreator::GetShowForm() { return false; }
bool TVTSOAPModuleCreator::GetShowSource() { return true; }

TInterfacePtr<IOTAFile> TVTSOAPModuleCreator::NewFormFile(const std::string&, const std::string&) {
  return nullptr;
}

TInterfacePtr<IOTAFile> TVTSOAPModuleCreator::NewImplSource(const std::string&, const std::string&,
                                                            const std::string&) {
  // Each call gives a new file object that shares the importer rather than copying it.
  return MakeInterfaced<TVTSOAPModuleCreatorFile>(FWsdlHelper);
}

TInterfacePtr<IOTAFile> TVTSOAPModuleCreator::NewIntfSource(const std::string&, const std::string&,
                                                            const std::string&) {
  return nullptr;
}

void TVTSOAPModuleCreator::FormCreated(const TInterfacePtr<IOTAFormEditor>&) {}

TVTSOAPModuleCreatorFile::TVTSOAPModuleCreatorFile(std::shared_ptr<TWSDLHelper> AWSDLHelper)
    : FWSDLHelper(std::move(AWSDLHelper)) {}

bool TVTSOAPModuleCreatorFile::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface<IOTAFile>(this, AIID, AObj);
}

std::string TVTSOAPModuleCreatorFile::GetSource() {
  std::ostringstream Stream;
  FWSDLHelper->GeneratePasStream(Stream);
  // Moving out of the stream takes its buffer without copying the text.
  return std::move(Stream).str();
}

TDateTime TVTSOAPModuleCreatorFile::GetAge() { return -1; }

}  // namespace tessel
