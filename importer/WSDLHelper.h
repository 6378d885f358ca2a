// The importer: one object per import, from the service description to the unit.
#pragma once

#include "DocumentSource.h"
#include "Guids.h"
#include "MemoryBudget.h"
#include "NameValueList.h"
#include "TextCompare.h"
#include "TimeStamps.h"
#include "TreeAttributes.h"
#include "Utils.h"
#include "XmlText.h"
#include "vtBuiltinTypes.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessel {

class TSchemaIndex;

// The first attribute of a tree node whose local name is ALocalName (letter
// case ignored) and for which AStop returns true, in the node's order.
template <typename Stop>
pugi::xml_attribute FindTreeAttributeNamed(pugi::xml_node ANode, std::string_view ALocalName,
                                           Stop AStop) {
  // Keys of other tests on names start with another letter.
  std::string Key(1, 'L');
  Key += ALocalName;
  return FindTreeAttributeNamed(
      ANode, Key,
      [ALocalName](const char* AName) { return SameText(LocalName(AName), ALocalName); }, AStop);
}

template <typename Visit>
void ForEachTreeAttributeNamed(pugi::xml_node ANode, std::string_view ALocalName, Visit AVisit) {
  FindTreeAttributeNamed(ANode, ALocalName, [&](pugi::xml_attribute A) {
    AVisit(A);
    return false;
  });
}

// Classes by folded name, with their places among the types a unit declares.
using TClassPlaces = std::unordered_map<std::string, std::size_t>;

enum TSoapProtocolVersion : std::uint8_t { spvNone = 0, spvSoap11 = 1, spvSoap12 = 2 };
enum TFileType : std::uint8_t { ftWSDL = 0, ftXSD = 1 };

// A one-byte set of TSoapProtocolVersion: spvSoap11 is bit value 2, spvSoap12 4.
using TSoapProtocolVersions = std::uint8_t;
constexpr TSoapProtocolVersions SoapVersionBit(TSoapProtocolVersion V) {
  return static_cast<TSoapProtocolVersions>(1u << V);
}

// One generated line per call; every line ends with CR LF. The text is held
// in chunks, so that a unit of megabytes grows without being copied again and
// again, and buffers join by handing over their chunks.
class TLineBuffer {
 public:
  void Add(std::string_view ALine) {
    Append(ALine);
    Append("\r\n");
  }
  void AddText(std::string_view AText) { Append(AText); }
  // Add(Fmt(ATemplate, AArgs)), formatted straight into the buffer.
  void AddFmt(std::string_view ATemplate, std::initializer_list<std::string_view> AArgs);
  // The lines of ATemplate (separated by "\n"), each "$name$" replaced by the
  // value of the slot of that name. A line that is one slot alone stands for
  // whole lines: its value (lines separated by CR LF), or no line at all when
  // the value is empty.
  void AddTemplate(std::string_view ATemplate,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> ASlots);
  // AText's lines follow; AText is left empty.
  void AddText(TLineBuffer&& AText);
  // The lines without the last line end.
  std::string Lines() const;
  // AText's lines go in front of this buffer's; AText is left empty.
  void Prepend(TLineBuffer&& AText);
  std::string Text() const;
  std::size_t Size() const { return FSize; }
  bool Empty() const { return Size() == 0; }
  template <typename Write>
  void ForEachChunk(Write AWrite) const {
    for (const std::string& C : FChunks) {
      if (!C.empty()) AWrite(std::string_view(C));
    }
  }

 private:
  static constexpr std::size_t ChunkSize = 16 * 1024;
  void Append(std::string_view AText);
  std::vector<std::string> FChunks;
  std::size_t FSize = 0;
};

// Replaces each "%s" of ATemplate, in order, by the next argument.
std::string Fmt(std::string_view ATemplate, std::initializer_list<std::string_view> AArgs);

// Limits on what one import reads: a hostile or broken service description
// ends with a clear message instead of exhausting the machine.
constexpr std::size_t MaxDocumentsPerImport = 5000;
constexpr std::uint64_t MaxTotalBytesPerImport = 128ull * 1024 * 1024;
constexpr std::size_t MaxElementDepth = 1000;

// Something the unit leaves out or could not resolve, where it stands.
struct TWarning {
  std::string Document;  // as it may be shown: without a password
  std::size_t Line = 0;
  std::size_t Column = 0;
  std::string Text;
  // The Pascal class the text names ("... of class X"), when it names one.
  std::string ClassName;
  // The operation the text is about, when it is about one.
  std::string Operation;
  // For a simple type the unit writes as another type: its name, and the
  // fields declared with it (Pascal class and field names), in unit order.
  struct TField {
    std::string ClassName;
    std::string FieldName;
  };
  std::string SimpleType;
  std::vector<TField> Fields;
  // "document:line:column: warning: text", as it may be shown (PrintableText)
  std::string ToString() const;
};

// What one document load reports to a front end.
struct TDocumentLoaded {
  std::string Location;  // as it may be shown: without a password, PrintableText
  std::uint64_t Bytes = 0;
  double Milliseconds = 0;
  // The location that identifies the document, and the one it was finally
  // read from (after redirects), against which its references resolve.
  std::string Identity;
  std::string FinalLocation;
  // The bytes as read, before they are parsed; valid during the call only.
  std::string_view Content;
};

// The operations of one interface of the unit: those of a service's first
// port of the SOAP version the unit speaks, in the port type's order.
struct TPortOperations {
  std::string Port;
  std::vector<std::string> Operations;
};

