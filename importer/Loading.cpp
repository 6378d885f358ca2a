// Reading the service description and every schema document it reaches.
#include "WSDLHelper.h"

#include "FirstNodes.h"
#include "KnownNamespaces.h"
#include "PrintableText.h"
#include "SchemaIndex.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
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

// A bare schema becomes <definitions><types>schema</types></definitions> in
// its own document: the schema is moved, not copied, and keeps its place in
// the text; nothing else stays at the top.
void WrapBareSchema(pugi::xml_document& ADoc) {
  const pugi::xml_node Root = ADoc.document_element();
  pugi::xml_node Types = ADoc.append_child("definitions").append_child("types");
  if (Root) Types.append_move(Root);
  while (ADoc.first_child() != Types.parent()) ADoc.remove_child(ADoc.first_child());
}

// The first entity reference ("&name;") left in a value: one the document
// declares itself, which the parser does not expand. Empty when there is none.
std::string_view EntityReferenceIn(std::string_view AValue) {
  for (auto Amp = AValue.find('&'); Amp != std::string_view::npos; Amp = AValue.find('&', Amp + 1)) {
    const auto End = AValue.find_first_of("&; \t\r\n", Amp + 1);
    if (End != std::string_view::npos && AValue[End] == ';' && End > Amp + 1) {
      return AValue.substr(Amp, End - Amp + 1);
    }
  }
  return {};
}

// An include or a redefine: the other document declares into the schema's namespace.
bool IsIncluding(pugi::xml_node C) {
  const std::string_view Kind = LocalName(C.name());
  return Kind == "include" || Kind == "redefine";
}

// The root location as it is loaded: a file: URL read, named and shown as
// the path it names.
std::string RootLocation(std::string AUri) {
  if (!IsFileUrl(AUri)) return AUri;
  std::optional<std::string> Path = LocalFilePath(AUri);
  if (!Path) throw Exception(NotALocalFileUrl(AUri));
  return std::move(*Path);
}

}  // namespace

TWSDLHelper::TWSDLHelper() = default;

TWSDLHelper::~TWSDLHelper() {
  while (!FUriList.empty()) FUriList.pop_back();
}

bool TWSDLHelper::LoadWSDL(std::string AUri) {
  AUri = RootLocation(std::move(AUri));
  const TFileType Type = SameText(LocationExtension(AUri), ".xsd") ? ftXSD : ftWSDL;
  return LoadRoot(std::move(AUri), Type);
}

bool TWSDLHelper::LoadXSD(std::string AUri) { return LoadRoot(RootLocation(std::move(AUri)), ftXSD); }

