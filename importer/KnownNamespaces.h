// Namespaces whose schemas the engine knows: the SOAP envelopes and
// encodings, xmlmime, the XML namespace and XMLSchema-instance. An import of
// one of them is satisfied from here, never fetched.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

// The schema document of ANamespace as the engine knows it: the
// declarations the published one makes, as a unit declares them (what it
// would only warn about, such as wildcards, left out). Empty for a
// namespace the engine does not know.
const std::string& KnownNamespaceSchema(std::string_view ANamespace);

// The name a known namespace's schema goes by among the import's documents.
std::string KnownNamespaceDocument(std::string_view ANamespace);

}  // namespace tessel