// The operations of APorts that ANames choose: for each name, the operations
// of that name, or when there is none, those of that name but for letter
// case. A name that chooses none throws "no operation 'X' in port P; it has:
// a, b, c".
std::set<std::string> ChosenOperations(const std::vector<TPortOperations>& APorts,
                                       const std::vector<std::string>& ANames);

class TWSDLHelper {
 public:
  TWSDLHelper();
  ~TWSDLHelper();
  TWSDLHelper(const TWSDLHelper&) = delete;
  TWSDLHelper& operator=(const TWSDLHelper&) = delete;

  // ---- public operations, in their calling order ----
  bool LoadWSDL(std::string AUri);
  bool LoadXSD(std::string AUri);
  bool LoadURI(pugi::xml_node AImportNode, std::string FromUri, std::string AUri);
  TURIInfo* GetURI(std::string_view AUri) const;
  bool IsUriExists(std::string_view AUri) const;
  bool CheckSchemas(TURIInfo* AUri);
  void FindNodes(pugi::xml_node Parent, std::string_view NodeName, TInterfaceList& List) const;
  bool Combine();
  void TransformSchemas();
  std::string GetUnitFileName(std::string AURL) const;
  void GeneratePasStream(std::ostream& AStream);
  // The unit GeneratePasStream writes, as one text, or in the chunks it was made in.
  std::string GeneratePasText();
  TLineBuffer GeneratePasUnit();
  void GeneratePasFile(const std::string& AFileName);

  // ---- properties ----
  const TUriInfoList& UriList() const { return FUriList; }
  // The root description, which the combined document is: the imported
  // schemas stand in CombinedSchemas, not copied below its types element.
  pugi::xml_document* CombineXML() const { return FCombineXML.get(); }
  // The schemas of the combined document in order: its types element's own,
  // then each appended (imported) one.
  const std::vector<pugi::xml_node>& CombinedSchemas() const;
  // Whether TransformSchemas lets each imported document go as soon as its
  // schema is transformed (the unit reads only two facts of the schemas from
  // then on, kept here), so that the documents and the tree never take their
  // memory at once. For a program that imports once and ends (the command
  // line): the imported documents and the list of combined schemas are gone
  // after.
  void SetReleaseImportedDocuments(bool AValue) { FOptions.ReleaseImports = AValue; }
  // A copy of the combined document with every schema of CombinedSchemas
  // below its types element, as the debug snapshot shows it.
  std::unique_ptr<pugi::xml_document> CombinedCopy() const;
  pugi::xml_document* DelphiXML() const { return FDelphiXML.get(); }
  const std::string& Username() const { return FUsername; }
  void SetUsername(std::string AValue) { FUsername = std::move(AValue); }
  const std::string& Password() const { return FPassword; }
  void SetPassword(std::string AValue) { FPassword = std::move(AValue); }
  TSoapProtocolVersion SelectedSoapVersion() const { return FSelectedSoapVersion; }
  void SetSelectedSoapVersion(TSoapProtocolVersion AValue) { FSelectedSoapVersion = AValue; }
  TSoapProtocolVersion UserSoapVersion() const { return FUserSoapVersion; }
  void SetUserSoapVersion(TSoapProtocolVersion AValue) { FUserSoapVersion = AValue; }
  bool DebugMode() const { return FDebugMode; }
  void SetDebugMode(bool AValue) { FDebugMode = AValue; }
  // Declare all content as fields: the elements of choices and of nested
  // particles, and the particles of derivations, each as an optional field.
  bool FullContent() const { return FOptions.FullContent; }
  void SetFullContent(bool AValue) { FOptions.FullContent = AValue; }

  // ---- settings of this port beyond the original object ----
  // How documents are fetched over HTTP(S).
  TRetrievalSettings& Retrieval() { return FOptions.Retrieval; }
  // Where documents are read from: files and HTTP(S) unless set otherwise.
  void SetDocumentSource(std::shared_ptr<TDocumentSource> ASource) { FOptions.Documents = std::move(ASource); }
  // Same input, same bytes: the date line shows SourceDateEpoch (UTC) and each
  // interface GUID is derived from the target namespace and the port name.
  bool Reproducible() const { return FOptions.Reproducible; }
  void SetReproducible(bool AValue, std::int64_t ASourceDateEpoch = 0) {
    FOptions.Reproducible = AValue;
    FOptions.SourceDateEpoch = ASourceDateEpoch;
  }
  // Called after each document has been read, before it is parsed.
  std::function<void(const TDocumentLoaded&)> OnDocumentLoaded;
  // Called before each document is read, with the location as it may be
  // shown (as TDocumentLoaded::Location).
  std::function<void(const std::string&)> OnDocumentLoading;
  // Called for an import of a namespace whose schema the engine knows, with
  // the location it names (as it may be shown) and the namespace: nothing is
  // read from there.
  std::function<void(const std::string&, const std::string&)> OnKnownNamespace;
  // Called when the size of a local document is known, before it is read.
  std::function<void(std::uint64_t)> OnDocumentSize;

  // The location given to LoadWSDL/LoadXSD as it may be shown (no password).
  std::string DisplayUri() const { return RedactLocation(FWsdlUri); }

  // What this import left out or could not resolve, in the order it was met.
  const std::vector<TWarning>& Warnings() const;