bool TWSDLHelper::LoadRoot(std::string AUri, TFileType AFileType) {
  FWsdlUri = std::move(AUri);
  FFileType = AFileType;
  FBaseLocation = BaseLocation(FWsdlUri);
  FLoad.CredentialOrigin = UrlOrigin(ResolveRootLocation(FWsdlUri));
  FLoad.RefsToResolve.clear();
  FLoad.Deadline = FOptions.Retrieval.TimeoutSeconds > 0
                  ? std::chrono::steady_clock::now() +
                        std::chrono::seconds(std::min(FOptions.Retrieval.TimeoutSeconds, MaxTimeoutSeconds))
                  : std::chrono::steady_clock::time_point::max();
  LoadURI(pugi::xml_node(), FWsdlUri, FWsdlUri);
  // References are resolved once every document is in: a schema may refer to
  // declarations of a namespace that another document brought in.
  IndexSchemas();
  for (TURIInfo* Record : FLoad.RefsToResolve) ResolveElementRefs(Record);
  FLoad.RefsToResolve.clear();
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
  if (const std::string_view Entity = EntityReferenceIn(AUri); !IsRoot && !Entity.empty()) {
    throw Exception(PositionText(AImportNode) + ": the location '" + AUri + "' holds the entity reference '" +
                    std::string(Entity) + "', which is not expanded");
  }
  if (!IsRoot && IsUrl(FromUri) && !IsUrl(Location)) {
    throw Exception(DocName + ": a document fetched over HTTP may refer only to http and https "
                              "locations" + ImportedBy());
  }
  if (IsFileUrl(Location)) throw Exception(NotALocalFileUrl(Location) + ImportedBy());
  auto Info = std::make_unique<TURIInfo>();
  try {
    if (FUriList.size() >= MaxDocumentsPerImport) {
      throw Exception(DocName + ": the import reaches more than " +
                      std::to_string(MaxDocumentsPerImport) + " documents");
    }
    std::string FinalUri;
    TDocumentBytes Bytes = ReadDocument(Location, PrintableText(DocName), &FinalUri);
    FMemory.BuildFor(DocName);
    const std::uint64_t Parsed =
        ParsedDocumentSize(Bytes.View()) + sizeof(std::uint32_t) * Bytes.LineStarts.size();
    // Refused before it is parsed when the most it can take would go over.
    FMemory.Reserve(Parsed);
    FMemory.Take(Parsed);
    Info->URI = Location;
    Info->FinalURI = FinalUri.empty() ? Location : FinalUri;
    Info->XmlDoc = std::make_shared<pugi::xml_document>();
    Info->Counted = Parsed;
    // Where the lines start, from the bytes as read (parsing in place changes them).
    RecordSource(*Info->XmlDoc, Bytes, DocName);
    ParseXmlBuffer(*Info->XmlDoc, std::move(Bytes), DocName, [&] {
      return std::string(FOptions.Documents->ReadFile(Location, FOptions.Retrieval.MaxResponseBytes, {}).View());
    }, MaxElementDepth);
  } catch (const ECancelled&) {
    throw;
  } catch (const EAuthenticationRequired& E) {
    if (IsRoot) throw;
    throw EAuthenticationRequired(E.what() + ImportedBy(), E.Location());
  } catch (const ECertificateNotTrusted& E) {
    if (IsRoot) throw;
    throw ECertificateNotTrusted(E.what() + ImportedBy());
  } catch (const Exception& E) {
    if (IsRoot) throw;
    throw Exception(E.what() + ImportedBy());
  }
  if (FFileType == ftXSD && FUriList.empty()) WrapBareSchema(*Info->XmlDoc);

  TURIInfo* Record = Info.get();
  FUriList.push_back(std::move(Info));
  FLoad.UriIndex.emplace(Record->URI, Record);
  CheckSchemas(Record);
  LoadWsdlImports(Record);
  // A document's references after those of the documents it imports.
  FLoad.RefsToResolve.push_back(Record);
  return true;
}

namespace {

// The namespace an import brings in when the engine knows its schema (the
// import is then never read from its location); empty otherwise.
std::string_view KnownImport(pugi::xml_node AImport) {
  if (LocalName(AImport.name()) != "import") return {};
  const std::string_view Namespace = AImport.attribute("namespace").value();
  return KnownNamespaceSchema(Namespace).empty() ? std::string_view() : Namespace;
}

}  // namespace

std::string TWSDLHelper::ImportedDocument(const std::string& AFromUri, pugi::xml_node AImport) const {
  const std::string_view Namespace = KnownImport(AImport);
  if (!Namespace.empty()) return KnownNamespaceDocument(Namespace);
  return ResolveUri(AFromUri, AImport.attribute("schemaLocation").value());
}

bool TWSDLHelper::LoadKnownNamespace(pugi::xml_node AImport, const std::string& AFromUri) {
  const std::string_view Namespace = KnownImport(AImport);
  if (Namespace.empty()) return false;
  const std::string Name = KnownNamespaceDocument(Namespace);
  if (IsUriExists(Name)) return true;
  if (OnKnownNamespace) {
    const std::string Written = WrittenLocation(AFromUri, AImport.attribute("schemaLocation").value());
    OnKnownNamespace(PrintableText(RedactLocation(Written)), std::string(Namespace));
  }
  const std::string& Text = KnownNamespaceSchema(Namespace);
  TDocumentBytes Bytes;
  Bytes.Text = Text;
  FMemory.BuildFor(Name);
  FMemory.Take(ParsedDocumentSize(Bytes.View()));
  auto Info = std::make_unique<TURIInfo>();
  Info->URI = Name;
  Info->FinalURI = Name;
  Info->XmlDoc = std::make_shared<pugi::xml_document>();
  RecordSource(*Info->XmlDoc, Bytes, Name);
  ParseXmlBuffer(*Info->XmlDoc, std::move(Bytes), Name, [&] { return Text; });
  TURIInfo* Record = Info.get();
  FUriList.push_back(std::move(Info));
  FLoad.UriIndex.emplace(Record->URI, Record);
  CheckSchemas(Record);
  FLoad.RefsToResolve.push_back(Record);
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
    if (!GetURI(Target)) FLoad.WsdlImportLocations.insert(Target);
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
    if (!Own.HasUserInfo && UrlOrigin(ALocation) == FLoad.CredentialOrigin) {
      if (!FUsername.empty()) {
        User = FUsername;
        Password = FPassword;
      } else {
        const TUrlCredentials Root = SplitUrlCredentials(FWsdlUri);
        User = Root.User;
        Password = Root.Password;
      }
    }
    TRetrievalSettings Settings = FOptions.Retrieval;
    Settings.Deadline = FLoad.Deadline;
    FOptions.Documents->Download(Own.Url, Bytes.Text, User, Password, Settings, AFinalUri, Shown);
  } else {
    Bytes = FOptions.Documents->ReadFile(ALocation, FOptions.Retrieval.MaxResponseBytes, [&](std::uint64_t ASize) {
      if (OnDocumentSize) OnDocumentSize(ASize);
    });
  }
  FLoad.TotalBytes += Bytes.View().size();
  FMemory.Read(Bytes.View().size());
  if (FLoad.TotalBytes > MaxTotalBytesPerImport) {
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
  const auto It = FLoad.UriIndex.find(AUri);
  return It == FLoad.UriIndex.end() ? nullptr : It->second;
}

