// Snapshots of the documents in between stages, written in debug mode.
#include "WSDLHelper.h"

namespace tessel {

void SaveDebugSnapshot(const pugi::xml_document& ADoc, const char* APrefix) {
  const std::string FileName = APrefix + FormatTimeStamp("yyyymmddhhnnss") + ".xml";
  if (!ADoc.save_file(FileName.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
    throw Exception(FileName + ": cannot write the debug snapshot");
  }
}

}  // namespace tessel