  // Only these operations, and the types they reach, in the unit (names as
  // ChosenOperations takes them); empty: every operation.
  const std::vector<std::string>& Operations() const { return FOptions.Operations; }
  void SetOperations(std::vector<std::string> AValue) { FOptions.Operations = std::move(AValue); }
  // After Combine: the operations of each interface the unit would declare.
  // Throws what the unit's generation throws for the first port of a service.
  std::vector<TPortOperations> ListOperations();

 private:
  friend struct TWSDLHelperTestAccess;

  // ---- locations and loading ----
  std::string ResolveUri(const std::string& AFromUri, const std::string& AUri) const;
  // The location a reference names, as written (before DocumentIdentity).
  std::string WrittenLocation(const std::string& AFromUri, const std::string& AUri) const;
  // An import of a namespace whose schema the engine knows: that schema is
  // loaded (once) instead of the import's location. False for other imports.
  bool LoadKnownNamespace(pugi::xml_node AImport, const std::string& AFromUri);
  // The document (as FUriList names it) an import or include of the
  // document AFromUri brings in.
  std::string ImportedDocument(const std::string& AFromUri, pugi::xml_node AImport) const;
  void ResolveElementRefs(TURIInfo* AUri);
  void ResolveElementRefsBelow(pugi::xml_node ANode, pugi::xml_node ASchema);
  // The global declarations of every loaded schema, and the namespace of each.
  void IndexSchemas();
  // AShown: the location as it may be shown.
  TDocumentBytes ReadDocument(const std::string& ALocation, const std::string& AShown,
                              std::string* AFinalUri);
  bool LoadRoot(std::string AUri, TFileType AFileType);

  // ---- combination ----
  void ProcessImports(TURIInfo* AInfo);
  // ---- service descriptions imported by a description ----
  void LoadWsdlImports(TURIInfo* AUri);
  void MergeImportedDescription(TURIInfo* AInfo);
  pugi::xml_node EnsureTypes();
  struct TInsertionPoints;
  TInsertionPoints& InsertionPoints();
  // Appends ASchema (a node of a loaded document, or a copy below FTypes) to the combined schemas.
  void AppendDocumentSchemas(const TURIInfo& AInfo);
  void AppendCombinedSchema(pugi::xml_node ASchema);
  // What the unit reads of the combined schemas: how many declare qualified
  // elements, and the target namespace of the first.
  struct TCombinedSummary {
    bool Valid = false;
    std::size_t Qualified = 0;
    std::size_t Unqualified = 0;
    bool HasSchema = false;
    std::string FirstNamespace;
  };
  const TCombinedSummary& CombinedSummary() const;
  void ReleaseDocument(TURIInfo& AInfo);  // unless it is the combined document
  void ReleaseDocumentOf(pugi::xml_node ANode);
  void ReleaseImportedDocuments();
  void ReleaseDeclaration(pugi::xml_node ADeclaration);

  // ---- warnings ----
  struct TSourceMap;
  TSourceMap& Sources();
  // Records where the parsed document's lines start (ABytes as parsed).
  void RecordSource(const pugi::xml_document& ADoc, TDocumentBytes& ABytes,
                    const std::string& ADocName);
  void ForgetSource(const pugi::xml_document& ADoc);
  // ACopy (and everything below it) was copied from ASource.
  void RecordCopy(pugi::xml_node ACopy, pugi::xml_node ASource);
  // Whether ANode is a copy or the original of one: warnings inside find
  // their place by the position of each node among its siblings.
  bool IsCopyOrCopied(pugi::xml_node ANode);
  // The document, line and column of AAt (or of what it was copied from);
  // line 0 when they are not known.
  TWarning PositionOf(pugi::xml_node AAt);
  // "document:line:column" of AAt, or the document alone.
  std::string PositionText(pugi::xml_node AAt);
  void Warn(pugi::xml_node AAt, std::string AText);
  void AddWarning(TWarning AWarning);
  // The same at a position found earlier.
  void Warn(TWarning AAt, std::string AText);
  // A warning whose text names the class of the tree node AOwner: AText's
  // "%s" is filled once the tree's names are final.
  void WarnForOwner(pugi::xml_node AAt, pugi::xml_node AOwner, std::string AText,
                    pugi::xml_node AMember = {});
  // WarnForOwner with the place and text of AWarning.
  void WarnForOwner(TWarning AWarning, pugi::xml_node AOwner);
  void WarnSkippedContent(pugi::xml_node AConstruct, pugi::xml_node AOwner);
  void WarnMixedContent(pugi::xml_node AType, pugi::xml_node AOwner);
  void WarnSchemaConstruct(pugi::xml_node AConstruct, pugi::xml_node AType = {});
  void WarnUnresolved(pugi::xml_node AReference, std::string_view ARef, pugi::xml_node AOwner,
                      pugi::xml_node AMember = {});
  void FinishWarnings();
  void FindSimpleTypeFields();
  // Drops the warnings AWhich picks.
  void ForgetWarnings(const std::function<bool(const TWarning&)>& AWhich);