bool TWSDLHelper::IsUriExists(std::string_view AUri) const { return GetURI(AUri) != nullptr; }

bool TWSDLHelper::CheckSchemas(TURIInfo* AUri) {
  ForEachSchema(AUri->XmlDoc->document_element(), [&](pugi::xml_node S) {
    AUri->SchemaNodes.push_back(S);
    for (pugi::xml_node C = S.first_child(); C; C = C.next_sibling()) {
      if (C.type() != pugi::node_element) continue;
      const std::string_view Name = LocalName(C.name());
      if (Name != "import" && !IsIncluding(C)) continue;
      AUri->ImportNodes.push_back(C);
      AUri->ImportSchema.push_back(S);
      if (pugi::xml_attribute Loc = C.attribute("schemaLocation")) {
        if (!LoadKnownNamespace(C, AUri->URI)) LoadURI(C, AUri->URI, Loc.value());
      }
    }
  });
  return true;
}

void TWSDLHelper::IndexSchemas() {
  auto Index = std::make_shared<TSchemaIndex>();
  std::unordered_map<std::string_view, TURIInfo*> ByUri;
  for (const auto& Info : FUriList) ByUri.emplace(Info->URI, Info.get());
  // Each include with the schema that holds it and the document it brings in.
  std::vector<std::pair<pugi::xml_node, TURIInfo*>> Includes;
  auto AddIncludes = [&](const TURIInfo& AInfo, pugi::xml_node ASchema) {
    for (pugi::xml_node C = ASchema.first_child(); C; C = C.next_sibling()) {
      const pugi::xml_attribute Location = C.attribute("schemaLocation");
      if (C.type() != pugi::node_element || !Location || !IsIncluding(C)) continue;
      const auto It = ByUri.find(ResolveReference(AInfo.FinalURI, Location.value()));
      if (It != ByUri.end()) Includes.emplace_back(ASchema, It->second);
    }
  };
  for (const auto& Info : FUriList) {
    for (const pugi::xml_node S : Info->SchemaNodes) AddIncludes(*Info, S);
  }
  // An included schema without a namespace takes its includer's, which may
  // itself have been included so; a round per step of such a chain. Schemas
  // of another namespace that include it too get a copy of it each, beside
  // it in its document, which declares into theirs.
  std::set<std::pair<const void*, std::string>> Copied;
  std::unordered_map<const void*, pugi::xml_node> LastCopies;
  for (bool Changed = true; Changed;) {
    Changed = false;
    for (std::size_t I = 0; I < Includes.size(); ++I) {
      const auto [Includer, Target] = Includes[I];
      const std::string Namespace = Index->NamespaceOf(Includer);
      if (Namespace.empty()) continue;
      const std::size_t Originals = Target->SchemaNodes.size();
      for (std::size_t J = 0; J < Originals; ++J) {
        const pugi::xml_node S = Target->SchemaNodes[J];
        if (S.attribute("targetNamespace")) continue;
        const std::string Own = Index->NamespaceOf(S);
        if (Own.empty()) {
          Index->SetIncluderNamespace(S, Namespace);
          Changed = true;
          continue;
        }
        if (Own == Namespace || FLoad.ChameleonCopies.contains(S.internal_object()) ||
            !Copied.emplace(S.internal_object(), Namespace).second) {
          continue;
        }
        std::uint64_t Bytes = 0;
        ForEachNodeFrom(S, [&](pugi::xml_node N) {
          Bytes += NodeBytes;
          for (pugi::xml_attribute A = N.first_attribute(); A; A = A.next_attribute()) {
            Bytes += AttributeBytes + TextBytes(std::strlen(A.value()));
          }
        });
        FMemory.BuildFor(PositionOf(S).Document);
        FMemory.Take(Bytes);
        // After the copies made before it, in the order of their includers.
        pugi::xml_node& Last = LastCopies[S.internal_object()];
        const pugi::xml_node Copy = S.parent().insert_copy_after(S, Last ? Last : S);
        Last = Copy;
        RecordCopy(Copy, S);
        FLoad.ChameleonCopies.insert(Copy.internal_object());
        Index->SetIncluderNamespace(Copy, Namespace);
        Target->SchemaNodes.push_back(Copy);
        AddIncludes(*Target, Copy);
        Changed = true;
      }
    }
  }
  for (const auto& Info : FUriList) {
    for (const pugi::xml_node S : Info->SchemaNodes) Index->AddSchema(S);
  }
  FLoad.SchemaIndex = std::move(Index);
}

