// The offline copy of an import's documents.
#include "SourceArchive.h"

#include "Encodings.h"
#include "TextCompare.h"

#include <dirent.h>
#include <fcntl.h>
#include <nettle/sha2.h>
#include <utf8proc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace tessel {

std::string Sha256Hex(std::string_view ABytes) {
  sha256_ctx Ctx;
  sha256_init(&Ctx);
  sha256_update(&Ctx, ABytes.size(), reinterpret_cast<const std::uint8_t*>(ABytes.data()));
  std::uint8_t Digest[SHA256_DIGEST_SIZE];
  sha256_digest(&Ctx, sizeof Digest, Digest);
  static const char Hex[] = "0123456789abcdef";
  std::string R;
  for (const std::uint8_t B : Digest) {
    R += Hex[B >> 4];
    R += Hex[B & 15];
  }
  return R;
}

namespace {

constexpr std::string_view ManifestName = "MANIFEST.tsv";
// Longest name of a saved file or folder, in bytes (file systems take 255).
constexpr std::size_t MaxNameBytes = 120;

// ---- saved paths ----

struct TSavedPath {
  std::vector<std::string> Folders;
  std::string Name;

  std::string Text() const {
    std::string R;
    for (const std::string& F : Folders) R += F + "/";
    return R + Name;
  }
};

bool IsSafeByte(unsigned char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '.' ||
         C == '-' || C == '_';
}

// AText (UTF-8) mapped by utf8proc with AOptions; AText itself when it cannot be.
std::string Utf8Mapped(std::string_view AText, int AOptions) {
  utf8proc_uint8_t* Out = nullptr;
  const utf8proc_ssize_t N =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(AText.data()),
                   static_cast<utf8proc_ssize_t>(AText.size()), &Out,
                   static_cast<utf8proc_option_t>(AOptions | UTF8PROC_STABLE));
  std::string R = N < 0 ? std::string(AText) : std::string(reinterpret_cast<const char*>(Out), N);
  std::free(Out);
  return R;
}

// A character beyond ASCII that a saved name may keep: a letter, a mark or a
// digit that shows (no formatting or other invisible character), is no
// slash drawn over the one before it, and is not written with ASCII
// punctuation in its compatibility form ("⒈" is "1."). Look-alike slashes
// and dots ("∕", "／", "．", "。") are punctuation or symbols: not kept.
bool IsSafeCharacter(utf8proc_int32_t ACode) {
  switch (utf8proc_category(ACode)) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME: case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
      break;
    default:
      return false;
  }
  if (utf8proc_get_property(ACode)->ignorable || ACode == 0x0337 || ACode == 0x0338) return false;
  utf8proc_uint8_t Bytes[4];
  const auto Length = utf8proc_encode_char(ACode, Bytes);
  const std::string Compatible =
      Utf8Mapped(std::string_view(reinterpret_cast<const char*>(Bytes), Length),
                 UTF8PROC_COMPOSE | UTF8PROC_COMPAT);
  return std::all_of(Compatible.begin(), Compatible.end(), [](char C) {
    const auto B = static_cast<unsigned char>(C);
    return B >= 0x80 || (IsSafeByte(B) && B != '.');
  });
}

// Names Windows gives to devices, whatever the extension ("CON", "aux.xsd",
// "com1.tar.gz").
bool IsDeviceName(std::string_view AName) {
  const std::string Stem = SameTextKey(AName.substr(0, AName.find('.')));
  if (Stem == "con" || Stem == "prn" || Stem == "aux" || Stem == "nul") return true;
  return Stem.size() == 4 && (Stem.starts_with("com") || Stem.starts_with("lpt")) && Stem[3] >= '1' &&
         Stem[3] <= '9';
}

// The stem and the extension (from the last '.', not a leading one) of a name.
std::pair<std::string, std::string> SplitExtension(const std::string& AName) {
  const auto Dot = AName.rfind('.');
  if (Dot == std::string::npos || Dot == 0) return {AName, {}};
  return {AName.substr(0, Dot), AName.substr(Dot)};
}