  // ---- node and name helpers ----
  pugi::xml_node FindChildNode(pugi::xml_node Parent, std::string_view NodeName,
                               std::string_view AttrName, std::string_view AttrValue) const;
  pugi::xml_node FindComplexTypeByName(std::string_view AName) const;
  pugi::xml_node FindElementByName(std::string_view AName) const;
  pugi::xml_node FindTypeNodeByName(std::string_view AName) const;
  std::string GetDelphiTypeName(std::string_view ATypeName) const;
  // FindTypeNodeByName, an element's type taken without its prefix: the type
  // of a member element.
  pugi::xml_node FindMemberTypeNode(std::string_view AName) const;
  // The first top-level tree node of kind AKind ("element", "complexType",
  // "simpleType") of that namespace and name; a complex type declared inside
  // an element is found through the element only (AnonymousTypeOf).
  pugi::xml_node FindQualifiedNode(std::string_view AKind, std::string_view ANamespace,
                                   std::string_view ALocal) const;
  // The complex type declared inside the top-level element AElement, if any.
  pugi::xml_node AnonymousTypeOf(pugi::xml_node AElement) const;
  // The type node the "type" of the element node AElement names: the complex
  // type declared inside it, or the complex or simple type of the namespace
  // and name its schema gives that type; none when the tree holds no such
  // type (or the type's namespace is not known).
  pugi::xml_node ElementTypeNode(pugi::xml_node AElement) const;
  // As ElementTypeNode, else the type node FindMemberTypeNode finds by the
  // local name of AElement's type.
  pugi::xml_node MemberTypeNode(pugi::xml_node AElement) const;
  static std::string ExtractLocalName(std::string_view AQName);
  static std::string ExtractPrefix(std::string_view AQName);
  static std::string GetTypeNamespace(pugi::xml_node ANode);
  pugi::xml_node TreeRoot() const;
  // While a stage that leaves the names of ROOT's children alone runs, the
  // searches over ROOT and over the combined document go through indexes
  // that give the node the search would give; outside, they search.
  struct TLookupIndexes;
  class TLookupScope {
   public:
    explicit TLookupScope(TWSDLHelper& AHelper);
    ~TLookupScope();
    TLookupScope(const TLookupScope&) = delete;
    TLookupScope& operator=(const TLookupScope&) = delete;

   private:
    TWSDLHelper& FHelper;
  };
  // FindChildNode for a parent whose children and attributes do not change
  // while the scope lives.
  pugi::xml_node FindStableChildNode(pugi::xml_node Parent, std::string_view NodeName,
                                     std::string_view AttrName, std::string_view AttrValue) const;

  // ---- identifier rules ----
  static bool IsReservedWord(std::string_view AWord);
  static std::string MakeValidIdentifier(std::string_view AName);
  static std::string UnitIdentifier(std::string_view AName);

  // ---- built-in type map ----
  static std::string MapSchemaType(std::string_view ANamespace, std::string_view ATypeName,
                                   bool ANillable);
  // MapSchemaType for the type ATypeName of ANode, in the namespace its
  // "type" names, nillable as ANode is.
  static std::string SchemaTypeOf(pugi::xml_node ANode, std::string_view ATypeName);

  // ---- schema transformation ----
  void TransformSchema(pugi::xml_node ASchema);
  void CopyInheritedAttributes(pugi::xml_node ANode);
  pugi::xml_node CreateTreeNode(std::string_view ALocalName);
  pugi::xml_node CreateMember(pugi::xml_node AOwner, std::string_view ALocalName);
  void DeclareImportedNamespace(std::string_view AUri);
  struct TImportedNamespaces;
  void TransformComplexType(pugi::xml_node X, pugi::xml_node O);
  void TransformSequence(pugi::xml_node X, pugi::xml_node O);
  void TransformAll(pugi::xml_node X, pugi::xml_node O);
  void TransformComplexContent(pugi::xml_node X, pugi::xml_node O);
  void TransformSimpleContent(pugi::xml_node X, pugi::xml_node O);
  void TransformElement(pugi::xml_node X, pugi::xml_node E);
  void CopyAttributes(pugi::xml_node S, pugi::xml_node T) const;
  void TransformExtension(pugi::xml_node X, pugi::xml_node O);
  // What an extension adds to the content of its base.
  void TransformExtensionContent(pugi::xml_node X, pugi::xml_node O);
  // The types a redefine declares in place of those of the document it names.
  void TransformRedefine(pugi::xml_node X);
  void RedefineComplexType(pugi::xml_node R, pugi::xml_node O, const std::string& ANamespace);
  void RedefineGroup(pugi::xml_node R, pugi::xml_node O, const std::string& AKey);
  void TransformRestriction(pugi::xml_node X, pugi::xml_node O);
  void TransformSimpleType(pugi::xml_node X, pugi::xml_node O);
  void TransformGroup(pugi::xml_node X, pugi::xml_node O);
  void TransformAttributeGroup(pugi::xml_node X, pugi::xml_node O);
  void SetAttr(pugi::xml_node ANode, std::string_view AName, std::string_view AValue) const;
  void CopyMembers(pugi::xml_node ASource, pugi::xml_node AOwner);
  // ACopy, a copy of the member ASource, names the type ASource names.
  void CarryElementType(pugi::xml_node ASource, pugi::xml_node ACopy);
  // Notes what the type of the element declaration X (made into E) names.
  void RecordElementType(pugi::xml_node X, pugi::xml_node E, pugi::xml_node AAnonymous);
  std::vector<pugi::xml_node> CopyOf(pugi::xml_node ASource);
  // ---- references to groups and attribute groups, wherever defined ----
  void ReferToDefinition(pugi::xml_node AReference, pugi::xml_node AOwner, std::string_view ARef);
  void NoteDefinitions();
  void ResolveWaitingReferences();
  // ---- content declared on request (FullContent), and for message wrappers ----
  bool DeclaresAllContent() const { return FOptions.FullContent || FTree.WrapperContent; }
  // The declarations message parts name, and what their content takes in.
  void NoteMessageWrappers();
  // The complex type O (a restriction X of the SOAP encoding's Array) as an
  // array type of its items.
  bool IsEncodedArray(pugi::xml_node X) const;
  void TransformEncodedArray(pugi::xml_node X, pugi::xml_node O);
  // What a content the tree does not hold whole does to AOwner.
  void NoteIncomplete(pugi::xml_node AOwner);
  void TakeIncompleteness(pugi::xml_node ASource, pugi::xml_node AOwner);
  void TransformOptionalContent(pugi::xml_node X, pugi::xml_node O);
  static bool IsMixed(pugi::xml_node X);
  void TransformMixedContent(pugi::xml_node X, pugi::xml_node O);
  void TransformRestrictionContent(pugi::xml_node X, pugi::xml_node O);
  void TransformMemberElement(pugi::xml_node X, pugi::xml_node O);
  void MarkOptional(pugi::xml_node AFirst, pugi::xml_node AEnd = {});
  // ---- bases by namespace and name ----
  std::string SchemaNamespace(pugi::xml_node ASchema) const;
  // The namespace and local name AQName, written at AAt of the schema being
  // transformed, stands for; false when its prefix is declared nowhere.
  bool ResolveQName(pugi::xml_node AAt, std::string_view AQName, std::string& ANamespace,
                    std::string& ALocal) const;
  void RecordBase(pugi::xml_node X, pugi::xml_node O, pugi::xml_node AValue = {});
  pugi::xml_node ResolvedBase(pugi::xml_node AType) const;
  void DeriveFromComplexBases();
  void CollectInheritedAttributes();
  void CountTreeAttributes(std::size_t ACount);
  // Top-level nodes by name while the tree grows: FindTypeNodeByName without
  // a search over ROOT for every reference.
  struct TTreeNames;
  void OpenTopLevel(pugi::xml_node ANode);
  // AQualifiedKey (a TSchemaIndex::Key), when given, finds the node too.
  void CloseTopLevel(std::string AQualifiedKey = {});
  pugi::xml_node FindTopLevelType(std::string_view AName) const;

