// The parameters and results of the methods, as the binding says: what the
// warnings tell about the parts a unit cannot carry, with the golden cases
// params-* as fixtures (their units are compared by the golden test).
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tessel {
namespace {

const std::string Golden = std::string(TESSEL_TESTS_DIR) + "/golden/";

struct TImported {
  std::string Unit;
  std::vector<TWarning> Warnings;
};

TImported Import(const std::string& ALocation, std::vector<std::string> AOperations = {},
                 bool ARelease = false, const TMemoryDir* ADir = nullptr) {
  TWSDLHelper H;
  if (ADir) ADir->Serve(H);
  H.SetReproducible(true, 0);
  H.SetReleaseImportedDocuments(ARelease);
  H.LoadWSDL(ALocation);
  H.Combine();
  H.TransformSchemas();
  H.SetOperations(std::move(AOperations));
  TImported R{Lf(H.GeneratePasText()), H.Warnings()};
  return R;
}

// "LINE:COLUMN: TEXT [operation]" of each warning of the document AFile.
std::vector<std::string> Said(const TImported& AImported, const std::string& AFile) {
  std::vector<std::string> R;
  for (const TWarning& W : AImported.Warnings) {
    if (!W.Document.ends_with("/" + AFile)) continue;
    R.push_back(std::to_string(W.Line) + ":" + std::to_string(W.Column) + ": " + W.Text +
                (W.Operation.empty() ? "" : " [" + W.Operation + "]"));
  }
  return R;
}

TEST(Parameters, WarningsNameTheOperationAndThePart) {
  const struct {
    const char* Case;
    std::vector<std::string> Warnings;
  } Cases[] = {
      {"params-own-class",
       {"35:62: operation 'Check': part 'note' is of type anyType; it is passed as string [Check]",
        "35:99: operation 'Check': part 'extra' has no type; it is passed as string [Check]",
        "36:28: operation 'Check': part 'result' names element 'a:Note', which has no type; it is "
        "returned as string [Check]"}},
      {"params-body-headers",
       {"55:5: operation 'Upload': part 'file' is a MIME attachment; the unit does not send it [Upload]"}},
      // The wrapper's choice is declared: only what no field can hold is said.
      {"params-wrappers",
       {"44:13: xs:any skipped; class pollField has no field for the elements it allows",
        "72:26: operation 'poll': element 'poll' is passed whole, not as its one member 'queue': "
        "class pollField leaves some of its content out [poll]"}},
      {"params-encoded-arrays",
       {"86:13: arrayType 'tns:Missing[]' names a type none of the schemas read declares; the items of class "
        "ArrayOfMissing are strings"}},
      {"params-rpc", {}},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(Said(Import(Golden + C.Case + "/service.wsdl"), "service.wsdl"), C.Warnings) << C.Case;
  }
}

// A mixed wrapper holds its text in a field of its own: the request is passed
// whole without a word, the response stays a class. Only the array type,
// which has no field for the text, is told of.
TEST(Parameters, MixedContentIsLostOnlyByAnArrayType) {
  const TImported I = Import(Golden + "mixed-content/service.wsdl");
  EXPECT_EQ(Said(I, "service.wsdl"),
            std::vector<std::string>{"55:7: mixed content skipped; class ArrayOfNote is declared as an "
                                     "array of its items and has no field for the text between them"});
  EXPECT_NE(I.Unit.find("function Annotate(Annotate: AnnotateField): AnnotateResponseField;"),
            std::string::npos);
}

TEST(Parameters, AnOperationLeftOutLeavesItsWarningsOut) {
  const std::string Location = Golden + "params-own-class/service.wsdl";
  EXPECT_EQ(Said(Import(Location, {"Adjust", "Place"}), "service.wsdl"), std::vector<std::string>{});
  EXPECT_EQ(Said(Import(Location, {"Check"}), "service.wsdl").size(), 3u);
}

// An arrayType of items that are not stated, or of very many dimensions.
TEST(Parameters, EncodedArraysOfNoItemTypeOrManyDimensions) {
  TMemoryDir D;
  const std::string Array = R"(<xs:complexType name="%s"><xs:complexContent>
      <xs:restriction base="soapenc:Array" xmlns:soapenc="http://schemas.xmlsoap.org/soap/encoding/">%s</xs:restriction>
      </xs:complexContent></xs:complexType>)";
  const std::string Schema =
      R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" targetNamespace="urn:x">)" +
      Fmt(Array, {"Bare", ""}) +
      Fmt(Array, {"Empty", R"(<xs:attribute ref="soapenc:arrayType" wsdl:arrayType="[]"/>)"}) +
      Fmt(Array, {"Deep", R"(<xs:attribute ref="soapenc:arrayType" wsdl:arrayType="xs:int[)" +
                              std::string(100000, ',') + R"(]"/>)"}) +
      "</xs:schema>";
  const TImported R = Import(D.Write("arrays.xsd", Schema), {}, false, &D);
  EXPECT_NE(R.Unit.find("  Bare = array of string;\n"), std::string::npos) << R.Unit;
  EXPECT_NE(R.Unit.find("  Empty = array of string;\n"), std::string::npos) << R.Unit;
  std::string Deep = "  Deep = array of ";
  for (int I = 1; I < 32; ++I) Deep += "array of ";
  EXPECT_NE(R.Unit.find(Deep + "integer;\n"), std::string::npos) << R.Unit;
  EXPECT_EQ(Said(R, "arrays.xsd"),
            (std::vector<std::string>{
                "2:7: restriction of soapenc:Array states no item type; the items of class Bare are strings",
                "4:102: arrayType '[]' states no item type; the items of class Empty are strings"}));
}

// A description imported by another is let go once its schemas are in the
// tree; a warning about one of its operations still names its place.
TEST(Parameters, WarningsInAnImportedDescriptionKeepTheirPlace) {
  TMemoryDir D;
  D.Write("ops.wsdl", R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"
    xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns="urn:t" targetNamespace="urn:t">
  <types><schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:t"/></types>
  <message name="In"><part name="what"/></message>
  <portType name="PT"><operation name="Get"><input message="tns:In"/></operation></portType>
  <binding name="B" type="tns:PT"><soap:binding style="rpc" transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="Get"><soap:operation soapAction="Get"/></operation></binding>
</definitions>)");
  const std::string Root = D.Write("root.wsdl", R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/"
    xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:tns="urn:t" targetNamespace="urn:t">
  <import namespace="urn:t" location="ops.wsdl"/>
  <service name="S"><port name="P" binding="tns:B"><soap:address location="http://h/"/></port></service>
</definitions>)");
  const TImported Kept = Import(Root, {}, false, &D);
  const TImported Released = Import(Root, {}, true, &D);
  const std::vector<std::string> Expected = {
      "4:22: operation 'Get': part 'what' has no type; it is passed as string [Get]"};
  EXPECT_EQ(Said(Kept, "ops.wsdl"), Expected);
  EXPECT_EQ(Said(Released, "ops.wsdl"), Expected);
  EXPECT_EQ(Released.Unit, Kept.Unit);
  EXPECT_NE(Kept.Unit.find("procedure Get([XmlFormAttribute(sfUnqualified)] what: string); stdcall;"),
            std::string::npos)
      << Kept.Unit;
}

}  // namespace
}  // namespace tessel