// AText as the name of a saved file or folder: in Unicode's composed form
// (NFC), with every character a name should not hold made '_' (see
// IsSafeCharacter), never empty, never "." or "..", ending in no '.', no
// device name of Windows, and no longer than MaxNameBytes (a cut name ends
// in a part of its hash, so that cut names stay apart).
std::string SafeName(std::string_view AText) {
  const bool Utf8 = InvalidUtf8At(AText) == std::string_view::npos;
  const std::string Text = Utf8 ? Utf8Mapped(AText, UTF8PROC_COMPOSE) : std::string(AText);
  std::string R;
  for (std::size_t I = 0; I < Text.size();) {
    const auto C = static_cast<unsigned char>(Text[I]);
    if (C < 0x80 || !Utf8) {
      R += IsSafeByte(C) ? static_cast<char>(C) : '_';
      ++I;
      continue;
    }
    utf8proc_int32_t Code = 0;
    const auto Length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(Text.data() + I),
                                         static_cast<utf8proc_ssize_t>(Text.size() - I), &Code);
    if (Length <= 0) {
      R += '_';
      ++I;
      continue;
    }
    if (IsSafeCharacter(Code)) {
      R.append(Text, I, static_cast<std::size_t>(Length));
    } else {
      R += '_';
    }
    I += static_cast<std::size_t>(Length);
  }
  if (R.find_first_not_of('.') == std::string::npos) std::replace(R.begin(), R.end(), '.', '_');
  if (R.ends_with('.')) R.back() = '_';
  if (IsDeviceName(R)) R.insert(0, "_");
  if (R.size() <= MaxNameBytes) return R;
  auto [Stem, Ext] = SplitExtension(R);
  if (Ext.size() > 24) Ext.clear();
  std::size_t Keep = MaxNameBytes - Ext.size() - 9;
  while (Keep > 0 && (static_cast<unsigned char>(Stem[Keep]) & 0xC0) == 0x80) --Keep;
  return Stem.substr(0, Keep) + "_" + Sha256Hex(AText).substr(0, 8) + Ext;
}