  // ---- type finalization ----
  void FinalizeTypes();
  void FinalizeNames();
  void FinalizeComplexTypes();
  void FinalizeEncodedArrays();
  bool InheritsContent(pugi::xml_node N) const;
  void FinalizeMember(pugi::xml_node C);
  void NameReferenceMembers(pugi::xml_node N);
  // What MakeFieldNamesUnique saw: whether a field hides a name the methods
  // use, and the fields named like a unit the methods name.
  struct TFieldNameNotes {
    std::uint8_t Hidden = 0;  // bit 1 << TBodyName for each name a field hides
    std::vector<pugi::xml_node> NamedLikeUnits;
  };
  void MakeFieldNamesUnique(pugi::xml_node N, TFieldNameNotes& ANotes);
  void FinalizeElements();
  void FinalizeBases();
  void OrderBaseFirst();

  // ---- operation subset ----
  struct TOperationSubset;
  // With Operations set: the unit declares only the chosen operations and
  // the types they reach.
  void ChooseOperations();
  TPortOperations PortOperations(std::string_view AName, pugi::xml_node APortType) const;
  // Whether the unit declares the type node, the service node, the
  // operation node (a method).
  bool DeclaresType(pugi::xml_node AType) const;
  bool DeclaresService(pugi::xml_node AService) const;
  bool DeclaresOperation(pugi::xml_node AOperation) const;

