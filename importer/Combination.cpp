// One combined document: the root description with every imported schema
// appended to its first types element.
#include "WSDLHelper.h"

namespace tessel {

void SaveDebugSnapshot(const pugi::xml_document& ADoc, const char* APrefix) {
  const std::string FileName = APrefix + FormatTimeStamp("yyyymmddhhnnss") + ".xml";
  if (!ADoc.save_file(FileName.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
    throw Exception(FileName + ": cannot write the debug snapshot");
  }
}

bool TWSDLHelper::Combine() {
  FCombineXML = std::make_unique<pugi::xml_document>();
  FTypes = pugi::xml_node();
  if (FUriList.empty()) throw Exception("Can not find \"definitions\" tag.");
  FCombineXML->reset(*FUriList.front()->XmlDoc);
  if (FDebugMode) SaveDebugSnapshot(*FCombineXML, "tessel_c");
  const pugi::xml_node Root = FCombineXML->document_element();
  if (LocalName(Root.name()) != "definitions") throw Exception("Can not find \"definitions\" tag.");
  for (pugi::xml_node C = Root.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == "types") {
      FTypes = C;
      break;
    }
  }
  ProcessImports(FUriList.front().get());
  return true;
}

void TWSDLHelper::ProcessImports(TURIInfo* AInfo) {
  if (AInfo->ImportsProcessed) return;
  AInfo->ImportsProcessed = true;
  for (pugi::xml_node Import : AInfo->ImportNodes) {
    const std::string Location = Import.attribute("schemaLocation").value();
    TURIInfo* Target = GetURI(ResolveUri(AInfo->URI, Location));
    if (!Target) continue;
    ProcessImports(Target);
    if (!Target->DocImported && FTypes) {
      FTypes.append_copy(Target->XmlDoc->document_element());
      Target->DocImported = true;
    }
  }
  AInfo->ImportNodes.clear();
}

}  // namespace tessel
