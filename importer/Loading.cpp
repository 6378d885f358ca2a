// Reading the service description and every schema document it reaches.
#include "WSDLHelper.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace tessel {

namespace {

// The schema elements a document holds: the schema children of every types
// child of a definitions root, or a schema root itself.
template <typename Visit>
void ForEachSchema(pugi::xml_node ARoot, Visit AVisit) {
  const std::string_view RootName = LocalName(ARoot.name());
  if (RootName == "definitions") {
    for (pugi::xml_node T = ARoot.first_child(); T; T = T.next_sibling()) {
      if (T.type() != pugi::node_element || LocalName(T.name()) != "types") continue;
      for (pugi::xml_node S = T.first_child(); S; S = S.next_sibling()) {
        if (S.type() == pugi::node_element && LocalName(S.name()) == "schema") AVisit(S);
      }
    }
  } else if (RootName == "schema") {
    AVisit(ARoot);
  }
}

// The deepest element nesting of the document, counted without recursion.
std::size_t ElementDepth(const pugi::xml_document& ADoc) {
  std::size_t Depth = 0, Deepest = 0;
  pugi::xml_node N = ADoc.first_child();
  while (N) {
    if (N.type() == pugi::node_element) Deepest = std::max(Deepest, Depth + 1);
    if (N.first_child()) {
      N = N.first_child();
      ++Depth;
      continue;
    }
    while (N && !N.next_sibling()) {
      N = N.parent();
      --Depth;
    }
    if (N) N = N.next_sibling();
  }
  return Deepest;
}

// A bare schema becomes <definitions><types>schema</types></definitions> in
// its own document: the schema is moved, not copied, and keeps its place in
// the text; nothing else stays at the top.
void WrapBareSchema(pugi::xml_document& ADoc) {
  const pugi::xml_node Root = ADoc.document_element();
  pugi::xml_node Types = ADoc.append_child("definitions").append_child("types");
  if (Root) Types.append_move(Root);
  while (ADoc.first_child() != Types.parent()) ADoc.remove_child(ADoc.first_child());
}

}  // namespace

TWSDLHelper::TWSDLHelper() = default;

TWSDLHelper::~TWSDLHelper() {
  while (!FUriList.empty()) FUriList.pop_back();
}

bool TWSDLHelper::LoadWSDL(std::string AUri) {
  const TFileType Type = SameText(LocationExtension(AUri), ".xsd") ? ftXSD : ftWSDL;
  return LoadRoot(std::move(AUri), Type);
}

bool TWSDLHelper::LoadXSD(std::string AUri) { return LoadRoot(std::move(AUri), ftXSD); }

bool TWSDLHelper::LoadRoot(std::string AUri, TFileType AFileType) {
  FWsdlUri = std::move(AUri);
  FFileType = AFileType;
  FBaseLocation = BaseLocation(FWsdlUri);
  FCredentialOrigin = UrlOrigin(ResolveRootLocation(FWsdlUri));
  LoadURI(pugi::xml_node(), FWsdlUri, FWsdlUri);
  return true;
}

bool TWSDLHelper::LoadURI(pugi::xml_node AImportNode, std::string FromUri, std::string AUri) {
  (void)AImportNode;
  const std::string Location =
      FUriList.empty() ? ResolveRootLocation(AUri) : ResolveUri(FromUri, AUri);
  if (IsUriExists(Location)) return false;
  if (FUriList.size() >= MaxDocumentsPerImport) {
    throw Exception(RedactLocation(Location) + ": the import reaches more than " +
                    std::to_string(MaxDocumentsPerImport) + " documents");
  }

  std::string FinalUri;
  TDocumentBytes Bytes = ReadDocument(Location, &FinalUri);
  const std::string DocName = RedactLocation(Location);
  FMemory.BuildFor(PrintableText(DocName));
  const std::uint64_t Parsed =
      ParsedDocumentSize(Bytes.View()) + sizeof(std::uint32_t) * Bytes.LineStarts.size();
  FMemory.Take(Parsed);

  auto Info = std::make_unique<TURIInfo>();
  Info->URI = Location;
  Info->FinalURI = FinalUri.empty() ? Location : FinalUri;
  Info->XmlDoc = std::make_shared<pugi::xml_document>();
  // Where the lines start, from the bytes as read (parsing in place changes them).
  RecordSource(*Info->XmlDoc, Bytes, DocName);
  ParseXmlBuffer(*Info->XmlDoc, std::move(Bytes), DocName,
                 [&] { return ReadFileBytes(Location, FRetrieval.MaxResponseBytes); });
  if (ElementDepth(*Info->XmlDoc) > MaxElementDepth) {
    throw Exception(DocName + ": elements are nested deeper than " +
                    std::to_string(MaxElementDepth) + " levels");
  }
  if (FFileType == ftXSD && FUriList.empty()) WrapBareSchema(*Info->XmlDoc);

  FDocumentMemory[Info->XmlDoc->internal_object()] = Parsed;
  TURIInfo* Record = Info.get();
  FUriList.push_back(std::move(Info));
  FUriIndex.emplace(Record->URI, Record);
  CheckSchemas(Record);
  LoadWsdlImports(Record);
  ResolveElementRefs(Record);
  return true;
}

