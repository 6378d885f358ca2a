// A unit of some of the service's operations: those chosen, and the types
// they reach. Everything is named as in the unit of all operations first;
// only then is what the unit declares chosen, so that every name stays.
#include "WSDLHelper.h"

#include "TreeNodes.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace tessel {

namespace {

// The items separated by commas: the first twenty, and how many more there are.
std::string Joined(const std::vector<std::string>& AItems) {
  constexpr std::size_t Shown = 20;
  std::string R;
  for (std::size_t I = 0; I < AItems.size() && I < Shown; ++I) {
    if (!R.empty()) R += ", ";
    R += AItems[I];
  }
  if (AItems.size() > Shown) R += " \u2026 and " + std::to_string(AItems.size() - Shown) + " more";
  return R;
}

// The message for a name that chooses no operation of APorts.
std::string NoSuchOperation(std::string_view AName, const std::vector<TPortOperations>& APorts) {
  const std::string Head = "no operation '" + std::string(AName) + "'";
  if (APorts.empty()) return Head + ": the description has no service with a port of the SOAP version used";
  std::vector<std::string> Ports, Operations;
  std::unordered_set<std::string_view> Listed;
  for (const TPortOperations& P : APorts) {
    Ports.push_back(P.Port);
    for (const std::string& O : P.Operations) {
      if (Listed.insert(O).second) Operations.push_back(O);
    }
  }
  const bool One = APorts.size() == 1;
  std::string R = Head + (One ? " in port " : " in ports ") + Joined(Ports);
  if (Operations.empty()) return R + (One ? "; it has none" : "; they have none");
  return R + (One ? "; it has: " : "; they have: ") + Joined(Operations);
}

// A Pascal type text without the forms around a type's name ("array of X",
// "Nullable<X>").
std::string_view NamedType(std::string_view AType) {
  for (;;) {
    if (StartsWithText(AType, "array of ")) {
      AType.remove_prefix(9);
    } else if (StartsWithText(AType, "Nullable<") && AType.ends_with(">")) {
      AType = AType.substr(9, AType.size() - 10);
    } else {
      return AType;
    }
  }
}

using TNodeSet = std::unordered_set<pugi::xml_node_struct*>;

// The type nodes of the tree that AOperations reach: the types of their
// parameters and headers, and from each type reached its fields' types, its
// base, the item of an array type, and every type derived from it (an
// element of a base type may carry any of them).
class TReach {
 public:
  explicit TReach(pugi::xml_node ARoot) {
    for (pugi::xml_node T = ARoot.first_child(); T; T = T.next_sibling()) {
      if (!IsTypeNode(T)) continue;
      FByName[SameTextKey(TreeView(T, "__name"))].push_back(T);
      if (TreeAttribute(T, "base")) FDerived[SameTextKey(TreeView(T, "__base"))].push_back(T);
    }
  }

  void FromOperation(pugi::xml_node AOperation) {
    for (const char* Section : {"header", "input", "output"}) {
      const pugi::xml_node S = FirstChild(AOperation, Section);
      for (pugi::xml_node P = S.first_child(); P; P = P.next_sibling()) Name(TreeView(P, "type"));
    }
  }

  // Everything the types reached so far reach in turn.
  TNodeSet Close() {
    while (!FWork.empty()) {
      const pugi::xml_node T = FWork.back();
      FWork.pop_back();
      if (IsArrayWrapper(T)) {
        Name(TreeView(T.first_child(), "__type"));
        continue;
      }
      if (TreeAttribute(T, "base")) Name(TreeView(T, "__base"));
      for (pugi::xml_node F = T.first_child(); F; F = F.next_sibling()) Name(TreeView(F, "__type"));
      const auto Derived = FDerived.find(SameTextKey(TreeView(T, "__name")));
      if (Derived != FDerived.end()) {
        for (pugi::xml_node D : Derived->second) Add(D);
      }
    }
    return std::move(FReached);
  }

 private:
  void Name(std::string_view AType) {
    const auto It = FByName.find(SameTextKey(NamedType(AType)));
    if (It == FByName.end()) return;
    for (pugi::xml_node T : It->second) Add(T);
  }
  void Add(pugi::xml_node T) {
    if (FReached.insert(T.internal_object()).second) FWork.push_back(T);
  }

  std::unordered_map<std::string, std::vector<pugi::xml_node>> FByName;
  std::unordered_map<std::string, std::vector<pugi::xml_node>> FDerived;
  TNodeSet FReached;
  std::vector<pugi::xml_node> FWork;
};

}  // namespace

struct TWSDLHelper::TOperationSubset {
  TNodeSet Types;
  TNodeSet Services;
  TNodeSet Operations;
};

std::set<std::string> ChosenOperations(const std::vector<TPortOperations>& APorts,
                                       const std::vector<std::string>& ANames) {
  std::set<std::string> Chosen;
  for (const std::string& Name : ANames) {
    bool Exact = false;
    for (const TPortOperations& P : APorts) {
      Exact = Exact || std::find(P.Operations.begin(), P.Operations.end(), Name) != P.Operations.end();
    }
    if (Exact) {
      Chosen.insert(Name);
      continue;
    }
    bool Any = false;
    for (const TPortOperations& P : APorts) {
      for (const std::string& O : P.Operations) {
        if (!SameText(O, Name)) continue;
        Chosen.insert(O);
        Any = true;
      }
    }
    if (!Any) throw Exception(NoSuchOperation(Name, APorts));
  }
  return Chosen;
}

