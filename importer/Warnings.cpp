// Warnings: what the unit leaves out, with the document, line and column of
// the construct. Nodes of the combined document are copies; their positions
// are found through the node they were copied from.
#include "WSDLHelper.h"

#include "Encodings.h"
#include "Positions.h"
#include "PrintableText.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace tessel {

namespace {

// Stand for the owner's description, and a member's Pascal name and type,
// until the tree's names are final.
constexpr std::string_view OwnerMark = "\x01";
constexpr std::string_view MemberNameMark = "\x02";
constexpr std::string_view MemberTypeMark = "\x03";

void ReplaceMark(std::string& AText, std::string_view AMark, std::string_view AValue) {
  if (const auto At = AText.find(AMark); At != std::string::npos) {
    AText.replace(At, AMark.size(), AValue);
  }
}

// "'A'", "'A' and 'B'", "'A', 'B' and 'C'".
std::string NameList(const std::vector<std::string>& ANames) {
  std::string R;
  for (std::size_t I = 0; I < ANames.size(); ++I) {
    if (I > 0) R += I + 1 == ANames.size() ? " and " : ", ";
    R += "'" + ANames[I] + "'";
  }
  return R;
}

// The names of the elements a construct offers, nested ones included.
std::vector<std::string> OfferedElements(pugi::xml_node AConstruct) {
  std::vector<std::string> Names;
  for (pugi::xml_node N = AConstruct.first_child(); N;) {
    bool Descend = true;
    if (N.type() == pugi::node_element && LocalName(N.name()) == "element") {
      const char* Name = TreeAttribute(N, "name").value();
      Names.emplace_back(*Name ? std::string(Name)
                               : std::string(LocalName(TreeAttribute(N, "ref").value())));
      Descend = false;  // an element's own content is not offered here
    }
    if (Descend && N.first_child()) {
      N = N.first_child();
      continue;
    }
    while (N && N != AConstruct && !N.next_sibling()) N = N.parent();
    if (!N || N == AConstruct) break;
    N = N.next_sibling();
  }
  return Names;
}

}  // namespace

std::string TWarning::ToString() const {
  return PrintableText(Document + ":" + std::to_string(Line) + ":" + std::to_string(Column) +
                       ": warning: " + Text);
}

struct TWSDLHelper::TSourceMap {
  struct TDocument {
    std::string Name;
    TLinePositions Lines;
  };
  std::unordered_map<const void*, TDocument> Documents;  // by document node
  std::unordered_map<const void*, pugi::xml_node> Copies;  // copy -> original
  std::unordered_set<const void*> Sources;  // the originals, once asked
  struct TPending {
    std::size_t Index;
    pugi::xml_node Owner;
    pugi::xml_node Member;
  };
  std::vector<TPending> Pending;
  // Where the nodes of copies stood whose originals are let go (those of a
  // description's messages, port types, bindings and services).
  struct TPlace {
    std::string Document;
    std::size_t Line = 0;
    std::size_t Column = 0;
  };
  std::unordered_map<const void*, TPlace> Places;
  std::set<std::string> Seen;
  std::vector<TWarning> Warnings;
  // The children of each parent asked about, in order: many warnings below
  // one parent cost one walk over its children.
  mutable std::unordered_map<const void*, std::vector<pugi::xml_node>> Children;
  mutable std::unordered_map<const void*, std::size_t> Index;

  const std::vector<pugi::xml_node>& ChildrenOf(pugi::xml_node AParent) const {
    auto [It, New] = Children.try_emplace(AParent.internal_object());
    if (New) {
      for (pugi::xml_node C = AParent.first_child(); C; C = C.next_sibling()) {
        Index[C.internal_object()] = It->second.size();
        It->second.push_back(C);
      }
    }
    return It->second;
  }

  std::size_t ChildIndex(pugi::xml_node ANode) const {
    ChildrenOf(ANode.parent());
    if (const auto It = Index.find(ANode.internal_object()); It != Index.end()) return It->second;
    std::size_t I = 0;
    for (pugi::xml_node S = ANode.previous_sibling(); S; S = S.previous_sibling()) ++I;
    return I;
  }

  pugi::xml_node NthChild(pugi::xml_node AParent, std::size_t AIndex) const {
    const std::vector<pugi::xml_node>& C = ChildrenOf(AParent);
    return AIndex < C.size() ? C[AIndex] : pugi::xml_node();
  }

