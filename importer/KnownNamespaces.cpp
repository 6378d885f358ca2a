// The schemas of the namespaces every SOAP description may import, as the
// engine knows them, so that an import of one needs no network.
#include "KnownNamespaces.h"

#include <array>
#include <unordered_map>

namespace tessel {

namespace {

// The start tag has no closing '>', so Schema can still append attributes to it. "$ns$" appears
// twice: once to bind the tns prefix and once as targetNamespace. This means every "tns:"
// reference in a body points into the schema's own namespace.
constexpr std::string_view SchemaStart =
    R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:tns="$ns$" targetNamespace="$ns$")";

// Builds a whole schema document. For example, Schema("urn:a", "<x/>") gives the start tag with
// xmlns:tns="urn:a" and targetNamespace="urn:a", then ">", then "<x/></xs:schema>".
std::string Schema(std::string_view ANamespace, std::string_view ABody,
                   std::string_view AAttributes = "") {
  std::string R(SchemaStart);
  // Replaces each "$ns$" marker in SchemaStart with ANamespace, one after the other, until none is
  // left.
  for (auto At = R.find("$ns$"); At != std::string::npos; At = R.find("$ns$", At)) {
    R.replace(At, 4, ANamespace);
  }
  // AAttributes is appended straight after the last attribute's closing quote, so any text passed
  // here must begin with a space, as the SOAP 1.2 envelope's does. The default empty string adds
  // nothing.
  R += AAttributes;
  // The start tag is closed only after the extra attributes, so they stay inside it.
  R += ">";
  R += ABody;
  R += "</xs:schema>";
  return R;
}

// SOAP 1.1 encoding: every built-in type again as an element and a type of
// simple content with the attributes an accessor carries (id, href), the
// arrays' and structs' attributes.
std::string Soap11Encoding() {
  // These are the fixed declarations of the encoding schema. They include the root attribute
  // limited to 0 or 1, the commonAttributes group (id, href) that each generated type below refers
  // to, the array attributes, Array and Struct with empty groups, and base64.
  std::string Body = R"(<xs:attribute name="root"><xs:simpleType><xs:restriction base="xs:boolean">)"
                     R"(<xs:pattern value="0|1"/></xs:restriction></xs:simpleType></xs:attribute>)"
                     R"(<xs:attributeGroup name="commonAttributes"><xs:attribute name="id" type="xs:ID"/>)"
                     R"(<xs:attribute name="href" type="xs:anyURI"/></xs:attributeGroup>)"
                     R"(<xs:simpleType name="arrayCoordinate"><xs:restriction base="xs:string"/></xs:simpleType>)"
                     R"(<xs:attribute name="arrayType" type="xs:string"/>)"
                     R"(<xs:attribute name="offset" type="tns:arrayCoordinate"/>)"
                     R"(<xs:attributeGroup name="arrayAttributes"><xs:attribute ref="tns:arrayType"/>)"
                     R"(<xs:attribute ref="tns:offset"/></xs:attributeGroup>)"
                     R"(<xs:attribute name="position" type="tns:arrayCoordinate"/>)"
                     R"(<xs:attributeGroup name="arrayMemberAttributes"><xs:attribute ref="tns:position"/>)"
                     R"(</xs:attributeGroup>)"
                     R"(<xs:group name="Array"><xs:sequence/></xs:group>)"
                     R"(<xs:element name="Array" type="tns:Array"/>)"
                     R"(<xs:complexType name="Array"><xs:group ref="tns:Array" minOccurs="0"/>)"
                     R"(<xs:attributeGroup ref="tns:arrayAttributes"/>)"
                     R"(<xs:attributeGroup ref="tns:commonAttributes"/></xs:complexType>)"
                     R"(<xs:element name="Struct" type="tns:Struct"/>)"
                     R"(<xs:group name="Struct"><xs:sequence/></xs:group>)"
                     R"(<xs:complexType name="Struct"><xs:group ref="tns:Struct" minOccurs="0"/>)"
                     R"(<xs:attributeGroup ref="tns:commonAttributes"/></xs:complexType>)"
                     R"(<xs:simpleType name="base64"><xs:restriction base="xs:base64Binary"/></xs:simpleType>)";
  // Each type's name, and the built-in type it extends where that differs.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 44> Types{{
      {"duration", ""}, {"dateTime", ""}, {"NOTATION", "QName"}, {"time", ""},
      {"date", ""}, {"gYearMonth", ""}, {"gYear", ""}, {"gMonthDay", ""},
      {"gDay", ""}, {"gMonth", ""}, {"boolean", ""}, {"base64Binary", ""},
      {"hexBinary", ""}, {"float", ""}, {"double", ""}, {"anyURI", ""},
      {"QName", ""}, {"string", ""}, {"normalizedString", ""}, {"token", ""},
      {"language", ""}, {"Name", ""}, {"NMTOKEN", ""}, {"NCName", ""},
      {"NMTOKENS", ""}, {"ID", ""}, {"IDREF", ""}, {"ENTITY", ""},
      {"IDREFS", ""}, {"ENTITIES", ""}, {"decimal", ""}, {"integer", ""},
      {"nonPositiveInteger", ""}, {"negativeInteger", ""}, {"long", ""}, {"int", ""},
      {"short", ""}, {"byte", ""}, {"nonNegativeInteger", ""}, {"unsignedLong", ""},
      {"unsignedInt", ""}, {"unsignedShort", ""}, {"unsignedByte", ""}, {"positiveInteger", ""},
  }};
  // The array's size of 44 must equal the number of pairs listed. Any extra slots would hold empty
  // names, and this loop would still emit an element and a type for each of them.
  for (const auto& [Name, Base] : Types) {
    const std::string N(Name);
    // An empty Base means the type extends the built-in type of the same name. In the list, only
    // NOTATION has a different base, so it extends xs:QName.
    const std::string B(Base.empty() ? Name : Base);
    // For "int" this emits an element int of type tns:int, plus a complexType int whose simple
    // content extends xs:int and adds tns:commonAttributes.
    Body += "<xs:element name=\"" + N + "\" type=\"tns:" + N + "\"/><xs:complexType name=\"" + N +
            "\"><xs:simpleContent><xs:extension base=\"xs:" + B +
            "\"><xs:attributeGroup ref=\"tns:commonAttributes\"/></xs:extension></xs:simpleContent>"
            "</xs:complexType>";
  }
  // anyType is declared as an element with no type, after all the generated types.
  Body += R"(<xs:element name="anyType"/>)";
  // The namespace given here becomes both the target namespace and the tns binding, so the
  // tns:commonAttributes and tns:arrayCoordinate references above resolve within this same schema.
  return Schema("http://schemas.xmlsoap.org/soap/encoding/", Body);
}