  // ---- service extraction ----
  void DetectSoapVersions();
  // The address of APort when the port speaks the selected SOAP version.
  pugi::xml_node PortAddress(pugi::xml_node APort) const;
  // The binding and port type APort names; when one is missing or the
  // binding is no SOAP binding, what is wrong (without a position) and the
  // node it is wrong at.
  struct TPortBinding {
    pugi::xml_node Binding;
    pugi::xml_node PortType;
    std::string PortTypeName;
    std::string Problem;
    pugi::xml_node ProblemAt;
  };
  TPortBinding ResolvePortBinding(pugi::xml_node APort) const;
  // The port type ABinding names; when there is none, AProblem says so.
  pugi::xml_node PortTypeOf(pugi::xml_node ABinding, std::string* AProblem) const;
  // {targetNamespace}name of a declaration of the description.
  static std::string DeclaredQName(pugi::xml_node ADeclaration);
  // Warns that AProblem (at AAt) leaves something out; the first such
  // problem, with its position, goes to AFirst.
  void LeaveOut(pugi::xml_node AAt, const std::string& AProblem, std::string_view AConsequence,
                std::string* AFirst);
  // Whether a port of a service has an address of a SOAP namespace.
  bool HasSoapPort() const;
  // "Soap Version Error", naming the document and what it lacks.
  std::string NoInterfaceError();
  // The element form every port of the unit gets.
  const char* ElementFormOfPorts() const;
  void TransformServices(TLineBuffer& AInterfaceText, TLineBuffer& AImplementationText,
                         TLineBuffer& AInitializationText, TLineBuffer& AFinalizationText);
  // AProblem: as for LeaveOut, for the ports left out.
  void TransformService(pugi::xml_node AService, pugi::xml_node ANode, std::string* AProblem = nullptr);
  void TransformOperations(pugi::xml_node ABinding, pugi::xml_node APortType, pugi::xml_node APortNode);
  // The interfaces of a description whose services offer no usable SOAP
  // port: one per SOAP binding of the version spoken (which it may set),
  // else one per port type, called as document/literal (AWarn: with a
  // warning). AProblem as for LeaveOut, for bindings without a port type.
  struct TUnboundInterface {
    pugi::xml_node Binding;  // none for a port type alone
    pugi::xml_node PortType;
    std::string Name;
  };
  std::vector<TUnboundInterface> UnboundInterfaces(std::string* AProblem, bool AWarn = true);
  // A binding, with the first of its operations of each name (letter case
  // ignored), input name and output name: where overloaded operations are
  // told apart.
  struct TBindingOperations {
    explicit TBindingOperations(pugi::xml_node ABinding);
    pugi::xml_node Binding;
    std::unordered_map<std::string, pugi::xml_node> ByNames;
  };
  pugi::xml_node BindingOperationOf(const TBindingOperations& ABinding, pugi::xml_node AOperation) const;
  void TransformOperation(pugi::xml_node AOperation, const TBindingOperations& ABinding,
                          pugi::xml_node ANode);
  pugi::xml_node FindMessage(pugi::xml_node AReference) const;
  void ReadHeaders(pugi::xml_node ABindingMessage, pugi::xml_node AHeaderNode, bool AOutput);
  // One message of an operation, as its binding sends it.
  struct TMessageRead {
    pugi::xml_node Message;
    pugi::xml_node BindingMessage;  // the binding operation's input or output
    std::string_view Operation;     // the operation's name
    bool Rpc = false;               // each part an accessor named after it
  };
  void ReadInputParts(const TMessageRead& ARead, pugi::xml_node ANode);
  // AInput: the operation's input node, whose parameters a part of the same
  // name and type makes var.
  void ReadOutputParts(const TMessageRead& ARead, pugi::xml_node ANode, pugi::xml_node AInput);
  static std::string PartTypeName(pugi::xml_node APart);
  // What a part carries.
  struct TPartType {
    pugi::xml_node Element;  // an element part's element
    pugi::xml_node Node;     // the complex or simple type node, if any
    std::string Type;        // the Pascal type
    // Why the type is a guess, as a warning says it ("has no type"); empty
    // when the part names its type.
    std::string Untyped;
  };
  TPartType PartType(pugi::xml_node APart) const;
  // Whether the element APart names is passed as the one member of its class.
  bool Unwraps(const TMessageRead& ARead, pugi::xml_node APart, const TPartType& AType);
  void WarnForOperation(pugi::xml_node AAt, std::string_view AOperation, std::string AText);

  // ---- type declarations ----
  void GenerateTypeDeclarations(TLineBuffer& AInterfaceText, TLineBuffer& AImplementationText,
                                TLineBuffer& AInitializationText, TLineBuffer& AFinalizationText);

  // ---- service interfaces ----
  void GenerateServiceInterfaces(TLineBuffer& AInterfaceText, TLineBuffer& AImplementationText,
                                 TLineBuffer& AInitializationText,
                                 TLineBuffer& AFinalizationText);
  std::string InterfaceGuid(std::string_view APortName) const;
  // "Get" and the interface name of every port of the combined document's
  // services: the factory functions' names, which no type may take.
  std::vector<std::string> FactoryNames() const;

  // ---- unit writer ----
  std::string GenerationTimeText() const;

  // ---- fields, in their declared order ----
  std::string FUsername;
  std::string FPassword;
  std::string FWsdlUri;
  std::string FBaseLocation;
  TUriInfoList FUriList;
  std::shared_ptr<pugi::xml_document> FCombineXML;
  std::unique_ptr<pugi::xml_document> FDelphiXML;
  pugi::xml_node FTypes;
  pugi::xml_node FActiveSchema;
  TFileType FFileType = ftWSDL;
  TSoapProtocolVersion FSelectedSoapVersion = spvNone;
  TSoapProtocolVersions FSupportedSoapVersions = 0;
  TSoapProtocolVersion FUserSoapVersion = spvNone;
  std::string FSoap11Pre;
  std::string FSoap12Pre;
  std::string FtargetNamespace;
  bool FDebugMode = false;
  TNameValueList FNamespaceList;

  // ---- the machinery around them, each part with its own state ----
  // What the front end chose beyond the fields above.
  struct TImportOptions {
    bool FullContent = false;
    bool Reproducible = false;
    std::int64_t SourceDateEpoch = 0;
    // The operations the unit declares (all when empty).
    std::vector<std::string> Operations;
    // Imported documents are let go once their schemas are in the tree.
    bool ReleaseImports = false;
    TRetrievalSettings Retrieval;
    std::shared_ptr<TDocumentSource> Documents = std::make_shared<TRealDocumentSource>();
  };
  TImportOptions FOptions;

  // Loading: the documents read so far, their indexes and their limits.
  struct TLoadState {
    // The records of FUriList by their URI.
    std::unordered_map<std::string_view, TURIInfo*> UriIndex;
    // The loaded documents whose references are still to be resolved, in the
    // order they are resolved (a document after those it imports).
    std::vector<TURIInfo*> RefsToResolve;
    std::shared_ptr<TSchemaIndex> SchemaIndex;
    // The copies of schemas without a namespace made for each further
    // namespace that includes them (each stands beside its original).
    std::unordered_set<const void*> ChameleonCopies;
    // Locations first reached through a definitions-level import.
    std::unordered_set<std::string> WsdlImportLocations;
    // Origin (scheme://host:port) of the root location: the user's
    // credentials go only there.
    std::string CredentialOrigin;
    // Bytes read so far by this import, against MaxTotalBytesPerImport.
    std::uint64_t TotalBytes = 0;
    // When the downloads of this import must have ended
    // (Retrieval().TimeoutSeconds from the start of LoadWSDL).
    std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
  };
  TLoadState FLoad;