  // The parsed node that ANode is, or was copied from.
  pugi::xml_node Original(pugi::xml_node ANode) const {
    for (int Hop = 0; Hop < 8 && ANode; ++Hop) {
      if (Documents.contains(ANode.root().internal_object()) && ANode.offset_debug() >= 0) {
        return ANode;
      }
      std::vector<std::size_t> Path;
      pugi::xml_node A = ANode;
      auto It = Copies.end();
      while (A && (It = Copies.find(A.internal_object())) == Copies.end()) {
        Path.push_back(ChildIndex(A));
        A = A.parent();
      }
      if (!A) return {};
      pugi::xml_node S = It->second;
      for (auto P = Path.rbegin(); P != Path.rend() && S; ++P) S = NthChild(S, *P);
      ANode = S;
    }
    return {};
  }
};

const std::vector<TWarning>& TWSDLHelper::Warnings() const {
  static const std::vector<TWarning> None;
  return FSources ? FSources->Warnings : None;
}

void TWSDLHelper::ForgetWarnings(const std::function<bool(const TWarning&)>& AWhich) {
  if (FSources) std::erase_if(FSources->Warnings, AWhich);
}

TWSDLHelper::TSourceMap& TWSDLHelper::Sources() {
  if (!FSources) FSources = std::make_shared<TSourceMap>();
  return *FSources;
}

void TWSDLHelper::RecordSource(const pugi::xml_document& ADoc, TDocumentBytes& ABytes,
                               const std::string& ADocName) {
  TSourceMap::TDocument D;
  D.Name = ADocName;
  std::string Converted;
  const std::string_view Text = ParsedText(ABytes.View(), Converted);
  // The line starts taken while reading are those of the bytes parsed.
  D.Lines.Record(Text, Text.data() == ABytes.View().data() ? std::move(ABytes.LineStarts)
                                                           : std::vector<std::uint32_t>());
  Sources().Documents[ADoc.root().internal_object()] = std::move(D);
}

void TWSDLHelper::ForgetSource(const pugi::xml_document& ADoc) {
  TSourceMap& S = Sources();
  const void* Root = ADoc.root().internal_object();
  // The copies of a description's own elements keep the places of their
  // nodes: a warning about an operation may name them later.
  for (auto It = S.Copies.begin(); It != S.Copies.end();) {
    const pugi::xml_node Source = It->second;
    if (Source.root().internal_object() != Root) {
      ++It;
      continue;
    }
    const pugi::xml_node Copy(static_cast<pugi::xml_node_struct*>(const_cast<void*>(It->first)));
    if (LocalName(Source.name()) != "schema") {
      std::vector<std::pair<pugi::xml_node, pugi::xml_node>> Work{{Copy, Source}};
      while (!Work.empty()) {
        const auto [C, O] = Work.back();
        Work.pop_back();
        const TWarning W = PositionOf(O);
        FMemory.Take(128 + W.Document.size());
        S.Places[C.internal_object()] = {W.Document, W.Line, W.Column};
        for (pugi::xml_node A = C.first_child(), B = O.first_child(); A && B;
             A = A.next_sibling(), B = B.next_sibling()) {
          Work.emplace_back(A, B);
        }
      }
    }
    It = S.Copies.erase(It);
  }
  // Nodes of the document may be asked about no more, and their memory may
  // hold other nodes later.
  S.Sources.clear();
  S.Children.clear();
  S.Index.clear();
  S.Documents.erase(Root);
}

bool TWSDLHelper::IsCopyOrCopied(pugi::xml_node ANode) {
  if (!FSources || FSources->Copies.empty()) return false;
  if (FSources->Copies.contains(ANode.internal_object())) return true;
  auto& Sources = FSources->Sources;
  if (Sources.empty()) {
    for (const auto& [Copy, Source] : FSources->Copies) Sources.insert(Source.internal_object());
  }
  return Sources.contains(ANode.internal_object());
}

void TWSDLHelper::RecordCopy(pugi::xml_node ACopy, pugi::xml_node ASource) {
  if (ACopy && ASource) {
    Sources().Copies[ACopy.internal_object()] = ASource;
    Sources().Sources.clear();
  }
}

TWarning TWSDLHelper::PositionOf(pugi::xml_node AAt) {
  TWarning W;
  W.Document = DisplayUri();
  TSourceMap& S = Sources();
  if (const auto P = S.Places.find(AAt.internal_object()); P != S.Places.end()) {
    W.Document = P->second.Document;
    W.Line = P->second.Line;
    W.Column = P->second.Column;
  } else if (const pugi::xml_node N = S.Original(AAt)) {
    const TSourceMap::TDocument& D = S.Documents.at(N.root().internal_object());
    std::size_t Offset = static_cast<std::size_t>(N.offset_debug());
    if (N.type() == pugi::node_element && Offset > 0) --Offset;  // the '<' before the name
    W.Document = D.Name;
    D.Lines.Locate(Offset, W.Line, W.Column);
  }
  return W;
}