// What both SOAP envelopes declare alike: the envelope, its header and body.
constexpr std::string_view EnvelopeHeaderBody =
    R"(<xs:element name="Envelope" type="tns:Envelope"/>)"
    R"(<xs:complexType name="Envelope"><xs:sequence><xs:element ref="tns:Header" minOccurs="0"/>)"
    R"(<xs:element ref="tns:Body" minOccurs="1"/></xs:sequence></xs:complexType>)"
    R"(<xs:element name="Header" type="tns:Header"/>)"
    R"(<xs:complexType name="Header"><xs:sequence/></xs:complexType>)"
    R"(<xs:element name="Body" type="tns:Body"/>)"
    R"(<xs:complexType name="Body"><xs:sequence/></xs:complexType>)";

// Each envelope's own declarations, after EnvelopeHeaderBody.
constexpr std::string_view Soap11Envelope =
    R"(<xs:attribute name="mustUnderstand"><xs:simpleType><xs:restriction base="xs:boolean">)"
    R"(<xs:pattern value="0|1"/></xs:restriction></xs:simpleType></xs:attribute>)"
    R"(<xs:attribute name="actor" type="xs:anyURI"/>)"
    R"(<xs:attribute name="encodingStyle" type="xs:anyURI"/>)"
    R"(<xs:attributeGroup name="encodingStyle"><xs:attribute ref="tns:encodingStyle"/></xs:attributeGroup>)"
    R"(<xs:element name="Fault" type="tns:Fault"/>)"
    R"(<xs:complexType name="Fault" final="extension"><xs:sequence>)"
    R"(<xs:element name="faultcode" type="xs:QName"/><xs:element name="faultstring" type="xs:string"/>)"
    R"(<xs:element name="faultactor" type="xs:anyURI" minOccurs="0"/>)"
    R"(<xs:element name="detail" type="tns:detail" minOccurs="0"/></xs:sequence></xs:complexType>)"
    R"(<xs:complexType name="detail"><xs:sequence/></xs:complexType>)";

