// Reading the service description and every schema document it reaches.
#include "WSDLHelper.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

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
  FDeadline = FRetrieval.TimeoutSeconds > 0
                  ? std::chrono::steady_clock::now() +
                        std::chrono::seconds(std::min(FRetrieval.TimeoutSeconds, MaxTimeoutSeconds))
                  : std::chrono::steady_clock::time_point::max();
  LoadURI(pugi::xml_node(), FWsdlUri, FWsdlUri);
  return true;
}

bool TWSDLHelper::LoadURI(pugi::xml_node AImportNode, std::string FromUri, std::string AUri) {
  const bool IsRoot = FUriList.empty();
  const std::string Written = IsRoot ? ResolveRootLocation(AUri) : WrittenLocation(FromUri, AUri);
  const std::string Location = DocumentIdentity(Written);
  if (IsUriExists(Location)) return false;
  const std::string DocName = RedactLocation(Written);
  // Failures of an imported document say who imported it, and where.
  auto ImportedBy = [&] { return " (imported by " + PositionText(AImportNode) + ")"; };
  if (!IsRoot && IsUrl(FromUri) && !IsUrl(Location)) {
    throw Exception(DocName + ": a document fetched over HTTP may refer only to http and https "
                              "locations" + ImportedBy());
  }
  if (FUriList.size() >= MaxDocumentsPerImport) {
    throw Exception(DocName + ": the import reaches more than " +
                    std::to_string(MaxDocumentsPerImport) + " documents");
  }

  std::string FinalUri;
  TDocumentBytes Bytes;
  try {
    Bytes = ReadDocument(Location, DocName, &FinalUri);
  } catch (const ECancelled&) {
    throw;
  } catch (const Exception& E) {
    if (IsRoot) throw;
    throw Exception(E.what() + ImportedBy());
  }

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

  TURIInfo* Record = Info.get();
  FUriList.push_back(std::move(Info));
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
    if (!GetURI(Target) &&
        std::find(FWsdlImportLocations.begin(), FWsdlImportLocations.end(), Target) ==
            FWsdlImportLocations.end()) {
      FWsdlImportLocations.push_back(Target);
    }
    LoadURI(C, AUri->URI, Location.value());
  }
}

TDocumentBytes TWSDLHelper::ReadDocument(const std::string& ALocation, const std::string& Shown,
                                         std::string* AFinalUri) {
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
    TRetrievalSettings Settings = FRetrieval;
    Settings.Deadline = FDeadline;
    DownloadUri(Own.Url, Bytes.Text, User, Password, Settings, AFinalUri, Shown);
  } else {
    Bytes = ReadFileBuffer(ALocation, FRetrieval.MaxResponseBytes, [&](std::uint64_t ASize) {
      if (OnDocumentSize) OnDocumentSize(ASize);
    });
  }
  FTotalBytes += Bytes.View().size();
  if (FTotalBytes > MaxTotalBytesPerImport) {
    throw Exception(Shown + ": the import reads more than " +
                    std::to_string(MaxTotalBytesPerImport) + " bytes in all");
  }
  if (OnDocumentLoaded) {
    const std::chrono::duration<double, std::milli> Took = std::chrono::steady_clock::now() - Start;
    const std::string& Final = AFinalUri && !AFinalUri->empty() ? *AFinalUri : ALocation;
    OnDocumentLoaded({Shown, Bytes.View().size(), Took.count(), ALocation, Final, Bytes.View()});
  }
  return Bytes;
}

TURIInfo* TWSDLHelper::GetURI(std::string_view AUri) const {
  for (const auto& Info : FUriList) {
    if (Info->URI == AUri) return Info.get();
  }
  return nullptr;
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
  ForEachSchema(AUri->XmlDoc->document_element(),
                [&](pugi::xml_node S) { ResolveElementRefsBelow(S, S); });
}

// Walks every descendant of ANode in document order without recursion, so a
// deeply nested document cannot exhaust the stack.
void TWSDLHelper::ResolveElementRefsBelow(pugi::xml_node ANode, pugi::xml_node ASchema) {
  // The schema's elements as FindChildNode (ASchema, "element", "name", V)
  // finds them, indexed again after a resolved reference named one of them.
  std::unordered_map<std::string, pugi::xml_node> Elements;
  bool Indexed = false;
  auto FindElement = [&](std::string_view AName) {
    if (!Indexed) {
      Elements.clear();
      for (pugi::xml_node C = ASchema.first_child(); C; C = C.next_sibling()) {
        if (LocalName(C.name()) != "element") continue;
        for (pugi::xml_attribute A = C.first_attribute(); A; A = A.next_attribute()) {
          if (SameText(LocalName(A.name()), "name")) Elements.emplace(SameTextKey(A.value()), C);
        }
      }
      Indexed = true;
    }
    const auto It = Elements.find(SameTextKey(AName));
    return It == Elements.end() ? pugi::xml_node() : It->second;
  };
  pugi::xml_node N = ANode.first_child();
  while (N) {
    if (N.first_child()) {
      N = N.first_child();
      continue;
    }
    if (pugi::xml_attribute Ref = N.attribute("ref")) {
      const std::string Local = ExtractLocalName(Ref.value());
      if (pugi::xml_node Target = FindElement(Local)) {
        const pugi::xml_attribute Before = N.last_attribute();
        for (pugi::xml_attribute A = Target.first_attribute(); A; A = A.next_attribute()) {
          if (!N.attribute(A.name())) N.append_attribute(A.name()).set_value(A.value());
        }
        if (N.parent() == ASchema && LocalName(N.name()) == "element") {
          for (pugi::xml_attribute A = Before ? Before.next_attribute() : N.first_attribute(); A;
               A = A.next_attribute()) {
            if (SameText(LocalName(A.name()), "name")) Indexed = false;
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
  return DocumentIdentity(WrittenLocation(AFromUri, AUri));
}

std::string TWSDLHelper::WrittenLocation(const std::string& AFromUri, const std::string& AUri) const {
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