TPortOperations TWSDLHelper::PortOperations(std::string_view AName, pugi::xml_node APortType) const {
  TPortOperations P;
  P.Port = AName;
  TInterfaceList Operations;
  FindNodes(APortType, "operation", Operations);
  for (pugi::xml_node O : Operations) P.Operations.emplace_back(TreeView(O, "name"));
  return P;
}

std::vector<TPortOperations> TWSDLHelper::ListOperations() {
  // The SOAP version is settled here as the unit's generation settles it,
  // and left for that generation to settle again.
  struct TSoapFields {
    TSoapProtocolVersion Selected;
    TSoapProtocolVersions Supported;
    std::string Soap11Pre, Soap12Pre;
    bool FromAddress;
  };
  struct TRestore {
    TWSDLHelper& H;
    TSoapFields Saved;
    ~TRestore() {
      H.FSelectedSoapVersion = Saved.Selected;
      H.FSupportedSoapVersions = Saved.Supported;
      H.FSoap11Pre = std::move(Saved.Soap11Pre);
      H.FSoap12Pre = std::move(Saved.Soap12Pre);
      H.FUnit.SoapFromAddress = Saved.FromAddress;
    }
  } Restore{*this, {FSelectedSoapVersion, FSupportedSoapVersions, FSoap11Pre, FSoap12Pre,
                    FUnit.SoapFromAddress}};

  if (FSelectedSoapVersion == spvNone) DetectSoapVersions();
  if (FFileType == ftXSD) FSelectedSoapVersion = spvSoap11;
  // Nothing changes here: the searches may go through indexes.
  std::optional<TLookupScope> Lookups;
  if (!FLookups) Lookups.emplace(*this);
  std::vector<TPortOperations> Ports;
  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  if (FSelectedSoapVersion == spvNone || !Root) return Ports;
  TInterfaceList Services;
  FindNodes(Root, "service", Services);
  bool LeftOut = false;
  for (pugi::xml_node S : Services) {
    TInterfaceList PortElements;
    FindNodes(S, "port", PortElements);
    for (pugi::xml_node Port : PortElements) {
      if (!PortAddress(Port)) continue;
      const TPortBinding Resolved = ResolvePortBinding(Port);
      if (!Resolved.Problem.empty()) {
        LeftOut = true;
        continue;
      }
      Ports.push_back(PortOperations(TreeView(Port, "name"), Resolved.PortType));
      break;
    }
  }
  if (Ports.empty() && FFileType == ftWSDL && (LeftOut || !HasSoapPort())) {
    for (const TUnboundInterface& U : UnboundInterfaces(nullptr, false)) {
      Ports.push_back(PortOperations(U.Name, U.PortType));
    }
  }
  return Ports;
}

void TWSDLHelper::ChooseOperations() {
  FUnit.Subset.reset();
  if (FOptions.Operations.empty()) return;
  const pugi::xml_node Services = FirstChild(TreeRoot(), "services");
  std::vector<std::pair<pugi::xml_node, pugi::xml_node>> ServicePorts;
  std::vector<TPortOperations> Ports;
  for (pugi::xml_node S = Services.first_child(); S; S = S.next_sibling()) {
    const pugi::xml_node P = FirstChild(S, "port");
    if (LocalName(S.name()) != "service" || !P) continue;
    ServicePorts.emplace_back(S, P);
    TPortOperations& Listed = Ports.emplace_back();
    Listed.Port = TreeView(P, "name");
    for (pugi::xml_node O = P.first_child(); O; O = O.next_sibling()) {
      if (LocalName(O.name()) == "operation") Listed.Operations.emplace_back(TreeView(O, "name"));
    }
  }
  const std::set<std::string> Chosen = ChosenOperations(Ports, FOptions.Operations);

  auto Subset = std::make_shared<TOperationSubset>();
  TReach Reach(TreeRoot());
  // The operations left out stay in the branch: the interface names its
  // methods and header properties from all of them, as the whole unit does.
  for (auto [S, P] : ServicePorts) {
    for (pugi::xml_node O = P.first_child(); O; O = O.next_sibling()) {
      if (LocalName(O.name()) != "operation" || !Chosen.contains(std::string(TreeView(O, "name")))) {
        continue;
      }
      Reach.FromOperation(O);
      Subset->Operations.insert(O.internal_object());
      Subset->Services.insert(S.internal_object());
    }
  }
  Subset->Types = Reach.Close();

  // What is said of classes the unit does not declare is of no concern to it.
  std::unordered_set<std::string> Declared;
  for (pugi::xml_node T = TreeRoot().first_child(); T; T = T.next_sibling()) {
    if (Subset->Types.contains(T.internal_object())) Declared.insert(SameTextKey(TreeView(T, "__name")));
  }
  ForgetWarnings([&](const TWarning& W) {
    if (!W.Operation.empty()) return !Chosen.contains(W.Operation);
    return !W.ClassName.empty() && !Declared.contains(SameTextKey(W.ClassName));
  });
  FUnit.Subset = std::move(Subset);
}

bool TWSDLHelper::DeclaresType(pugi::xml_node AType) const {
  return !FUnit.Subset || FUnit.Subset->Types.contains(AType.internal_object());
}

bool TWSDLHelper::DeclaresService(pugi::xml_node AService) const {
  return !FUnit.Subset || FUnit.Subset->Services.contains(AService.internal_object());
}

bool TWSDLHelper::DeclaresOperation(pugi::xml_node AOperation) const {
  return !FUnit.Subset || FUnit.Subset->Operations.contains(AOperation.internal_object());
}

}  // namespace tessel
