// One combined document: the root description with every imported schema
// appended to its first types element.
#include "WSDLHelper.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tessel {

namespace {

constexpr std::string_view Wsdl20Namespace = "http://www.w3.org/ns/wsdl";

}  // namespace

// The combined document is the root description itself, not a copy of it:
// imported schemas are not copied below its types element either, but listed
// after its own schemas in FCombination.Schemas, and read where they were loaded.
bool TWSDLHelper::Combine() {
  FCombineXML.reset();
  FTypes = pugi::xml_node();
  FCombination.Schemas.clear();
  FCombination.Summary = {};
  FCombination.ImportsReleased = false;
  FCombination.InsertionPoints.reset();
  if (FUriList.empty()) throw ENotADescription(DisplayUri() + ": Can not find \"definitions\" tag.");
  FCombineXML = FUriList.front()->XmlDoc;
  if (FDebugMode) SaveDebugSnapshot(*FCombineXML, "tessel_c");
  const pugi::xml_node Root = FCombineXML->document_element();
  if (LocalName(Root.name()) != "definitions") {
    const std::string Document = PositionOf(Root).Document;
    if (LookupNamespaceUri(Root, ExtractPrefix(Root.name())) == Wsdl20Namespace) {
      throw Exception(Document + ": WSDL 2.0 descriptions are not supported (found the WSDL 2.0 namespace)");
    }
    throw ENotADescription(Document + ": Can not find \"definitions\" tag.");
  }
  for (pugi::xml_node C = Root.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == "types") {
      FTypes = C;
      break;
    }
  }
  for (pugi::xml_node C = FTypes.first_child(); C; C = C.next_sibling()) FCombination.Schemas.push_back(C);
  ProcessImports(FUriList.front().get());
  for (std::size_t I = 1; I < FUriList.size(); ++I) {
    TURIInfo* Info = FUriList[I].get();
    if (FLoad.WsdlImportLocations.contains(Info->URI)) {
      MergeImportedDescription(Info);
    }
  }
  return true;
}

void TWSDLHelper::ProcessImports(TURIInfo* AInfo) {
  if (AInfo->ImportsProcessed) return;
  AInfo->ImportsProcessed = true;
  for (pugi::xml_node Import : AInfo->ImportNodes) {
    TURIInfo* Target = GetURI(ImportedDocument(AInfo->URI, Import));
    if (!Target) continue;
    ProcessImports(Target);
    if (!Target->DocImported && FTypes) {
      AppendDocumentSchemas(*Target);
      Target->DocImported = true;
    }
  }
  AInfo->ImportNodes.clear();
}

namespace {

// The prefixes that names and attributes below ANode use, and whether an
// unprefixed element name (the default namespace) is among them.
std::set<std::string> UsedPrefixes(pugi::xml_node ANode) {
  std::set<std::string> Used;
  auto Add = [&](std::string_view AQName, bool AElement) {
    const auto Colon = AQName.find(':');
    if (Colon == std::string_view::npos) {
      if (AElement) Used.insert("");
    } else if (Colon > 0) {
      Used.insert(std::string(AQName.substr(0, Colon)));
    }
  };
  ForEachNodeFrom(ANode, [&](pugi::xml_node N) {
    if (N.type() != pugi::node_element) return;
    Add(N.name(), true);
    for (pugi::xml_attribute A = N.first_attribute(); A; A = A.next_attribute()) {
      const std::string_view Name = A.name();
      if (Name == "xmlns" || Name.starts_with("xmlns:")) continue;
      if (Name.find(':') != std::string_view::npos) Add(Name, false);
      // Values that are qualified names: any text before a colon may be a prefix.
      const std::string_view Value = A.value();
      if (Value.find(':') != std::string_view::npos) Add(Value, false);
    }
  });
  return Used;
}

// Declares on ACopy the prefixes it uses that were declared above ASource in
// its own document and that mean something else (or nothing) where ACopy stands.
void CarryNamespaces(pugi::xml_node ASource, pugi::xml_node ACopy) {
  for (const std::string& Prefix : UsedPrefixes(ASource)) {
    const std::string Name = Prefix.empty() ? std::string("xmlns") : "xmlns:" + Prefix;
    if (ASource.attribute(Name.c_str()) || Prefix == "xml") continue;
    const std::string Uri = LookupNamespaceUri(ASource, Prefix);
    if (Uri.empty() && Prefix.empty()) continue;
    if (Uri.empty()) continue;  // not a prefix in that document
    if (LookupNamespaceUri(ACopy.parent(), Prefix) == Uri) continue;
    ACopy.append_attribute(Name.c_str()).set_value(Uri.c_str());
  }
}

// The order of a description's top-level elements.
constexpr std::string_view DescriptionOrder[] = {"documentation", "import", "types", "message",
                                                 "portType",      "binding", "service"};

int OrderOf(std::string_view AKind) {
  for (int I = 0; I < static_cast<int>(std::size(DescriptionOrder)); ++I) {
    if (DescriptionOrder[I] == AKind) return I;
  }
  return -1;
}

}  // namespace