// A name as names are told apart: composed and case-folded, so that a copy
// moved to a file system that ignores letter case (or normalises Unicode)
// stays whole.
std::string FoldedName(std::string_view AName) {
  return Utf8Mapped(AName, UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
}

// A query parameter whose value may be a secret: its name (decoded, in
// lower case) holds one of these.
bool IsSecretParameter(std::string_view AName) {
  const std::string Name = SameTextKey(PercentDecoded(AName));
  for (const std::string_view Word :
       {"pass", "pwd", "secret", "token", "key", "auth", "sig", "session", "cred", "ticket"}) {
    if (Name.find(Word) != std::string::npos) return true;
  }
  return false;
}

// AQuery with the value of each parameter that may be a secret made "***".
std::string WithoutSecrets(std::string_view AQuery) {
  std::string R;
  for (std::size_t Start = 0; Start <= AQuery.size();) {
    const std::size_t End = std::min(AQuery.find('&', Start), AQuery.size());
    const std::string_view Parameter = AQuery.substr(Start, End - Start);
    const std::size_t Equals = Parameter.find('=');
    if (Equals != std::string_view::npos && IsSecretParameter(Parameter.substr(0, Equals))) {
      R.append(Parameter.substr(0, Equals + 1)).append("***");
    } else {
      R.append(Parameter);
    }
    if (End < AQuery.size()) R += '&';
    Start = End + 1;
  }
  return R;
}

// The file name of a URL's last segment ASegment with its query AQuery: the
// query never stands in it (it may hold a secret), a hash of it does
// instead, such that the unit named after the saved copy has the name of
// the unit of the location, and the copy of a location that is no bare
// schema never ends in ".xsd".
std::string NameWithQuery(const std::string& ASegment, std::string_view AQuery) {
  if (AQuery.empty()) return SafeName(ASegment);
  const std::string Hash = Sha256Hex(WithoutSecrets(AQuery)).substr(0, 8);
  if (ASegment.find('.') != std::string::npos) return SafeName(ASegment + "_" + Hash);
  return SafeName(ASegment) + "." + Hash;
}

std::vector<std::string> PathSegments(std::string_view APath) {
  std::vector<std::string> R;
  std::size_t Start = 0;
  while (Start <= APath.size()) {
    const auto Slash = std::min(APath.find('/', Start), APath.size());
    if (Slash > Start) R.emplace_back(APath.substr(Start, Slash - Start));
    Start = Slash + 1;
  }
  return R;
}

// Where a URL would be saved: a folder for its host and port, its path's
// folders, its last segment with its query.
TSavedPath UrlPath(const std::string& AIdentity) {
  const std::string Plain = SplitUrlCredentials(AIdentity).Url;
  std::string_view Url = Plain;
  Url = Url.substr(0, Url.find('#'));
  const auto Scheme = Url.find("://");
  Url.remove_prefix(Scheme + 3);
  const auto PathStart = std::min(Url.find_first_of("/?"), Url.size());
  const std::string_view Authority = Url.substr(0, PathStart);
  std::string_view Rest = Url.substr(PathStart);
  const auto QueryStart = std::min(Rest.find('?'), Rest.size());
  const std::string_view Query =
      QueryStart < Rest.size() ? Rest.substr(QueryStart + 1) : std::string_view();
  const std::string_view Path = Rest.substr(0, QueryStart);

  TSavedPath R;
  std::string Host(Authority);
  std::replace(Host.begin(), Host.end(), ':', '_');
  R.Folders.push_back(SafeName(Host));
  std::vector<std::string> Segments = PathSegments(Path);
  const bool Folder = Segments.empty() || Path.ends_with('/');
  std::string Last = Folder ? std::string("index") : Segments.back();
  if (!Folder) Segments.pop_back();
  for (const std::string& S : Segments) R.Folders.push_back(SafeName(S));
  R.Name = NameWithQuery(Last, Query);
  return R;
}

// Paths taken so far, compared as FoldedName compares names.
class TPathSet {
 public:
  TPathSet() { FFiles.insert(FoldedName(ManifestName)); }

  // APath, or APath with a number added to its name; at the top when a file
  // stands where one of its folders would be.
  TSavedPath Take(TSavedPath APath) {
    if (!FolderFree(APath.Folders)) APath.Folders.clear();
    const auto [Stem, Ext] = SplitExtension(APath.Name);
    for (int N = 2; !NameFree(APath); ++N) APath.Name = Stem + "_" + std::to_string(N) + Ext;
    std::string Key;
    for (const std::string& F : APath.Folders) {
      Key += FoldedName(F) + "/";
      FFolders.insert(Key.substr(0, Key.size() - 1));
    }
    FFiles.insert(Key + FoldedName(APath.Name));
    return APath;
  }

 private:
  bool FolderFree(const std::vector<std::string>& AFolders) const {
    std::string Key;
    for (const std::string& F : AFolders) {
      Key += FoldedName(F);
      if (FFiles.contains(Key)) return false;
      Key += "/";
    }
    return true;
  }
  bool NameFree(const TSavedPath& APath) const {
    const std::string Key = FoldedName(APath.Text());
    return !FFiles.contains(Key) && !FFolders.contains(Key);
  }

  std::unordered_set<std::string> FFiles;
  std::unordered_set<std::string> FFolders;
};

// AToFile's path relative to the folder of AFromFile.
std::string RelativePath(const TSavedPath& AFrom, const TSavedPath& ATo) {
  std::size_t Common = 0;
  while (Common < AFrom.Folders.size() && Common < ATo.Folders.size() &&
         AFrom.Folders[Common] == ATo.Folders[Common]) {
    ++Common;
  }
  std::string R;
  for (std::size_t I = Common; I < AFrom.Folders.size(); ++I) R += "../";
  for (std::size_t I = Common; I < ATo.Folders.size(); ++I) R += ATo.Folders[I] + "/";
  return R + ATo.Name;
}

TSavedPath SplitSaved(const std::string& APath) {
  TSavedPath R;
  R.Folders = PathSegments(APath);
  R.Name = R.Folders.back();
  R.Folders.pop_back();
  return R;
}

// ---- rewriting references ----

bool IsReferenceAttribute(pugi::xml_node AElement, std::string_view AAttribute) {
  const std::string_view Kind = LocalName(AElement.name());
  if (AAttribute == "schemaLocation") return Kind == "import" || Kind == "include" || Kind == "redefine";
  return AAttribute == "location" && Kind == "import";
}

template <typename Visit>
void ForEachElement(const pugi::xml_document& ADoc, Visit AVisit) {
  ForEachNodeFrom(ADoc.document_element(), [&](pugi::xml_node N) {
    if (N.type() == pugi::node_element) AVisit(N);
  });
}

// The range of the value of attribute AName in the start tag whose name
// begins at AAt of AText; {npos, npos} when the tag has no such attribute.
std::pair<std::size_t, std::size_t> AttributeValueRange(std::string_view AText, std::size_t AAt,
                                                        std::string_view AName) {
  constexpr std::pair<std::size_t, std::size_t> None{std::string_view::npos, std::string_view::npos};
  auto IsSpace = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
  std::size_t I = AAt;
  while (I < AText.size() && !IsSpace(AText[I]) && AText[I] != '>' && AText[I] != '/') ++I;
  for (;;) {
    while (I < AText.size() && IsSpace(AText[I])) ++I;
    if (I >= AText.size() || AText[I] == '>' || AText[I] == '/') return None;
    const std::size_t NameStart = I;
    while (I < AText.size() && !IsSpace(AText[I]) && AText[I] != '=') ++I;
    const std::string_view Name = AText.substr(NameStart, I - NameStart);
    while (I < AText.size() && IsSpace(AText[I])) ++I;
    if (I >= AText.size() || AText[I] != '=') return None;
    ++I;
    while (I < AText.size() && IsSpace(AText[I])) ++I;
    if (I >= AText.size() || (AText[I] != '"' && AText[I] != '\'')) return None;
    const char Quote = AText[I++];
    const std::size_t ValueEnd = AText.find(Quote, I);
    if (ValueEnd == std::string_view::npos) return None;
    if (Name == AName) return {I, ValueEnd};
    I = ValueEnd + 1;
  }
}

bool HasWideEncoding(std::string_view B) {
  if (B.size() >= 2 && ((B[0] == '\xFE' && B[1] == '\xFF') || (B[0] == '\xFF' && B[1] == '\xFE'))) {
    return true;
  }
  return B.size() >= 4 && (B[0] == 0 || B[1] == 0);
}

std::string DeclaredEncodingOf(const pugi::xml_document& ADoc) {
  for (pugi::xml_node N = ADoc.first_child(); N; N = N.next_sibling()) {
    if (N.type() == pugi::node_declaration) return SameTextKey(N.attribute("encoding").value());
  }
  return {};
}

bool IsAscii(std::string_view AText) {
  return std::all_of(AText.begin(), AText.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

std::string EscapedValue(std::string_view AValue) {
  std::string R;
  for (const char C : AValue) {
    switch (C) {
      case '&': R += "&amp;"; break;
      case '<': R += "&lt;"; break;
      case '"': R += "&quot;"; break;
      case '\'': R += "&apos;"; break;
      default: R += C;
    }
  }
  return R;
}

struct TChange {
  std::size_t Element;  // index in document order
  std::string Attribute;
  std::string Value;
};

// AChanges made in the bytes themselves, everything else kept byte for
// byte; nullopt when the bytes are not ASCII-compatible or the markup
// cannot be matched up.
std::optional<std::string> PatchedText(std::string_view ABytes, const std::vector<TChange>& AChanges) {
  if (HasWideEncoding(ABytes)) return std::nullopt;
  // The markup as it stands in the bytes: parsed as they are, no conversion.
  pugi::xml_document Raw;
  if (!Raw.load_buffer(ABytes.data(), ABytes.size(), XmlParseOptions | pugi::parse_declaration,
                       pugi::encoding_utf8)) {
    return std::nullopt;
  }
  const std::string Declared = DeclaredEncodingOf(Raw);
  const bool Utf8 = Declared.empty() || Declared == "utf-8" || Declared == "utf8";
  std::vector<pugi::xml_node> Elements;
  ForEachElement(Raw, [&](pugi::xml_node N) { Elements.push_back(N); });
  std::vector<std::tuple<std::size_t, std::size_t, std::string>> Replacements;
  for (const TChange& C : AChanges) {
    if (C.Element >= Elements.size() || (!Utf8 && !IsAscii(C.Value))) return std::nullopt;
    const pugi::xml_node E = Elements[C.Element];
    const auto At = static_cast<std::size_t>(E.offset_debug());
    const std::string_view Name = E.name();
    if (At == 0 || At > ABytes.size() || ABytes[At - 1] != '<' ||
        ABytes.substr(At, Name.size()) != Name) {
      return std::nullopt;
    }
    const auto [Begin, End] = AttributeValueRange(ABytes, At, C.Attribute);
    if (Begin == std::string_view::npos) return std::nullopt;
    Replacements.emplace_back(Begin, End, EscapedValue(C.Value));
  }
  std::sort(Replacements.begin(), Replacements.end());
  std::string R;
  std::size_t Done = 0;
  for (const auto& [Begin, End, Value] : Replacements) {
    if (Begin < Done) return std::nullopt;
    R.append(ABytes.substr(Done, Begin - Done));
    R += Value;
    Done = End;
  }
  R.append(ABytes.substr(Done));
  return R;
}

// ---- writing below a folder ----

[[noreturn]] void FailWith(const std::string& APath, const std::string& AWhat, int AErr) {
  throw Exception(APath + ": " + AWhat + ": " + std::strerror(AErr));
}

// The folder AName below AParent, not followed when it is a symbolic link.
TFd OpenFolderAt(int AParent, const std::string& AName) {
  return TFd(::openat(AParent, AName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// A listing of the folder AFolder (which stays open); nullptr when it cannot be read.
DIR* OpenListing(int AFolder) {
  const int Fd = ::dup(AFolder);
  if (Fd < 0) return nullptr;
  DIR* D = ::fdopendir(Fd);
  if (!D) ::close(Fd);
  return D;
}

// Removes the folder AName below AParent with everything in it, never
// following a symbolic link. Only for folders this program made.
void RemoveTree(int AParent, const std::string& AName) {
  TFd Folder = OpenFolderAt(AParent, AName);
  if (Folder.Get() < 0) {
    ::unlinkat(AParent, AName.c_str(), 0);
    return;
  }
  std::vector<std::pair<std::string, bool>> Entries;  // name, is a folder
  if (DIR* D = OpenListing(Folder.Get())) {
    while (const dirent* E = ::readdir(D)) {
      const std::string_view Name = E->d_name;
      if (Name == "." || Name == "..") continue;
      Entries.emplace_back(std::string(Name), E->d_type == DT_DIR);
    }
    ::closedir(D);
  }
  for (const auto& [Name, IsFolder] : Entries) {
    if (IsFolder) {
      RemoveTree(Folder.Get(), Name);
    } else {
      ::unlinkat(Folder.Get(), Name.c_str(), 0);
    }
  }
  ::unlinkat(AParent, AName.c_str(), AT_REMOVEDIR);
}

// A new folder below AParent named AStem and a random suffix; its name.
std::string MakeTemporaryFolder(int AParent, const std::string& AShownParent, const std::string& AStem) {
  std::random_device Random;
  for (int Try = 0;; ++Try) {
    char Suffix[24];
    std::snprintf(Suffix, sizeof Suffix, "%08x%08x", Random(), Random());
    const std::string Name = AStem + Suffix;
    if (::mkdirat(AParent, Name.c_str(), 0755) == 0) return Name;
    if (errno != EEXIST || Try > 100) FailWith(AShownParent, "cannot create a temporary folder", errno);
  }
}

// The folder APath's folders lead to below ARoot, each made when missing
// (AMade learns which, as paths relative to ARoot) and never a symbolic
// link. AShown names ARoot in errors.
TFd FoldersOf(int ARoot, const TSavedPath& APath, const std::string& AShown,
              std::vector<std::string>* AMade) {
  TFd Dir(::dup(ARoot));
  std::string Rel;
  for (const std::string& F : APath.Folders) {
    Rel += F;
    if (::mkdirat(Dir.Get(), F.c_str(), 0755) == 0) {
      if (AMade) AMade->push_back(Rel);
    } else if (errno != EEXIST) {
      FailWith(AShown + Rel, "cannot create the folder", errno);
    }
    TFd Sub = OpenFolderAt(Dir.Get(), F);
    if (Sub.Get() < 0) {
      const int Err = errno;
      if (Err == ELOOP || Err == ENOTDIR) {
        throw Exception(AShown + Rel + ": not a folder (a file or a symbolic link stands there)");
      }
      FailWith(AShown + Rel, "cannot open the folder", Err);
    }
    Dir = std::move(Sub);
    Rel += "/";
  }
  return Dir;
}

// A field of MANIFEST.tsv: tabs, line breaks and backslashes escaped.
std::string TsvField(std::string_view AText) {
  std::string R;
  for (const char C : AText) {
    switch (C) {
      case '\t': R += "\\t"; break;
      case '\n': R += "\\n"; break;
      case '\r': R += "\\r"; break;
      case '\\': R += "\\\\"; break;
      default: R += C;
    }
  }
  return R;
}

}  // namespace

void TSourceArchive::Add(const TDocumentLoaded& ADocument) {
  FDocuments.push_back({ADocument.Identity, ADocument.FinalLocation, std::string(ADocument.Content)});
}

std::vector<std::string> TSourceArchive::SavedPaths(std::size_t AMaxPathBytes) const {
  // Files below the deepest folder that holds them all.
  std::vector<std::string> Common;
  bool AnyFile = false;
  for (const TDocument& D : FDocuments) {
    if (IsUrl(D.Identity)) continue;
    std::vector<std::string> Folders = PathSegments(D.Identity);
    if (!Folders.empty()) Folders.pop_back();
    if (!AnyFile) {
      Common = std::move(Folders);
      AnyFile = true;
      continue;
    }
    std::size_t N = 0;
    while (N < Common.size() && N < Folders.size() && Common[N] == Folders[N]) ++N;
    Common.resize(N);
  }

  TPathSet Taken;
  std::vector<std::string> Paths;
  for (const TDocument& D : FDocuments) {
    TSavedPath Wanted;
    if (IsUrl(D.Identity)) {
      Wanted = UrlPath(D.Identity);
    } else {
      std::vector<std::string> Segments = PathSegments(D.Identity);
      if (Segments.empty()) Segments.emplace_back("document");
      for (std::size_t I = Common.size(); I + 1 < Segments.size(); ++I) {
        Wanted.Folders.push_back(SafeName(Segments[I]));
      }
      Wanted.Name = SafeName(Segments.back());
    }
    if (Wanted.Text().size() > AMaxPathBytes) {
      // A chain of folders too long for a path: one folder, named after it.
      std::string Chain;
      for (const std::string& F : Wanted.Folders) Chain += F + "/";
      Wanted.Folders.assign(1, "deep_" + Sha256Hex(Chain).substr(0, 16));
    }
    Paths.push_back(Taken.Take(std::move(Wanted)).Text());
  }
  return Paths;
}

std::string TSourceArchive::Rewritten(std::string_view ABytes, const std::string& ADocName,
                                      const TTarget& ATarget) {
  pugi::xml_document Doc;
  ParseXmlBytes(Doc, ABytes, ADocName);
  std::vector<TChange> Changes;
  std::size_t Index = 0;
  ForEachElement(Doc, [&](pugi::xml_node E) {
    for (pugi::xml_attribute A = E.first_attribute(); A; A = A.next_attribute()) {
      if (!IsReferenceAttribute(E, A.name())) continue;
      if (std::optional<std::string> Value = ATarget(A.value())) {
        Changes.push_back({Index, A.name(), std::move(*Value)});
      }
    }
    ++Index;
  });
  if (Changes.empty()) return std::string(ABytes);
  if (std::optional<std::string> Patched = PatchedText(ABytes, Changes)) return std::move(*Patched);
  // Written out again, in UTF-8.
  std::vector<pugi::xml_node> Elements;
  ForEachElement(Doc, [&](pugi::xml_node N) { Elements.push_back(N); });
  for (const TChange& C : Changes) {
    Elements[C.Element].attribute(C.Attribute.c_str()).set_value(C.Value.c_str());
  }
  std::ostringstream Out;
  Out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  Doc.save(Out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(Out).str();
}

std::string TSourceArchive::SavedBytes(std::size_t AIndex, const std::vector<std::string>& APaths) const {
  const TDocument& D = FDocuments[AIndex];
  const TSavedPath From = SplitSaved(APaths[AIndex]);
  return Rewritten(D.Bytes, RedactLocation(D.Identity), [&](std::string_view AValue) -> std::optional<std::string> {
    const std::string Target = DocumentIdentity(ResolveReference(D.FinalLocation, AValue));
    for (std::size_t I = 0; I < FDocuments.size(); ++I) {
      if (FDocuments[I].Identity == Target) return RelativePath(From, SplitSaved(APaths[I]));
    }
    return std::nullopt;
  });
}

std::string TSourceArchive::ManifestLocation(const std::string& AIdentity) {
  if (!IsUrl(AIdentity)) return AIdentity;
  const std::string Url = SplitUrlCredentials(AIdentity).Url;
  const auto Query = Url.find('?');
  if (Query == std::string::npos) return Url;
  return Url.substr(0, Query + 1) + WithoutSecrets(std::string_view(Url).substr(Query + 1));
}

std::string TSourceArchive::Save(const std::string& ADir, bool AForce) const {
  const TSourceFolder Folder(ADir, AForce);
  Folder.CheckHoldsNoSource(*this);
  TStagedCopy Copy(Folder, *this);
  Copy.Commit();
  Copy.Finish();
  return Copy.Root();
}

// ---- the copy's folder ----

TFd& TFd::operator=(TFd&& A) noexcept {
  if (this != &A) {
    Close();
    FFd = A.Release();
  }
  return *this;
}

int TFd::Close() { return FFd < 0 ? 0 : ::close(Release()); }

namespace {

// Longest path the system opens, its terminating zero included.
constexpr std::size_t MaxPathBytes = 4096;
// The longest name of a temporary folder, and the '/' after it.
constexpr std::size_t TemporaryNameBytes = 32;
constexpr std::string_view StagingStem = ".tessel-new-";
constexpr std::string_view BackupStem = ".tessel-old-";

bool IsEmptyFolder(int AFolder) {
  DIR* D = OpenListing(AFolder);
  if (!D) return false;
  bool Empty = true;
  while (const dirent* E = ::readdir(D)) {
    const std::string_view Name = E->d_name;
    if (Name != "." && Name != "..") {
      Empty = false;
      break;
    }
  }
  ::closedir(D);
  return Empty;
}

}  // namespace

TSourceFolder::TSourceFolder(std::string ADir, bool AForce) : FDir(std::move(ADir)) {
  std::string Path = FDir;
  while (Path.size() > 1 && Path.ends_with('/')) Path.pop_back();
  const auto Slash = Path.rfind('/');
  const std::string Parent = Slash == std::string::npos ? "." : Slash == 0 ? "/" : Path.substr(0, Slash);
  FName = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  if (FName.empty() || FName == "." || FName == "..") {
    // "." or "/": the folder itself, reached from its own parent.
    std::error_code Ec;
    const auto Full = std::filesystem::weakly_canonical(std::filesystem::absolute(FDir, Ec), Ec);
    if (Ec || !Full.has_parent_path() || Full == Full.root_path()) {
      throw Exception(FDir + ": cannot take a copy (name a folder below it)");
    }
    FName = Full.filename().string();
    FParent = TFd(::open(Full.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  } else {
    FParent = TFd(::open(Parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }
  if (FParent.Get() < 0) FailWith(FDir, "cannot open the folder it goes into", errno);
  struct stat St {};
  if (::fstatat(FParent.Get(), FName.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) FailWith(FDir, "cannot look at the folder", errno);
  } else if (S_ISLNK(St.st_mode)) {
    throw Exception(FDir + ": is a symbolic link; name the folder it leads to");
  } else if (!S_ISDIR(St.st_mode)) {
    throw Exception(FDir + ": not a folder");
  } else {
    FFolder = OpenFolderAt(FParent.Get(), FName);
    if (FFolder.Get() < 0) FailWith(FDir, "cannot open the folder", errno);
    if (!AForce && !IsEmptyFolder(FFolder.Get())) {
      throw Exception(FDir + ": the folder holds files already; --force writes into it all the same");
    }
  }
  std::error_code Ec;
  FAbsolute = std::filesystem::absolute(FDir, Ec).lexically_normal().string();
  if (MaxSavedPathBytes() < 2 * MaxNameBytes) {
    throw Exception(FDir + ": the folder's path is too long to take a copy");
  }
}

std::size_t TSourceFolder::MaxSavedPathBytes() const {
  const std::size_t Used = FAbsolute.size() + 1 + TemporaryNameBytes;
  return Used + 1 >= MaxPathBytes ? 0
                                  : std::min(MaxPathBytes - 1 - Used, TSourceArchive::MaxSavedPathBytes);
}

void TSourceFolder::CheckHoldsNoSource(const TSourceArchive& AArchive) const {
  struct stat Folder {};
  if (FFolder.Get() < 0 || ::fstat(FFolder.Get(), &Folder) != 0) return;
  for (const auto& D : AArchive.FDocuments) {
    if (IsUrl(D.Identity)) continue;
    std::filesystem::path P = std::filesystem::path(D.Identity).parent_path();
    for (;;) {
      struct stat St {};
      if (::stat(P.c_str(), &St) == 0 && St.st_dev == Folder.st_dev && St.st_ino == Folder.st_ino) {
        throw Exception(FDir + ": holds documents the import read (" + D.Identity +
                        "); save the copy into another folder");
      }
      if (!P.has_relative_path()) break;
      P = P.parent_path();
    }
  }
}

// ---- the staged copy ----

TStagedCopy::TStagedCopy(const TSourceFolder& AFolder, const TSourceArchive& AArchive)
    : FFolder(AFolder), FNewFolder(AFolder.FFolder.Get() < 0) {
  const std::vector<std::string> Paths = AArchive.SavedPaths(AFolder.MaxSavedPathBytes());
  const int Base = FNewFolder ? FFolder.FParent.Get() : FFolder.FFolder.Get();
  const std::string Shown = FFolder.FDir + (FFolder.FDir.ends_with('/') ? "" : "/");
  FStaging = MakeTemporaryFolder(Base, FFolder.FDir, std::string(StagingStem));
  try {
    const TFd Staging = OpenFolderAt(Base, FStaging);
    if (Staging.Get() < 0) FailWith(FFolder.FDir, "cannot open a temporary folder", errno);
    std::string Manifest = "location\tpath\tbytes\tsha256\n";
    for (std::size_t I = 0; I < AArchive.FDocuments.size(); ++I) {
      const std::string Bytes = AArchive.SavedBytes(I, Paths);
      const TSavedPath Path = SplitSaved(Paths[I]);
      const TFd Dir = FoldersOf(Staging.Get(), Path, Shown, nullptr);
      TFd File(::openat(Dir.Get(), Path.Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
      if (File.Get() < 0 || !WriteAll(File.Get(), Bytes) || File.Close() != 0) {
        FailWith(Shown + Paths[I], "cannot write the file", errno);
      }
      Manifest += TsvField(TSourceArchive::ManifestLocation(AArchive.FDocuments[I].Identity)) + "\t" +
                  TsvField(Paths[I]) + "\t" + std::to_string(Bytes.size()) + "\t" + Sha256Hex(Bytes) + "\n";
    }
    TFd File(::openat(Staging.Get(), std::string(ManifestName).c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (File.Get() < 0 || !WriteAll(File.Get(), Manifest) || File.Close() != 0) {
      FailWith(Shown + std::string(ManifestName), "cannot write the file", errno);
    }
  } catch (...) {
    Clean();
    throw;
  }
  FPaths = Paths;
  FPaths.emplace_back(ManifestName);
  FRoot = Paths.empty() ? std::string() : Paths.front();
  FCount = Paths.size();
}

TStagedCopy::~TStagedCopy() {
  if (FCommitted && !FFinished) Rollback();
  Clean();
}

void TStagedCopy::Clean() {
  const int Base = FNewFolder ? FFolder.FParent.Get() : FFolder.FFolder.Get();
  if (!FStaging.empty()) RemoveTree(Base, FStaging);
  if (!FBackups.empty()) RemoveTree(FFolder.FFolder.Get(), FBackups);
  FStaging.clear();
  FBackups.clear();
}

void TStagedCopy::Commit() {
  const std::string Shown = FFolder.FDir + (FFolder.FDir.ends_with('/') ? "" : "/");
  FCommitted = true;
  if (FNewFolder) {
    // The whole folder at once; one made by someone else meanwhile stays.
    const int Parent = FFolder.FParent.Get();
    if (::renameat2(Parent, FStaging.c_str(), Parent, FFolder.FName.c_str(), RENAME_NOREPLACE) != 0) {
      const int Err = errno;
      FCommitted = false;
      FailWith(FFolder.FDir, "cannot move the copy into place", Err);
    }
    FStaging.clear();
    return;
  }
  // File by file into the folder; what stood there is kept aside.
  const int Folder = FFolder.FFolder.Get();
  try {
    FBackups = MakeTemporaryFolder(Folder, FFolder.FDir, std::string(BackupStem));
    const TFd Staging = OpenFolderAt(Folder, FStaging);
    const TFd Backups = OpenFolderAt(Folder, FBackups);
    if (Staging.Get() < 0 || Backups.Get() < 0) FailWith(FFolder.FDir, "cannot open a temporary folder", errno);
    for (const std::string& P : FPaths) {
      const TSavedPath Path = SplitSaved(P);
      const TFd Into = FoldersOf(Folder, Path, Shown, &FMadeFolders);
      const TFd From = FoldersOf(Staging.Get(), Path, Shown, nullptr);
      TMove Move{P, {}};
      struct stat St {};
      if (::fstatat(Into.Get(), Path.Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(St.st_mode)) throw Exception(Shown + P + ": a folder stands where the copy goes");
        Move.Backup = std::to_string(FMoves.size());
        if (::renameat(Into.Get(), Path.Name.c_str(), Backups.Get(), Move.Backup.c_str()) != 0) {
          FailWith(Shown + P, "cannot move the file aside", errno);
        }
      }
      if (::renameat(From.Get(), Path.Name.c_str(), Into.Get(), Path.Name.c_str()) != 0) {
        const int Err = errno;
        if (!Move.Backup.empty()) ::renameat(Backups.Get(), Move.Backup.c_str(), Into.Get(), Path.Name.c_str());
        FailWith(Shown + P, "cannot move the file into place", Err);
      }
      FMoves.push_back(std::move(Move));
    }
  } catch (...) {
    Rollback();
    throw;
  }
}

void TStagedCopy::Rollback() {
  if (!FCommitted || FFinished) return;
  FCommitted = false;
  if (FNewFolder) {
    RemoveTree(FFolder.FParent.Get(), FFolder.FName);
    return;
  }
  const int Folder = FFolder.FFolder.Get();
  const TFd Backups = OpenFolderAt(Folder, FBackups);
  for (auto It = FMoves.rbegin(); It != FMoves.rend(); ++It) {
    const TSavedPath Path = SplitSaved(It->Path);
    const TFd Into = FoldersOf(Folder, Path, FFolder.FDir, nullptr);
    if (It->Backup.empty()) {
      ::unlinkat(Into.Get(), Path.Name.c_str(), 0);
    } else {
      ::renameat(Backups.Get(), It->Backup.c_str(), Into.Get(), Path.Name.c_str());
    }
  }
  FMoves.clear();
  for (auto It = FMadeFolders.rbegin(); It != FMadeFolders.rend(); ++It) {
    ::unlinkat(Folder, It->c_str(), AT_REMOVEDIR);
  }
  FMadeFolders.clear();
}

void TStagedCopy::Finish() {
  FFinished = true;
  Clean();
}

}  // namespace tessel