std::string TWSDLHelper::PositionText(pugi::xml_node AAt) {
  const TWarning W = PositionOf(AAt);
  if (W.Line == 0) return W.Document;
  return W.Document + ":" + std::to_string(W.Line) + ":" + std::to_string(W.Column);
}

void TWSDLHelper::Warn(pugi::xml_node AAt, std::string AText) { Warn(PositionOf(AAt), std::move(AText)); }

void TWSDLHelper::Warn(TWarning AAt, std::string AText) {
  TWarning W = std::move(AAt);
  W.Text = std::move(AText);
  AddWarning(std::move(W));
}

void TWSDLHelper::AddWarning(TWarning W) {
  const auto [Seen, New] = Sources().Seen.insert(W.ToString());
  if (!New) return;
  // The text here, in the warning and in what the front end shows.
  FMemory.Take(3 * Seen->size() + 128);
  Sources().Warnings.push_back(std::move(W));
}

void TWSDLHelper::WarnForOwner(TWarning AWarning, pugi::xml_node AOwner) {
  const std::size_t Before = Sources().Warnings.size();
  AddWarning(std::move(AWarning));
  if (Sources().Warnings.size() > Before) Sources().Pending.push_back({Before, AOwner, {}});
}

void TWSDLHelper::WarnForOwner(pugi::xml_node AAt, pugi::xml_node AOwner, std::string AText,
                               pugi::xml_node AMember) {
  const std::size_t Before = Sources().Warnings.size();
  Warn(AAt, std::move(AText));
  if (Sources().Warnings.size() > Before) Sources().Pending.push_back({Before, AOwner, AMember});
}

void TWSDLHelper::WarnForOperation(pugi::xml_node AAt, std::string_view AOperation,
                                   std::string AText) {
  const std::size_t Before = Sources().Warnings.size();
  Warn(AAt, "operation '" + std::string(AOperation) + "': " + std::move(AText));
  if (Sources().Warnings.size() > Before) Sources().Warnings.back().Operation = AOperation;
}

void TWSDLHelper::WarnSkippedContent(pugi::xml_node AConstruct, pugi::xml_node AOwner) {
  const std::string Construct = AConstruct.name();
  const std::string_view Kind = LocalName(Construct);
  const std::string Owner(OwnerMark);
  // Attributes it allows or not, the owner holds what a call must carry.
  if (Kind != "anyAttribute") NoteIncomplete(AOwner);
  if (Kind == "any") {
    WarnForOwner(AConstruct, AOwner,
                 Construct + " skipped; " + Owner + " has no field for the elements it allows");
  } else if (Kind == "anyAttribute") {
    WarnForOwner(AConstruct, AOwner,
                 Construct + " skipped; " + Owner + " has no field for the attributes it allows");
  } else {
    const std::vector<std::string> Names = OfferedElements(AConstruct);
    std::string Text = Construct + " skipped; ";
    if (Names.empty()) {
      Text += "its content is not part of " + Owner;
    } else if (Names.size() == 1) {
      Text += "its element " + NameList(Names) + " is not a field of " + Owner;
    } else {
      Text += "its elements " + NameList(Names) + " are not fields of " + Owner;
    }
    if (!Names.empty() && (Kind == "choice" || Kind == "sequence" || Kind == "all")) {
      Text += "; --full-content declares them";
    }
    WarnForOwner(AConstruct, AOwner, std::move(Text));
  }
}

void TWSDLHelper::WarnMixedContent(pugi::xml_node AType, pugi::xml_node AOwner) {
  NoteIncomplete(AOwner);
  WarnForOwner(AType, AOwner,
               "mixed content skipped; " + std::string(OwnerMark) +
                   " is declared as an array of its items and has no field for the text between them");
}