// reasontext refers to xml:lang. This only works because the SOAP 1.2 envelope's entry in Schemas
// adds the xml prefix binding and an import of the XML namespace; without them that reference
// would not resolve.
constexpr std::string_view Soap12Envelope =
    R"(<xs:attribute name="mustUnderstand" type="xs:boolean" default="0"/>)"
    R"(<xs:attribute name="relay" type="xs:boolean" default="0"/>)"
    R"(<xs:attribute name="role" type="xs:anyURI"/>)"
    R"(<xs:attribute name="encodingStyle" type="xs:anyURI"/>)"
    R"(<xs:element name="Fault" type="tns:Fault"/>)"
    R"(<xs:complexType name="Fault" final="extension"><xs:sequence>)"
    R"(<xs:element name="Code" type="tns:faultcode"/><xs:element name="Reason" type="tns:faultreason"/>)"
    R"(<xs:element name="Node" type="xs:anyURI" minOccurs="0"/>)"
    R"(<xs:element name="Role" type="xs:anyURI" minOccurs="0"/>)"
    R"(<xs:element name="Detail" type="tns:detail" minOccurs="0"/></xs:sequence></xs:complexType>)"
    R"(<xs:complexType name="faultreason"><xs:sequence>)"
    R"(<xs:element name="Text" type="tns:reasontext" minOccurs="1" maxOccurs="unbounded"/>)"
    R"(</xs:sequence></xs:complexType>)"
    R"(<xs:complexType name="reasontext"><xs:simpleContent><xs:extension base="xs:string">)"
    R"(<xs:attribute ref="xml:lang" use="required"/></xs:extension></xs:simpleContent></xs:complexType>)"
    R"(<xs:complexType name="faultcode"><xs:sequence><xs:element name="Value" type="tns:faultcodeEnum"/>)"
    R"(<xs:element name="Subcode" type="tns:subcode" minOccurs="0"/></xs:sequence></xs:complexType>)"
    R"(<xs:simpleType name="faultcodeEnum"><xs:restriction base="xs:QName">)"
    R"(<xs:enumeration value="tns:DataEncodingUnknown"/><xs:enumeration value="tns:MustUnderstand"/>)"
    R"(<xs:enumeration value="tns:Receiver"/><xs:enumeration value="tns:Sender"/>)"
    R"(<xs:enumeration value="tns:VersionMismatch"/></xs:restriction></xs:simpleType>)"
    R"(<xs:complexType name="subcode"><xs:sequence><xs:element name="Value" type="xs:QName"/>)"
    R"(<xs:element name="Subcode" type="tns:subcode" minOccurs="0"/></xs:sequence></xs:complexType>)"
    R"(<xs:complexType name="detail"><xs:sequence/></xs:complexType>)"
    R"(<xs:element name="NotUnderstood" type="tns:NotUnderstoodType"/>)"
    R"(<xs:complexType name="NotUnderstoodType"><xs:attribute name="qname" type="xs:QName" use="required"/>)"
    R"(</xs:complexType>)"
    R"(<xs:complexType name="SupportedEnvType"><xs:attribute name="qname" type="xs:QName" use="required"/>)"
    R"(</xs:complexType>)"
    R"(<xs:element name="Upgrade" type="tns:UpgradeType"/>)"
    R"(<xs:complexType name="UpgradeType"><xs:sequence>)"
    R"(<xs:element name="SupportedEnvelope" type="tns:SupportedEnvType" minOccurs="1" maxOccurs="unbounded"/>)"
    R"(</xs:sequence></xs:complexType>)";

// Holds the array attributes arraySize and itemType, the id and ref attributes with their group,
// and nodeType limited to simple, struct or array.
constexpr std::string_view Soap12Encoding =
    R"(<xs:attribute name="arraySize" type="xs:string"/>)"
    R"(<xs:attribute name="itemType" type="xs:QName"/>)"
    R"(<xs:attributeGroup name="arrayAttributes"><xs:attribute ref="tns:arraySize"/>)"
    R"(<xs:attribute ref="tns:itemType"/></xs:attributeGroup>)"
    R"(<xs:attribute name="id" type="xs:ID"/><xs:attribute name="ref" type="xs:IDREF"/>)"
    R"(<xs:attributeGroup name="commonAttributes"><xs:attribute ref="tns:id"/><xs:attribute ref="tns:ref"/>)"
    R"(</xs:attributeGroup>)"
    R"(<xs:simpleType name="nodeType"><xs:restriction base="xs:token"><xs:enumeration value="simple"/>)"
    R"(<xs:enumeration value="struct"/><xs:enumeration value="array"/></xs:restriction></xs:simpleType>)"
    R"(<xs:attribute name="nodeType" type="tns:nodeType"/>)";

// contentType must be at least 3 characters long. base64Binary and hexBinary are redeclared here
// as the built-in types extended with that attribute.
constexpr std::string_view XmlMime =
    R"(<xs:attribute name="contentType"><xs:simpleType><xs:restriction base="xs:string">)"
    R"(<xs:minLength value="3"/></xs:restriction></xs:simpleType></xs:attribute>)"
    R"(<xs:attribute name="expectedContentTypes" type="xs:string"/>)"
    R"(<xs:complexType name="base64Binary"><xs:simpleContent><xs:extension base="xs:base64Binary">)"
    R"(<xs:attribute ref="tns:contentType"/></xs:extension></xs:simpleContent></xs:complexType>)"
    R"(<xs:complexType name="hexBinary"><xs:simpleContent><xs:extension base="xs:hexBinary">)"
    R"(<xs:attribute ref="tns:contentType"/></xs:extension></xs:simpleContent></xs:complexType>)";