  // Combination: where merged declarations go, and what the unit reads of
  // the combined schemas.
  struct TCombinationState {
    std::shared_ptr<TInsertionPoints> InsertionPoints;
    mutable std::vector<pugi::xml_node> Schemas;
    mutable TCombinedSummary Summary;
    bool ImportsReleased = false;
  };
  TCombinationState FCombination;

  // Where each parsed node came from, and the warnings placed by it.
  std::shared_ptr<TSourceMap> FSources;
  // The indexes behind the node searches while a scope is open.
  std::shared_ptr<TLookupIndexes> FLookups;

  // The tree builder: what the transformation keeps while the tree grows.
  struct TTreeBuilder {
    // Attributes of the tree, outside ROOT, whose names (and values, where a
    // name always has the same one) new attributes of that name share
    // instead of a copy each: the tree's attributes are mostly of a dozen
    // names.
    std::vector<std::pair<std::string_view, pugi::xml_attribute>> Prototypes;
    // Whether the content being transformed is optional, and repeats.
    bool Optional = false;
    bool Repeating = false;
    std::shared_ptr<TTreeNames> Names;
    std::shared_ptr<TImportedNamespaces> ImportedNamespaces;
    // What this run has added to the tree, against the limits on its size.
    std::size_t CopiedMembers = 0;
    std::size_t Attributes = 0;
    // The attributes that every node made from the schema InheritedFor
    // starts with, in order, and the same held for the nodes to name (the
    // last one).
    pugi::xml_node InheritedFor;
    std::vector<std::pair<std::string, std::string>> Inherited;
    std::vector<std::unique_ptr<TInheritedAttributes>> InheritedModels;
    // Message wrappers: the elements, types and groups message parts name,
    // and the bases and groups their content takes in. Their content is
    // declared whole (as FullContent declares it) while WrapperContent is on.
    struct TWrappers {
      // Notes the declaration; false when it was noted already.
      bool Insert(std::string_view AKind, std::string_view ANamespace, std::string_view ALocal);
      bool Contains(std::string_view AKind, std::string_view ANamespace, std::string_view ALocal) const;
      void Clear() { ByName.clear(); }
      bool Empty() const { return ByName.empty(); }
      struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view S) const { return std::hash<std::string_view>{}(S); }
      };
      // Local name -> kind and namespace of each declaration of that name.
      std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>, THash,
                         std::equal_to<>>
          ByName;
    };
    TWrappers Wrappers;
    bool WrapperContent = false;
    // The items of SOAP-encoded arrays of types of other schemas, with the
    // warning each gives when no type of that name is in the tree.
    struct TEncodedItem {
      pugi::xml_node Item;
      TWarning Unknown;
    };
    std::vector<TEncodedItem> EncodedItems;
    bool EncodedArrays = false;
    // Top-level elements: the complex type declared inside each, and those
    // declared with no type at all.
    std::unordered_map<const void*, pugi::xml_node> AnonymousTypes;
    std::unordered_set<const void*> AnonymousTypeNodes;
    std::unordered_set<const void*> UntypedElements;
    // What the "type" of each element node names, as its schema resolves it:
    // the namespace of a named type, or the type declared inside the element.
    struct TElementType {
      std::string Namespace;
      pugi::xml_node Anonymous;
    };
    std::unordered_map<const void*, TElementType> ElementTypes;
    // The schemas in the tree already (a redefined one may come before its turn).
    std::unordered_set<const void*> TransformedSchemas;
    // Complex types and groups whose content the tree does not hold whole.
    std::unordered_set<const void*> Incomplete;
  };
  TTreeBuilder FTree;

  // What the unit's parts tell each other, and the operations it keeps.
  struct TUnitState {
    // Whether a field of some class hides a name the methods use (as the
    // type finalization found; until it has run, assumed).
    bool FieldsHideBodyNames = true;
    // Ports are matched by the namespace their address is in, not by the
    // prefixes of the root: the root declares neither SOAP namespace.
    bool SoapFromAddress = false;
    // Whether the type declarations wrote "type" (no declaration, no "type").
    bool TypeSectionOpen = false;
    // The names the type declarations declared (classes, array and alias
    // types), and the classes among them, folded: what the interfaces
    // avoid, and which header types are classes.
    std::unordered_set<std::string> DeclaredTypeNames;
    TClassPlaces ClassNames;
    // Many types are declared in runs of this many, each into text of its
    // own, joined in order.
    std::size_t TypesPerRun = 128;
    std::shared_ptr<TOperationSubset> Subset;
  };
  TUnitState FUnit;

  // What the import has built, against what it has read (mutable: the
  // helpers that set tree attributes are const).
  mutable TMemoryBudget FMemory;
};

// Saves ADoc as APrefix + local time stamp + ".xml" in the working directory,
// as a new file: when that name is taken (by a file or a symbolic link), as
// APrefix + time stamp + "-2.xml", "-3.xml" and so on.
void SaveDebugSnapshot(const pugi::xml_document& ADoc, const char* APrefix);