void TWSDLHelper::WarnSchemaConstruct(pugi::xml_node AConstruct, pugi::xml_node AType) {
  const std::string Construct = AConstruct.name();
  const std::string_view Kind = LocalName(Construct);
  if (Kind == "element") {
    Warn(AConstruct, "substitution group of '" +
                         std::string(TreeAttribute(AConstruct, "substitutionGroup").value()) +
                         "' skipped; element '" + TreeAttribute(AConstruct, "name").value() +
                         "' is not accepted in its place");
  } else {
    const pugi::xml_node Type = AConstruct.parent();
    std::string Name = TreeAttribute(Type, "name").value();
    if (Name.empty()) Name = TreeAttribute(Type.parent(), "name").value();
    WarnForOwner(AConstruct, {},
                 Construct + " skipped; simple type '" + Name + "' is written as " +
                     std::string(MemberTypeMark),
                 AType);
  }
}

void TWSDLHelper::WarnUnresolved(pugi::xml_node AReference, std::string_view ARef,
                                 pugi::xml_node AOwner, pugi::xml_node AMember) {
  const std::string Construct = AReference.name();
  const std::string_view Kind = LocalName(Construct);
  const std::string Owner(OwnerMark);
  // An element stands in as a string; the members of a group do not.
  if (Kind != "element") NoteIncomplete(AOwner);
  std::string Text = Construct + " reference '" + std::string(ARef) + "' resolves to nothing; ";
  if (Kind == "element") {
    Text += "field '" + std::string(MemberNameMark) + "' of " + Owner + " is declared as " +
            std::string(MemberTypeMark);
  } else if (Kind == "group") {
    Text += "its members are not fields of " + Owner;
  } else {
    Text += "its attributes are not fields of " + Owner;
  }
  WarnForOwner(AReference, AOwner, std::move(Text), AMember);
}

// The fields of each simple type that warnings name: the members of classes
// whose type is that simple type's name and that the unit declares with its
// type. One walk over the classes for all of them.
void TWSDLHelper::FindSimpleTypeFields() {
  std::unordered_map<std::string, std::vector<const TSourceMap::TPending*>> Wanted;
  for (const TSourceMap::TPending& P : FSources->Pending) {
    if (P.Owner || std::string_view(P.Member.name()) != "simpleType") continue;
    TWarning& W = Sources().Warnings[P.Index];
    W.SimpleType = TreeAttribute(P.Member, "name").value();
    if (!W.SimpleType.empty()) Wanted[W.SimpleType].push_back(&P);
  }
  if (Wanted.empty()) return;
  for (pugi::xml_node N = TreeRoot().first_child(); N; N = N.next_sibling()) {
    if (std::string_view(N.name()) != "complexType") continue;
    for (pugi::xml_node C = N.first_child(); C; C = C.next_sibling()) {
      const auto Found = Wanted.find(std::string(LocalName(TreeAttribute(C, "type").value())));
      if (Found == Wanted.end()) continue;
      for (const TSourceMap::TPending* P : Found->second) {
        // A class of that name (of another namespace) is not the simple type.
        if (std::string_view(TreeAttribute(C, "__type").value()) != TreeAttribute(P->Member, "__type").value()) {
          continue;
        }
        TWarning& W = Sources().Warnings[P->Index];
        W.Fields.push_back({TreeAttribute(N, "__name").value(), TreeAttribute(C, "__name").value()});
        FMemory.Take(W.Fields.back().ClassName.size() + W.Fields.back().FieldName.size() + 64);
      }
    }
  }
}

void TWSDLHelper::FinishWarnings() {
  if (!FSources) return;
  FindSimpleTypeFields();
  for (const TSourceMap::TPending& P : FSources->Pending) {
    const std::string_view Kind = P.Owner.name();
    std::string Owner;
    if (Kind == "group") {
      Owner = std::string("group '") + TreeAttribute(P.Owner, "__groupname").value() + "'";
    } else if (Kind == "attributeGroup") {
      Owner = std::string("attribute group '") + TreeAttribute(P.Owner, "name").value() + "'";
    } else {
      const char* Name = TreeAttribute(P.Owner, "__name").value();
      Sources().Warnings[P.Index].ClassName = *Name ? Name : TreeAttribute(P.Owner, "name").value();
      Owner = "class " + Sources().Warnings[P.Index].ClassName;
    }
    std::string& Text = Sources().Warnings[P.Index].Text;
    const std::size_t Before = Text.size();
    ReplaceMark(Text, OwnerMark, Owner);
    ReplaceMark(Text, MemberNameMark, TreeAttribute(P.Member, "__name").value());
    ReplaceMark(Text, MemberTypeMark, TreeAttribute(P.Member, "__type").value());
    // Names can be long, and a class can have many warnings: the text here
    // and what the front end shows of it.
    if (Text.size() > Before) FMemory.Take(2 * (Text.size() - Before));
  }
  FSources->Pending.clear();
}

}  // namespace tessel