// A definitions-level import brings in another description (or a schema):
// loaded like a schema import, merged by Combine.
void TWSDLHelper::LoadWsdlImports(TURIInfo* AUri) {
  const pugi::xml_node Root = AUri->XmlDoc->document_element();
  if (LocalName(Root.name()) != "definitions") return;
  for (pugi::xml_node C = Root.first_child(); C; C = C.next_sibling()) {
    if (C.type() != pugi::node_element || LocalName(C.name()) != "import") continue;
    const pugi::xml_attribute Location = C.attribute("location");
    if (!Location) {
      Warn(C, std::string(C.name()) + " of '" + C.attribute("namespace").value() +
                  "' without a location skipped; nothing is read for it");
      continue;
    }
    const std::string Target = ResolveUri(AUri->URI, Location.value());
    if (!GetURI(Target)) FWsdlImportLocations.insert(Target);
    LoadURI(C, AUri->URI, Location.value());
  }
}

TDocumentBytes TWSDLHelper::ReadDocument(const std::string& ALocation, std::string* AFinalUri) {
  const std::string Shown = PrintableText(RedactLocation(ALocation));
  if (OnDocumentLoading) OnDocumentLoading(Shown);
  const auto Start = std::chrono::steady_clock::now();
  TDocumentBytes Bytes;
  if (IsUrl(ALocation)) {
    const TUrlCredentials Own = SplitUrlCredentials(ALocation);
    std::string User = Own.User, Password = Own.Password;
    if (!Own.HasUserInfo && UrlOrigin(ALocation) == FCredentialOrigin) {
      if (!FUsername.empty()) {
        User = FUsername;
        Password = FPassword;
      } else {
        const TUrlCredentials Root = SplitUrlCredentials(FWsdlUri);
        User = Root.User;
        Password = Root.Password;
      }
    }
    DownloadUri(Own.Url, Bytes.Text, User, Password, FRetrieval, AFinalUri);
  } else {
    Bytes = ReadFileBuffer(ALocation, FRetrieval.MaxResponseBytes, [&](std::uint64_t ASize) {
      if (OnDocumentSize) OnDocumentSize(ASize);
    });
  }
  FTotalBytes += Bytes.View().size();
  FMemory.Read(Bytes.View().size());
  if (FTotalBytes > MaxTotalBytesPerImport) {
    throw Exception(Shown + ": the import reads more than " +
                    std::to_string(MaxTotalBytesPerImport) + " bytes in all");
  }
  if (OnDocumentLoaded) {
    const std::chrono::duration<double, std::milli> Took = std::chrono::steady_clock::now() - Start;
    OnDocumentLoaded({Shown, Bytes.View().size(), Took.count()});
  }
  return Bytes;
}

TURIInfo* TWSDLHelper::GetURI(std::string_view AUri) const {
  const auto It = FUriIndex.find(AUri);
  return It == FUriIndex.end() ? nullptr : It->second;
}

bool TWSDLHelper::IsUriExists(std::string_view AUri) const { return GetURI(AUri) != nullptr; }

bool TWSDLHelper::CheckSchemas(TURIInfo* AUri) {
  ForEachSchema(AUri->XmlDoc->document_element(), [&](pugi::xml_node S) {
    AUri->SchemaNodes.push_back(S);
    for (pugi::xml_node C = S.first_child(); C; C = C.next_sibling()) {
      if (C.type() != pugi::node_element) continue;
      const std::string_view Name = LocalName(C.name());
      if (Name != "import" && Name != "include") continue;
      AUri->ImportNodes.push_back(C);
      AUri->ImportSchema.push_back(S);
      if (pugi::xml_attribute Loc = C.attribute("schemaLocation")) {
        LoadURI(C, AUri->URI, Loc.value());
      }
    }
  });
  return true;
}

void TWSDLHelper::ResolveElementRefs(TURIInfo* AUri) {
  FMemory.BuildFor(PrintableText(RedactLocation(AUri->URI)));
  ForEachSchema(AUri->XmlDoc->document_element(),
                [&](pugi::xml_node S) { ResolveElementRefsBelow(S, S); });
}

namespace {

// The global elements of one schema as FindChildNode (schema, "element",
// "name", V) finds them: the first element child, in document order, one of
// whose "name" attributes (any prefix, any letter case) has V's text (letter
// case ignored). A reference resolved at the top level gives its element
// names, which the index takes in without being built again.
class TSchemaElements {
 public:
  explicit TSchemaElements(pugi::xml_node ASchema) {
    std::size_t Position = 0;
    for (pugi::xml_node C = ASchema.first_child(); C; C = C.next_sibling(), ++Position) {
      if (LocalName(C.name()) != "element") continue;
      FPositions.emplace(C.internal_object(), Position);
      for (pugi::xml_attribute A = C.first_attribute(); A; A = A.next_attribute()) Add(C, A);
    }
  }