// Where a new top-level element of the description goes: after the last one
// of its kind, else after the last one of a kind that comes before it. The
// last element of each kind is kept, in document order, so that no insertion
// looks at every child of the root.
struct TWSDLHelper::TInsertionPoints {
  explicit TInsertionPoints(pugi::xml_node ARoot) {
    for (pugi::xml_node C = ARoot.first_child(); C; C = C.next_sibling()) {
      if (C.type() != pugi::node_element) continue;
      const int Order = OrderOf(LocalName(C.name()));
      if (Order < 0) continue;
      std::erase_if(Last, [&](const auto& E) { return E.first == Order; });
      Last.emplace_back(Order, C);
    }
  }

  // The element after which one of kind AKind belongs; empty when there is none.
  pugi::xml_node After(std::string_view AKind) const {
    const int Order = OrderOf(AKind);
    for (const auto& [O, N] : Last) {
      if (O == Order) return N;
    }
    for (auto It = Last.rbegin(); It != Last.rend(); ++It) {
      if (It->first < Order) return It->second;
    }
    return {};
  }

  // ANode, of kind AKind, now stands right after AAfter (what After gave), or
  // first or last among the root's children when AAfter is empty.
  void Inserted(std::string_view AKind, pugi::xml_node ANode, pugi::xml_node AAfter, bool AFirst) {
    const int Order = OrderOf(AKind);
    if (Order < 0) return;
    std::erase_if(Last, [&](const auto& E) { return E.first == Order && E.second != AAfter; });
    auto It = std::find_if(Last.begin(), Last.end(), [&](const auto& E) { return E.second == AAfter; });
    if (!AAfter) {
      It = AFirst ? Last.begin() : Last.end();
    } else if (It->first == Order) {
      It->second = ANode;
      return;
    } else {
      ++It;
    }
    Last.emplace(It, Order, ANode);
  }

  std::vector<std::pair<int, pugi::xml_node>> Last;
};

TWSDLHelper::TInsertionPoints& TWSDLHelper::InsertionPoints() {
  if (!FCombination.InsertionPoints) {
    FCombination.InsertionPoints = std::make_shared<TInsertionPoints>(FCombineXML->document_element());
  }
  return *FCombination.InsertionPoints;
}

void TWSDLHelper::AppendCombinedSchema(pugi::xml_node ASchema) {
  if (ASchema) FCombination.Schemas.push_back(ASchema);
  FCombination.Summary = {};
}

// The document's element, and after it the copies of a schema without a
// namespace made for other namespaces that include it, which stand beside it.
void TWSDLHelper::AppendDocumentSchemas(const TURIInfo& AInfo) {
  for (pugi::xml_node S = AInfo.XmlDoc->document_element(); S; S = S.next_sibling()) {
    if (S.type() == pugi::node_element) AppendCombinedSchema(S);
  }
}

const TWSDLHelper::TCombinedSummary& TWSDLHelper::CombinedSummary() const {
  if (FCombination.Summary.Valid) return FCombination.Summary;
  TCombinedSummary S;
  for (const pugi::xml_node C : CombinedSchemas()) {
    ++(std::string_view(C.attribute("elementFormDefault").value()) == "qualified" ? S.Qualified
                                                                                  : S.Unqualified);
    if (!S.HasSchema && C.type() == pugi::node_element && LocalName(C.name()) == "schema") {
      S.HasSchema = true;
      S.FirstNamespace = C.attribute("targetNamespace").value();
    }
  }
  S.Valid = true;
  FCombination.Summary = std::move(S);
  return FCombination.Summary;
}

void TWSDLHelper::ReleaseDocument(TURIInfo& AInfo) {
  if (!AInfo.XmlDoc || AInfo.XmlDoc == FCombineXML) return;
  ForgetSource(*AInfo.XmlDoc);
  FMemory.Give(std::exchange(AInfo.Counted, 0));
  AInfo.ImportNodes.clear();
  AInfo.ImportSchema.clear();
  AInfo.SchemaNodes.clear();
  AInfo.XmlDoc.reset();
}