// Creates AName for writing, exclusively (a symbolic link in its place is
// not followed: the name counts as taken), with the mode 0666 less the
// umask. The descriptor, or -1 with errno set (EEXIST: the name is taken).
int CreateNewFile(const std::string& AName);
// Writes ABytes whole to AFd; false (errno set) when it cannot.
bool WriteAll(int AFd, std::string_view ABytes);

// A file that appears whole or not at all: what is written goes to a new
// temporary file beside it, which takes its name on Commit; a temporary file
// not committed is removed. A new file gets the mode 0666 less the umask; a
// file replaced keeps its mode. A device or a pipe (/dev/null, a FIFO) is
// written to as it is. Throws Exception naming the file and the cause.
class TAtomicFile {
 public:
  explicit TAtomicFile(std::string AFileName);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;
  // The temporary file's name; empty for a device or a pipe.
  const std::string& TemporaryName() const { return FTemporary; }
  void Write(std::string_view ABytes);
  void Commit();

 private:
  [[noreturn]] void Fail(int AErr);
  void Discard();
  std::string FFileName;
  std::string FTemporary;
  int FFd = -1;
};

// Writes the bytes through a TAtomicFile.
void WriteFileAtomically(const std::string& AFileName, std::string_view ABytes);
void WriteFileAtomically(const std::string& AFileName, const TLineBuffer& AText);


// A name as a Pascal identifier that compiles: dots removed, other characters
// that cannot stand in an identifier made "_", "_" before a leading digit and
// after a reserved word.
std::string ValidIdentifier(std::string_view AName);
// Whether "-AWord-" stands in the reserved word list: what IsReservedWord
// answers for AWord between hyphens, which it asks this for.
bool IsListedWord(std::string_view AWord);
// The names taken in one scope (the fields of a class, the types of a unit,
// the parameters of a method), compared exactly or with the case of ASCII
// letters ignored. For each name that had to be numbered it keeps the number
// to try next, so that asking for one name many times stays linear.
class TTakenNames {
 public:
  explicit TTakenNames(bool AIgnoreCase = true) : FIgnoreCase(AIgnoreCase) {}
  bool Contains(std::string_view AName) const { return FKeys.contains(Key(AName)); }
  // Takes AName; false when it was taken already.
  bool Insert(std::string_view AName) { return FKeys.insert(Key(AName)).second; }
  void Erase(std::string_view AName);
  // AName when it is free, else AName followed by AFirst, AFirst + 1, ...:
  // the first that is free. The result is taken.
  std::string Unique(std::string_view AName, int AFirst);

 private:
  std::string Key(std::string_view AName) const;
  bool FIgnoreCase;
  std::unordered_set<std::string> FKeys;
  // Key of a name -> the number from which its numbered forms may be free.
  std::unordered_map<std::string, int> FNext;
};

// AName, or AName followed by 2, 3, ... : the first that ATaken does not hold
// (letter case ignored); the result is added to ATaken.
std::string UniqueIdentifier(std::string_view AName, TTakenNames& ATaken);
// The significant length of an identifier (in bytes of UTF-8, which is never
// fewer than its characters).
constexpr std::size_t MaxIdentifierLength = 255;
// AIdentifier, or, when longer than AMaxLength, its first characters, "_" and
// eight hexadecimal digits of a hash of the whole: AMaxLength bytes at most.
std::string ShortIdentifier(std::string AIdentifier,
                            std::size_t AMaxLength = MaxIdentifierLength);
// The identifier a declaration without a name is declared under.
constexpr std::string_view UnnamedIdentifier = "Unnamed";
constexpr std::string_view OrUnnamed(std::string_view AIdentifier) {
  return AIdentifier.empty() ? UnnamedIdentifier : AIdentifier;
}
// The names the generated code itself names at unit level (types, routines,
// constants, attributes, units), folded as SameTextKey folds them: no type or
// interface of the unit may take one.
const std::vector<std::string>& UnitLevelNames();
// Whether AName (letter case ignored) names what a field of a class cannot
// name in the class's methods: the methods the unit declares in a class, and
// Self.
bool IsMethodScopeName(std::string_view AName);
// Whether AName (letter case ignored) names a unit the generated unit uses.
bool IsUsedUnitName(std::string_view AName);
// What the bodies of the generated methods of a class name unqualified, which
// a field of the class, or of an ancestor, would hide: the bodies then name a
// routine, type or constant by its unit, and free an item by FreeAndNil.
enum TBodyName : std::uint8_t {
  bnInteger, bnHigh, bnSetLength, bnFreeAndNil, bnTrue, bnFalse, bnFree, bnCount
};
// The body name AName is, letter case ignored; bnCount for any other name.
TBodyName BodyNameOf(std::string_view AName);

// The names taken within one scope of the unit, letter case ignored.
class TNameScope {
 public:
  void Take(std::string_view AName);
  bool Contains(std::string_view AName) const;
  // AName (UnnamedIdentifier when empty), or AName followed by 2, 3, ...: the
  // first for which no prefix of APrefixes, followed by it, is taken; all of
  // those are taken then. The result is short enough for the longest prefix.
  std::string Free(std::string_view AName,
                   std::initializer_list<std::string_view> APrefixes = {""});

 private:
  std::unordered_set<std::string> FTaken;
  std::unordered_map<std::string, int> FNext;  // the number a name tries next
};
// The web address written into the third header line of every unit.
extern const char* const HomePageAddress;

}  // namespace tessel