// xml:lang is a language or empty, xml:space one of two words: both strings.
constexpr std::string_view XmlNamespaceBody =
    R"(<xs:attribute name="lang" type="xs:string"/>)"
    R"(<xs:attribute name="space"><xs:simpleType><xs:restriction base="xs:NCName">)"
    R"(<xs:enumeration value="default"/><xs:enumeration value="preserve"/></xs:restriction>)"
    R"(</xs:simpleType></xs:attribute>)"
    R"(<xs:attribute name="base" type="xs:anyURI"/>)"
    R"(<xs:attribute name="id" type="xs:ID"/>)"
    R"(<xs:attributeGroup name="specialAttrs"><xs:attribute ref="xml:base"/><xs:attribute ref="xml:lang"/>)"
    R"(<xs:attribute ref="xml:space"/><xs:attribute ref="xml:id"/></xs:attributeGroup>)";

// The four schema-instance attributes are declared as global attributes only, with no elements or
// types.
constexpr std::string_view SchemaInstance =
    R"(<xs:attribute name="type" type="xs:QName"/>)"
    R"(<xs:attribute name="nil" type="xs:boolean"/>)"
    R"(<xs:attribute name="schemaLocation" type="xs:string"/>)"
    R"(<xs:attribute name="noNamespaceSchemaLocation" type="xs:anyURI"/>)";

// The map is built once, by the lambda, on the first call; C++ initializes a function-local static
// only once, even when several threads call at the same time. The keys are views of string
// literals, which live as long as the program, so they never dangle.
const std::unordered_map<std::string_view, std::string>& Schemas() {
  static const std::unordered_map<std::string_view, std::string> Known = [] {
    std::unordered_map<std::string_view, std::string> M;
    M.emplace("http://schemas.xmlsoap.org/soap/encoding/", Soap11Encoding());
    // The SOAP 1.1 envelope is the shared Envelope, Header and Body declarations followed by its
    // own mustUnderstand, actor, encodingStyle and Fault declarations.
    M.emplace("http://schemas.xmlsoap.org/soap/envelope/",
              Schema("http://schemas.xmlsoap.org/soap/envelope/",
                     std::string(EnvelopeHeaderBody) + std::string(Soap11Envelope)));
    // The body begins with an xs:import of the XML namespace, which is itself one of this map's
    // keys further down. The third argument binds the xml prefix and makes local elements
    // qualified; it begins with a space, as Schema requires.
    M.emplace("http://www.w3.org/2003/05/soap-envelope",
              Schema("http://www.w3.org/2003/05/soap-envelope",
                     R"(<xs:import namespace="http://www.w3.org/XML/1998/namespace" )"
                     R"(schemaLocation="http://www.w3.org/2001/xml.xsd"/>)" +
                         std::string(EnvelopeHeaderBody) + std::string(Soap12Envelope),
                     R"( xmlns:xml="http://www.w3.org/XML/1998/namespace" elementFormDefault="qualified")"));
    M.emplace("http://www.w3.org/2003/05/soap-encoding",
              Schema("http://www.w3.org/2003/05/soap-encoding", Soap12Encoding));
    M.emplace("http://www.w3.org/2005/05/xmlmime", Schema("http://www.w3.org/2005/05/xmlmime", XmlMime));
    M.emplace("http://www.w3.org/XML/1998/namespace",
              Schema("http://www.w3.org/XML/1998/namespace", XmlNamespaceBody));
    M.emplace("http://www.w3.org/2001/XMLSchema-instance",
              Schema("http://www.w3.org/2001/XMLSchema-instance", SchemaInstance));
    // The map has seven namespaces in all. emplace keeps the first value if a key repeats, and
    // every key here is distinct.
    return M;
  }();
  return Known;
}

}  // namespace

const std::string& KnownNamespaceSchema(std::string_view ANamespace) {
  // Static so that the returned reference stays valid after the call. An unknown namespace
  // therefore yields an empty string, and callers can test for it with empty().
  static const std::string None;
  const auto It = Schemas().find(ANamespace);
  return It == Schemas().end() ? None : It->second;
}

// Built from the namespace text alone, whether or not the namespace is known. For example, "urn:a"
// gives "(known namespace urn:a)".
std::string KnownNamespaceDocument(std::string_view ANamespace) {
  return "(known namespace " + std::string(ANamespace) + ")";
}

}  // namespace tessel