  pugi::xml_node Find(std::string_view AName) const {
    const auto It = FByName.find(SameTextKey(AName));
    return It == FByName.end() ? pugi::xml_node() : It->second;
  }

  // AElement, an element child of the schema, carries the new attribute A.
  void Add(pugi::xml_node AElement, pugi::xml_attribute A) {
    if (!SameText(LocalName(A.name()), "name")) return;
    const auto [It, New] = FByName.emplace(SameTextKey(A.value()), AElement);
    if (!New && Position(AElement) < Position(It->second)) It->second = AElement;
  }

 private:
  std::size_t Position(pugi::xml_node AElement) const {
    return FPositions.at(AElement.internal_object());
  }
  std::unordered_map<std::string, pugi::xml_node> FByName;
  std::unordered_map<const void*, std::size_t> FPositions;
};

// Gives ANode every attribute of ATarget, in order, whose name it does not
// carry yet (counting those it has just been given).
void CopyMissingAttributes(pugi::xml_node ATarget, pugi::xml_node ANode, TMemoryBudget& AMemory) {
  const auto Copy = [&](pugi::xml_attribute A) {
    AMemory.Take(AttributeBytes + TextBytes(std::strlen(A.name())) + TextBytes(std::strlen(A.value())));
    ANode.append_attribute(A.name()).set_value(A.value());
  };
  std::size_t Own = 0, Theirs = 0;
  for (pugi::xml_attribute A = ANode.first_attribute(); A; A = A.next_attribute()) ++Own;
  for (pugi::xml_attribute A = ATarget.first_attribute(); A; A = A.next_attribute()) ++Theirs;
  if (Own * Theirs <= 256) {
    for (pugi::xml_attribute A = ATarget.first_attribute(); A; A = A.next_attribute()) {
      if (!ANode.attribute(A.name())) Copy(A);
    }
    return;
  }
  std::unordered_set<std::string_view> Names;
  for (pugi::xml_attribute A = ANode.first_attribute(); A; A = A.next_attribute()) {
    Names.insert(A.name());
  }
  for (pugi::xml_attribute A = ATarget.first_attribute(); A; A = A.next_attribute()) {
    if (Names.insert(A.name()).second) Copy(A);
  }
}

}  // namespace

// Walks every descendant of ANode in document order without recursion, so a
// deeply nested document cannot exhaust the stack.
void TWSDLHelper::ResolveElementRefsBelow(pugi::xml_node ANode, pugi::xml_node ASchema) {
  std::optional<TSchemaElements> Elements;
  pugi::xml_node N = ANode.first_child();
  while (N) {
    if (N.first_child()) {
      N = N.first_child();
      continue;
    }
    if (pugi::xml_attribute Ref = N.attribute("ref")) {
      if (!Elements) Elements.emplace(ASchema);
      const std::string Local = ExtractLocalName(Ref.value());
      if (pugi::xml_node Target = Elements->Find(Local)) {
        const pugi::xml_attribute Before = N.last_attribute();
        CopyMissingAttributes(Target, N, FMemory);
        if (N.parent() == ASchema && LocalName(N.name()) == "element") {
          for (pugi::xml_attribute A = Before ? Before.next_attribute() : N.first_attribute(); A;
               A = A.next_attribute()) {
            Elements->Add(N, A);
          }
        }
        N.remove_attribute(Ref);
      }
    }
    while (N && !N.next_sibling() && N != ANode) N = N.parent();
    if (!N || N == ANode) break;
    N = N.next_sibling();
  }
}

std::string TWSDLHelper::ResolveUri(const std::string& AFromUri, const std::string& AUri) const {
  const TURIInfo* From = GetURI(AFromUri);
  return ResolveReference(From ? From->FinalURI : AFromUri, AUri);
}

std::string TWSDLHelper::GetUnitFileName(std::string AURL) const {
  const std::string S = AURL.empty() ? FWsdlUri : AURL;
  std::string Name;
  if (IsUrl(S)) {
    Name = ExtractUrlName(S);
  } else {
    const auto Sep = S.find_last_of("/\\:");
    Name = Sep == std::string::npos ? S : S.substr(Sep + 1);
    if (const auto Dot = Name.rfind('.'); Dot != std::string::npos) Name.erase(Dot);
  }
  std::erase(Name, '.');
  // The unit's own name (and so its file name) must be an identifier; the
  // names made for namespace prefixes stay as they are.
  if (AURL.empty()) return ValidIdentifier(Name);
  return Name;
}

}  // namespace tessel
