// The unit skeleton around the generators' four buffers.
#include "WSDLHelper.h"

#include "PascalText.h"
#include "TreeNodes.h"

#include <sstream>

namespace tessel {

const char* const HomePageAddress = "https://tessel-importer.org";

namespace {

constexpr std::string_view StarLine =
    "// ************************************************************************ //";

}  // namespace

std::string TWSDLHelper::GenerationTimeText() const {
  return FormatTimeStamp("yyyy-mm-dd hh:nn:ss", FOptions.Reproducible ? FOptions.SourceDateEpoch : -1);
}

std::string TWSDLHelper::InterfaceGuid(std::string_view APortName) const {
  if (!FOptions.Reproducible) return NewGuidText();
  return NameBasedGuidText(FtargetNamespace + " " + std::string(APortName));
}

std::string TWSDLHelper::GeneratePasText() { return GeneratePasUnit().Text(); }

TLineBuffer TWSDLHelper::GeneratePasUnit() {
  TLineBuffer InterfaceText, ImplementationText, InitializationText, FinalizationText;

  FtargetNamespace.clear();
  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  if (FTypes) {
    if (CombinedSummary().HasSchema) FtargetNamespace = CombinedSummary().FirstNamespace;
  } else if (pugi::xml_node Schema = FirstChild(FirstChild(Root, "types"), "schema")) {
    FtargetNamespace = Schema.attribute("targetNamespace").value();
  }
  if (FtargetNamespace.empty()) FtargetNamespace = Root.attribute("targetNamespace").value();

  TransformServices(InterfaceText, ImplementationText, InitializationText, FinalizationText);
  ChooseOperations();
  GenerateTypeDeclarations(InterfaceText, ImplementationText, InitializationText, FinalizationText);
  GenerateServiceInterfaces(InterfaceText, ImplementationText, InitializationText, FinalizationText);

  TLineBuffer Unit;
  Unit.Add(StarLine);
  Unit.Add("// Generated with ZovideDize WSDL Importer");
  Unit.Add(std::string("// ") + HomePageAddress);
  Unit.Add("// WSDL Address     :" + CommentText(DisplayUri()));
  Unit.Add("// Date Time        :" + GenerationTimeText());
  Unit.Add("// Importer Version :1.01.118");
  Unit.Add(StarLine);
  Unit.AddFmt("unit %s;", {GetUnitFileName("")});
  Unit.Add("");
  Unit.Add("interface");
  Unit.Add("uses");
  Unit.Add("  vtSOAPClient, vtNullable, vtAttribute;");
  Unit.Add("");
  Unit.AddText(std::move(InterfaceText));
  Unit.Add("");
  Unit.Add("implementation");
  Unit.Add("");
  Unit.Add("uses SysUtils;");
  Unit.Add("");
  Unit.AddText(std::move(ImplementationText));
  Unit.Add("");
  if (!InitializationText.Empty()) {
    Unit.Add("initialization");
    Unit.AddText(std::move(InitializationText));
    Unit.Add("");
    Unit.Add("");
  }
  if (!FinalizationText.Empty()) {
    Unit.Add("finalization");
    Unit.AddText(std::move(FinalizationText));
    Unit.Add("");
    Unit.Add("");
  }
  Unit.Add("end.");
  return Unit;
}

void TWSDLHelper::GeneratePasStream(std::ostream& AStream) {
  GeneratePasUnit().ForEachChunk([&](std::string_view AChunk) {
    AStream.write(AChunk.data(), static_cast<std::streamsize>(AChunk.size()));
  });
  if (!AStream) throw Exception("cannot write the generated unit");
}

void TWSDLHelper::GeneratePasFile(const std::string& AFileName) {
  WriteFileAtomically(AFileName, GeneratePasUnit());
}

}  // namespace tessel