void TWSDLHelper::ReleaseDeclaration(pugi::xml_node ADeclaration) {
  std::uint64_t Bytes = 0;
  ForEachNodeFrom(ADeclaration, [&](pugi::xml_node N) {
    Bytes += NodeBytes;
    for (pugi::xml_attribute A = N.first_attribute(); A; A = A.next_attribute()) {
      Bytes += AttributeBytes;
    }
  });
  ADeclaration.parent().remove_child(ADeclaration);
  FMemory.Give(Bytes);
}

void TWSDLHelper::ReleaseDocumentOf(pugi::xml_node ANode) {
  for (const auto& Info : FUriList) {
    if (Info->XmlDoc && Info->XmlDoc->root() == ANode.root()) return ReleaseDocument(*Info);
  }
}

void TWSDLHelper::ReleaseImportedDocuments() {
  if (FCombination.ImportsReleased) return;
  CombinedSummary();
  // The list goes with the documents (what the unit reads of it is kept).
  FCombination.Schemas.clear();
  for (const auto& Info : FUriList) ReleaseDocument(*Info);
  FCombination.ImportsReleased = true;
}

const std::vector<pugi::xml_node>& TWSDLHelper::CombinedSchemas() const {
  // A types element given without Combine (as tests do) stands for itself.
  if (FCombination.Schemas.empty() && !FCombination.ImportsReleased) {
    for (pugi::xml_node C = FTypes.first_child(); C; C = C.next_sibling()) FCombination.Schemas.push_back(C);
  }
  return FCombination.Schemas;
}

std::unique_ptr<pugi::xml_document> TWSDLHelper::CombinedCopy() const {
  auto Copy = std::make_unique<pugi::xml_document>();
  if (!FCombineXML) return Copy;
  Copy->reset(*FCombineXML);
  if (!FTypes) return Copy;
  // The same types element in the copy, by its place among the root's children.
  pugi::xml_node Types = Copy->document_element().first_child();
  for (pugi::xml_node C = FCombineXML->document_element().first_child(); C && C != FTypes;
       C = C.next_sibling()) {
    Types = Types.next_sibling();
  }
  while (Types.first_child()) Types.remove_child(Types.first_child());
  for (const pugi::xml_node S : CombinedSchemas()) Types.append_copy(S);
  return Copy;
}

pugi::xml_node TWSDLHelper::EnsureTypes() {
  if (FTypes) return FTypes;
  pugi::xml_node Root = FCombineXML->document_element();
  const std::string_view RootName = Root.name();
  const auto Colon = RootName.find(':');
  const std::string Name =
      Colon == std::string_view::npos ? "types" : std::string(RootName.substr(0, Colon)) + ":types";
  const pugi::xml_node After = InsertionPoints().After("types");
  FTypes = After ? Root.insert_child_after(Name.c_str(), After)
                 : Root.prepend_child(Name.c_str());
  InsertionPoints().Inserted("types", FTypes, After, true);
  return FTypes;
}

void TWSDLHelper::MergeImportedDescription(TURIInfo* AInfo) {
  const pugi::xml_node Source = AInfo->XmlDoc->document_element();
  const std::string_view Kind = LocalName(Source.name());
  if (Kind == "schema") {
    if (!AInfo->DocImported) {
      EnsureTypes();
      AppendDocumentSchemas(*AInfo);
      AInfo->DocImported = true;
    }
    ProcessImports(AInfo);
    return;
  }
  if (Kind != "definitions") {
    Warn(Source, "document imported as a service description is neither definitions nor schema; "
                 "nothing of it is in the unit");
    return;
  }
  pugi::xml_node Root = FCombineXML->document_element();
  for (pugi::xml_node C = Source.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element) continue;
    const std::string_view CKind = LocalName(C.name());
    if (CKind == "types") {
      for (pugi::xml_node S = C.first_child(); S; S = S.next_sibling()) {
        if (S.type() != pugi::node_element || LocalName(S.name()) != "schema") continue;
        pugi::xml_node Types = EnsureTypes();
        const pugi::xml_node Copy = Types.append_copy(S);
        CarryNamespaces(S, Copy);
        RecordCopy(Copy, S);
        AppendCombinedSchema(Copy);
      }
    } else if (CKind == "message" || CKind == "portType" || CKind == "binding" ||
               CKind == "service") {
      const pugi::xml_node After = InsertionPoints().After(CKind);
      const pugi::xml_node Copy = After ? Root.insert_copy_after(C, After) : Root.append_copy(C);
      InsertionPoints().Inserted(CKind, Copy, After, false);
      CarryNamespaces(C, Copy);
      RecordCopy(Copy, C);
    }
  }
  AInfo->DocImported = true;
  ProcessImports(AInfo);
}

}  // namespace tessel
