// The fixed map from XML Schema built-in types to Pascal types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

struct TSchemaTypeEntry {
  std::string URI;
  std::string SchemaTypeName;
  std::string DelphiTypeName;
  std::string DelphiNillableTypeName;
};

using TSchemaTypeArray = std::vector<TSchemaTypeEntry>;

extern const char* const XmlSchemaNamespace;

// The namespace of XML Schema, or of one of its drafts (1999, 2000/10).
bool IsSchemaNamespace(std::string_view ANamespace);
// The namespace of the SOAP 1.1 or the SOAP 1.2 encoding.
bool IsSoapEncodingNamespace(std::string_view ANamespace);

// The read-only table, in lookup order.
const TSchemaTypeArray& SchemaTypes();

// The Pascal type of the first row whose name equals the local part of
// ATypeName exactly; empty when no row matches.
std::string FindBuiltinType(std::string_view ATypeName, bool ANillable);

}  // namespace tessel
