/*
 * Maps XML Schema built-in type names to Pascal type names through one fixed table, built once on
 * first use. BuildTable turns a static list of rows into entries that all carry the 2001 XML
 * Schema namespace, and SchemaTypes keeps that table for the rest of the program. FindBuiltinType
 * strips any prefix from a type name and finds the first row with that local name, through a map
 * it builds once from the table. MapSchemaType consults the table only for the 2001 namespace and
 * falls back to "string" for everything else. Two predicates recognise the Schema and SOAP
 * encoding namespaces by exact string comparison.
 */
#include "vtBuiltinTypes.h"

#include "WSDLHelper.h"

#include <unordered_map>

namespace tessel {

const char* const XmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

bool IsSchemaNamespace(std::string_view ANamespace) {
  // The comparison is exact, with no trimming or case folding, so a URI with a trailing slash or a
  // blank matches none of the three.
  return ANamespace == XmlSchemaNamespace || ANamespace == "http://www.w3.org/2000/10/XMLSchema" ||
         ANamespace == "http://www.w3.org/1999/XMLSchema";
}

bool IsSoapEncodingNamespace(std::string_view ANamespace) {
  return ANamespace == "http://schemas.xmlsoap.org/soap/encoding/" ||
         ANamespace == "http://www.w3.org/2003/05/soap-encoding";
}

namespace {

// Each row gives a schema type's local name, its plain Pascal type, and the Pascal type used when
// the value may be nil.
TSchemaTypeArray BuildTable() {
  struct Row {
    const char* Name;
    const char* Plain;
    const char* Nillable;
  };
  static const Row Rows[] = {
      {"string", "string", "Nullable<String>"},
      {"token", "string", "Nullable<String>"},
      {"ID", "string", "Nullable<String>"},
      {"anyURI", "string", "Nullable<String>"},
      {"lang", "string", "Nullable<String>"},
      {"language", "string", "Nullable<String>"},
      {"NMTOKEN", "string", "Nullable<String>"},
      {"NMTOKENS", "string", "Nullable<String>"},
      {"ENTITY", "string", "Nullable<String>"},
      {"ENTITIES", "string", "Nullable<String>"},
      {"IDREF", "string", "Nullable<String>"},
      {"IDREFS", "string", "Nullable<String>"},
      {"normalizedString", "string", "Nullable<String>"},
      {"NOTATION", "string", "Nullable<String>"},
      {"Name", "string", "Nullable<String>"},
      {"NCName", "string", "Nullable<String>"},
      {"QName", "string", "Nullable<String>"},
      {"gDay", "string", "Nullable<String>"},
      {"gMonth", "string", "Nullable<String>"},
      {"gMonthDay", "string", "Nullable<String>"},
      {"gYear", "string", "Nullable<String>"},
      {"gYearMonth", "string", "Nullable<String>"},
      {"duration", "string", "Nullable<String>"},
      {"timeInstant", "string", "Nullable<String>"},
      {"timeDuration", "string", "Nullable<String>"},
      {"int", "integer", "Nullable<Integer>"},
      {"unsignedLong", "Int64", "Nullable<Int64>"},
      {"long", "Int64", "Nullable<Int64>"},
      {"negativeInteger", "Int64", "Nullable<Int64>"},
      {"nonNegativeInteger", "Int64", "Nullable<Int64>"},
      {"nonPositiveInteger", "Int64", "Nullable<Int64>"},
      {"positiveInteger", "Int64", "Nullable<Int64>"},
      {"integer", "integer", "Nullable<Integer>"},
      {"byte", "ShortInt", "Nullable<ShortInt>"},
      {"unsignedByte", "Byte", "Nullable<Byte>"},
      {"unsignedShort", "Word", "Nullable<Word>"},
      {"unsignedInt", "Cardinal", "Nullable<Cardinal>"},
      {"decimal", "Extended", "Nullable<Extended>"},
      {"double", "Double", "Nullable<Double>"},
      {"float", "Single", "Nullable<Single>"},
      {"boolean", "Boolean", "Nullable<Boolean>"},
      {"dateTime", "TDateTime", "Nullable<DateTime>"},
      {"time", "TTime", "Nullable<Time>"},
      {"date", "TDate", "Nullable<Date>"},
      {"base64Binary", "string", "Nullable<String>"},
      {"base64", "string", "Nullable<String>"},
      {"hexBinary", "string", "Nullable<String>"},
  };
  TSchemaTypeArray Table;
  Table.reserve(std::size(Rows));
  // Every entry gets XmlSchemaNamespace as its URI, whichever row it comes from, so the table
  // never holds any other namespace.
  for (const Row& R : Rows) Table.push_back({XmlSchemaNamespace, R.Name, R.Plain, R.Nillable});
  return Table;
}

}  // namespace

const TSchemaTypeArray& SchemaTypes() {
  // A function-local static is built on the first call and never changed afterwards. The map in
  // FindBuiltinType keeps string_views and pointers into it, which stay valid for that reason.
  static const TSchemaTypeArray Table = BuildTable();
  return Table;
}

std::string FindBuiltinType(std::string_view ATypeName, bool ANillable) {
  std::string_view Local = ATypeName;
  const auto Colon = ATypeName.find(':');
  // Only the first colon counts: "xs:int" becomes "int", and "a:b:int" becomes "b:int", which
  // matches no row. A colon at position 0 (":int") keeps the whole text, which also finds nothing.
  if (Colon != std::string_view::npos && Colon >= 1) Local = ATypeName.substr(Colon + 1);
  // The first row of each name, by name.
  static const std::unordered_map<std::string_view, const TSchemaTypeEntry*> ByName = [] {
    std::unordered_map<std::string_view, const TSchemaTypeEntry*> M;
    // emplace keeps the entry already stored when a name repeats, so the first row of each name
    // wins. The keys view the table's own strings.
    for (const TSchemaTypeEntry& E : SchemaTypes()) M.emplace(E.SchemaTypeName, &E);
    return M;
  }();
  const auto It = ByName.find(Local);
  // An unknown local name gives an empty string, which MapSchemaType treats as not found.
  if (It == ByName.end()) return {};
  return ANillable ? It->second->DelphiNillableTypeName : It->second->DelphiTypeName;
}

std::string TWSDLHelper::MapSchemaType(std::string_view ANamespace, std::string_view ATypeName,
                                       bool ANillable) {
  // Only the 2001 namespace is looked up; the 1999 and 2000/10 drafts that IsSchemaNamespace
  // accepts fall through to "string". For example, "xs:int" in the 2001 namespace gives "integer",
  // or "Nullable<Integer>" when nillable, while the same name in a draft namespace gives "string".
  if (ANamespace == XmlSchemaNamespace) {
    std::string T = FindBuiltinType(ATypeName, ANillable);
    if (!T.empty()) return T;
  }
  return "string";
}

}  // namespace tessel