namespace {

// The global elements of one schema as FindChildNode (schema, "element",
// "name", V) finds them. Indexed when first asked.
class TSchemaElements {
 public:
  explicit TSchemaElements(pugi::xml_node ASchema) : FSchema(ASchema) {}

  pugi::xml_node Find(std::string_view AName) {
    Index();
    return FByName.FindText(AName);
  }

  // AElement, a global element, has been given names by a resolved reference.
  void Named(pugi::xml_node AElement) {
    if (!FIndexed) return;  // it is filed when the index is made
    const auto It = FOrdinals.find(AElement.internal_object());
    if (It != FOrdinals.end()) FByName.FileUnderTexts(AElement, "name", It->second);
  }

 private:
  void Index() {
    if (FIndexed) return;
    FIndexed = true;
    std::size_t Ordinal = 0;
    for (pugi::xml_node C = FSchema.first_child(); C; C = C.next_sibling(), ++Ordinal) {
      if (LocalName(C.name()) != "element") continue;
      FOrdinals.emplace(C.internal_object(), Ordinal);
      FByName.FileUnderTexts(C, "name", Ordinal);
    }
  }

  pugi::xml_node FSchema;
  bool FIndexed = false;
  TFirstNodes FByName;
  std::unordered_map<const void*, std::size_t> FOrdinals;
};

// An element or attribute declaration that refers to a global one: a "ref"
// and no content but annotations.
bool IsReference(pugi::xml_node N) {
  const std::string_view Kind = LocalName(N.name());
  if ((Kind != "element" && Kind != "attribute") || !N.attribute("ref")) return false;
  for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) != "annotation") return false;
  }
  return true;
}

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

void SetOwn(pugi::xml_node ANode, const char* AName, std::string_view AValue) {
  pugi::xml_attribute A = ANode.attribute(AName);
  if (!A) A = ANode.append_attribute(AName);
  A.set_value(std::string(AValue).c_str());
}

// The prefix of ADeclaration's type, declared on AMember where it would mean
// something else (or nothing) there.
void CarryTypePrefix(pugi::xml_node ADeclaration, pugi::xml_node AMember) {
  const std::string_view Type = ADeclaration.attribute("type").value();
  const auto Colon = Type.find(':');
  if (Colon == std::string_view::npos || Colon == 0 || Type.find("://") != std::string_view::npos) {
    return;
  }
  const std::string_view Prefix = Type.substr(0, Colon);
  const std::string Uri = LookupNamespaceUri(ADeclaration, Prefix);
  if (Uri.empty() || LookupNamespaceUri(AMember, Prefix) == Uri) return;
  SetOwn(AMember, ("xmlns:" + std::string(Prefix)).c_str(), Uri);
}

// The namespace an unprefixed type of ADeclaration means (its schema's,
// ANamespace, where that schema has none of its own and declares no default),
// declared on AMember where the default there is another.
void CarryTypeDefault(pugi::xml_node ADeclaration, pugi::xml_node AMember, pugi::xml_node ASchema,
                      const std::string& ANamespace) {
  const std::string_view Type = ADeclaration.attribute("type").value();
  if (Type.empty() || Type.find(':') != std::string_view::npos) return;
  std::string Uri = LookupNamespaceUri(ADeclaration, "");
  if (Uri.empty() && !ASchema.attribute("targetNamespace")) Uri = ANamespace;
  if (LookupNamespaceUri(AMember, "") == Uri) return;
  SetOwn(AMember, "xmlns", Uri);
}

}  // namespace

void TWSDLHelper::ResolveElementRefs(TURIInfo* AUri) {
  FMemory.BuildFor(PositionOf(AUri->XmlDoc->document_element()).Document);
  // The schemas of the document, and the copies made of them for other namespaces.
  for (const pugi::xml_node S : AUri->SchemaNodes) ResolveElementRefsBelow(S, S);
}

// Walks every descendant of ANode in document order without recursion, so a
// deeply nested document cannot exhaust the stack.
void TWSDLHelper::ResolveElementRefsBelow(pugi::xml_node ANode, pugi::xml_node ASchema) {
  TSchemaElements Elements(ASchema);
  const std::string OwnNamespace = FLoad.SchemaIndex ? FLoad.SchemaIndex->NamespaceOf(ASchema) : "";
  // N takes the attributes of the declaration it refers to: one of the same
  // schema by its local name (letter case ignored), or one of any schema of
  // the import by namespace and local name. One of another schema is
  // qualified in its own namespace, and its type's prefix is declared on N.
  auto Resolve = [&](pugi::xml_node N) {
    const pugi::xml_attribute Ref = N.attribute("ref");
    const bool IsElement = LocalName(N.name()) == "element";
    std::string Namespace, Local;
    const bool Resolved =
        FLoad.SchemaIndex && FLoad.SchemaIndex->Resolve(N, ASchema, Ref.value(), Namespace, Local);
    TSchemaIndex::TDeclaration Declared;
    if (Resolved && FLoad.SchemaIndex->HasNamespace(Namespace)) {
      Declared = FLoad.SchemaIndex->Find(IsElement ? "element" : "attribute", Namespace, Local);
    }
    pugi::xml_node Target;
    bool Across = false;
    if (IsElement) {
      Target = Elements.Find(ExtractLocalName(Ref.value()));
      if (Declared.Node && Declared.Schema != ASchema && (!Target || Namespace != OwnNamespace)) {
        Target = Declared.Node;
        Across = true;
      }
    } else if (Declared.Node) {
      Target = Declared.Node;
      Across = Declared.Schema != ASchema;
    } else if (Resolved && Namespace == XmlNamespace) {
      // xml:lang, xml:space ...: declared by no schema of the import.
      SetOwn(N, "name", Local);
      SetOwn(N, "type", "string");
      SetOwn(N, "targetNamespace", XmlNamespace);
      SetOwn(N, "form", "qualified");
      N.remove_attribute(Ref);
      return;
    }
    if (!Target) return;
    CopyMissingAttributes(Target, N, FMemory);
    if (Across) {
      CarryTypePrefix(Target, N);
      if (IsElement) {
        const std::string TargetNamespace = FLoad.SchemaIndex->NamespaceOf(Declared.Schema);
        CarryTypeDefault(Target, N, Declared.Schema, TargetNamespace);
        SetOwn(N, "targetNamespace", TargetNamespace);
        SetOwn(N, "form", TargetNamespace.empty() ? "unqualified" : "qualified");
      }
    }
    // A global attribute travels qualified in its schema's namespace, whatever
    // the attribute form of the schema that refers to it.
    if (!IsElement) {
      const std::string TargetNamespace = FLoad.SchemaIndex->NamespaceOf(Declared.Schema);
      if (Across) SetOwn(N, "targetNamespace", TargetNamespace);
      SetOwn(N, "form", TargetNamespace.empty() ? "unqualified" : "qualified");
    }
    N.remove_attribute(Ref);
    if (IsElement && N.parent() == ASchema) Elements.Named(N);
  };
  // A local attribute declaration travels qualified when its schema says so.
  const bool AttributesQualified =
      std::string_view(ASchema.attribute("attributeFormDefault").value()) == "qualified";
  pugi::xml_node N = ANode.first_child();
  while (N) {
    const bool Reference = IsReference(N);
    if (Reference) {
      Resolve(N);
    } else if (AttributesQualified && N.parent() != ASchema && LocalName(N.name()) == "attribute" &&
               N.attribute("name") && !N.attribute("form")) {
      SetOwn(N, "form", "qualified");
    }
    if (!Reference && N.first_child()) {
      N = N.first_child();
      continue;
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
  if (AURL.empty()) return UnitIdentifier(Name);
  return Name;
}

// The unit's name for the name its location gives: an identifier, named like
// no unit it uses (nor does its file replace one), with room for ".pas" in a
// file name.
std::string TWSDLHelper::UnitIdentifier(std::string_view AName) {
  std::string Name(OrUnnamed(ValidIdentifier(AName)));
  if (IsUsedUnitName(Name)) Name += '_';
  return ShortIdentifier(std::move(Name), MaxIdentifierLength - 4);
}

}  // namespace tessel
