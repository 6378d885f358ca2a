// The offline copy of an import's documents.
#include "SourceArchive.h"

#include "Encodings.h"
#include "TextCompare.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The stem and the extension (from the last '.', not a leading one) of a name.
std::pair<std::string, std::string> SplitExtension(const std::string& AName) {
  const auto Dot = AName.rfind('.');
  if (Dot == std::string::npos || Dot == 0) return {AName, {}};
  return {AName.substr(0, Dot), AName.substr(Dot)};
}

// AText with every byte a file name should not hold made '_' (other
// letters kept when AText is UTF-8), never empty, never "." or "..", and no
// longer than MaxNameBytes (a cut name ends in a part of its hash, so that
// cut names stay apart).
std::string SafeName(std::string_view AText) {
  const bool Utf8 = InvalidUtf8At(AText) == std::string_view::npos;
  std::string R;
  for (const char Ch : AText) {
    const auto C = static_cast<unsigned char>(Ch);
    R += IsSafeByte(C) || (Utf8 && C >= 0x80) ? Ch : '_';
  }
  if (R.find_first_not_of('.') == std::string::npos) std::replace(R.begin(), R.end(), '.', '_');
  if (R.size() <= MaxNameBytes) return R;
  auto [Stem, Ext] = SplitExtension(R);
  if (Ext.size() > 24) Ext.clear();
  std::size_t Keep = MaxNameBytes - Ext.size() - 9;
  while (Keep > 0 && (static_cast<unsigned char>(Stem[Keep]) & 0xC0) == 0x80) --Keep;
  return Stem.substr(0, Keep) + "_" + Sha256Hex(AText).substr(0, 8) + Ext;
}

// The file name of a URL's last segment ASegment with its query AQuery,
// such that the unit named after the saved copy has the name of the unit of
// the location, and a bare schema stays one (and only it).
std::string NameWithQuery(const std::string& ASegment, std::string_view AQuery) {
  if (AQuery.empty()) return SafeName(ASegment);
  std::string Query = SafeName(AQuery);
  std::replace(Query.begin(), Query.end(), '.', '_');
  if (ASegment.find('.') != std::string::npos) return SafeName(ASegment + "_" + Query);
  if (SameText(Query, "xsd")) Query.insert(0, "_");
  return SafeName(ASegment) + "." + Query;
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

// Paths taken so far, compared without regard to case (a copy moved to a
// file system that ignores case stays whole).
class TPathSet {
 public:
  TPathSet() { FFiles.insert(SameTextKey(ManifestName)); }

  // APath, or APath with a number added to its name; at the top when a file
  // stands where one of its folders would be.
  TSavedPath Take(TSavedPath APath) {
    if (!FolderFree(APath.Folders)) APath.Folders.clear();
    const auto [Stem, Ext] = SplitExtension(APath.Name);
    for (int N = 2; !NameFree(APath); ++N) APath.Name = Stem + "_" + std::to_string(N) + Ext;
    std::string Key;
    for (const std::string& F : APath.Folders) {
      Key += SameTextKey(F) + "/";
      FFolders.insert(Key.substr(0, Key.size() - 1));
    }
    FFiles.insert(Key + SameTextKey(APath.Name));
    return APath;
  }

 private:
  bool FolderFree(const std::vector<std::string>& AFolders) const {
    std::string Key;
    for (const std::string& F : AFolders) {
      Key += SameTextKey(F);
      if (FFiles.contains(Key)) return false;
      Key += "/";
    }
    return true;
  }
  bool NameFree(const TSavedPath& APath) const {
    const std::string Key = SameTextKey(APath.Text());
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

class TFd {
 public:
  explicit TFd(int AFd = -1) : FFd(AFd) {}
  TFd(TFd&& A) noexcept : FFd(std::exchange(A.FFd, -1)) {}
  TFd& operator=(TFd&& A) noexcept {
    if (this != &A) {
      Close();
      FFd = std::exchange(A.FFd, -1);
    }
    return *this;
  }
  ~TFd() { Close(); }
  int Get() const { return FFd; }
  int Close() { return FFd < 0 ? 0 : ::close(std::exchange(FFd, -1)); }

 private:
  int FFd;
};

bool WriteAll(int AFd, std::string_view ABytes) {
  while (!ABytes.empty()) {
    const ssize_t N = ::write(AFd, ABytes.data(), ABytes.size());
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return false;
    ABytes.remove_prefix(static_cast<std::size_t>(N));
  }
  return true;
}

// Writes files at paths below one folder, never following a symbolic link
// below it, and removes what it created when asked to.
class TFolderWriter {
 public:
  explicit TFolderWriter(std::string ADir) : FDir(std::move(ADir)) {
    std::error_code Ec;
    FCreatedDir = std::filesystem::create_directories(FDir, Ec);
    FRoot = TFd(::open(FDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (FRoot.Get() < 0) FailWith(FDir, "cannot open the folder", Ec ? Ec.value() : errno);
  }

  void Write(const TSavedPath& APath, std::string_view ABytes, bool AReplace) {
    TFd Dir(::dup(FRoot.Get()));
    std::string Rel;
    for (const std::string& F : APath.Folders) {
      Rel += F;
      if (::mkdirat(Dir.Get(), F.c_str(), 0755) == 0) {
        FCreated.push_back({Rel, true});
      } else if (errno != EEXIST) {
        FailWith(Shown(Rel), "cannot create the folder", errno);
      }
      TFd Sub(::openat(Dir.Get(), F.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (Sub.Get() < 0) {
        const int Err = errno;
        if (Err == ELOOP || Err == ENOTDIR) {
          throw Exception(Shown(Rel) + ": not a folder (a file or a symbolic link stands there)");
        }
        FailWith(Shown(Rel), "cannot open the folder", Err);
      }
      Dir = std::move(Sub);
      Rel += "/";
    }
    const std::string Target = Rel + APath.Name;
    if (!AReplace) {
      TFd File(::openat(Dir.Get(), APath.Name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
      if (File.Get() < 0) FailWith(Shown(Target), "cannot create the file", errno);
      FCreated.push_back({Target, false});
      if (!WriteAll(File.Get(), ABytes) || File.Close() != 0) {
        FailWith(Shown(Target), "cannot write the file", errno);
      }
      return;
    }
    // Replaced whole: a new file renamed over the old one (or over a link,
    // which is replaced, not followed).
    std::string Temp;
    TFd File;
    std::random_device Random;
    for (int Try = 0; File.Get() < 0; ++Try) {
      Temp = "." + APath.Name.substr(0, MaxNameBytes) + "." + std::to_string(Random());
      File = TFd(::openat(Dir.Get(), Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
      if (File.Get() < 0 && (errno != EEXIST || Try > 100)) {
        FailWith(Shown(Target), "cannot create the file", errno);
      }
    }
    struct stat Old {};
    const bool Existed = ::fstatat(Dir.Get(), APath.Name.c_str(), &Old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!WriteAll(File.Get(), ABytes) || File.Close() != 0 ||
        ::renameat(Dir.Get(), Temp.c_str(), Dir.Get(), APath.Name.c_str()) != 0) {
      const int Err = errno;
      ::unlinkat(Dir.Get(), Temp.c_str(), 0);
      FailWith(Shown(Target), "cannot write the file", Err);
    }
    if (!Existed) FCreated.push_back({Target, false});
  }

  // Removes the files and folders this writer created, the last first.
  void Undo() {
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) {
      ::unlinkat(FRoot.Get(), It->first.c_str(), It->second ? AT_REMOVEDIR : 0);
    }
    FCreated.clear();
    if (FCreatedDir) ::rmdir(FDir.c_str());
  }

 private:
  std::string Shown(const std::string& ARel) const {
    return FDir + (FDir.ends_with('/') ? "" : "/") + ARel;
  }

  std::string FDir;
  bool FCreatedDir = false;
  TFd FRoot;
  std::vector<std::pair<std::string, bool>> FCreated;  // path, is a folder
};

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

std::vector<std::string> TSourceArchive::SavedPaths() const {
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

void TSourceArchive::CheckFolder(const std::string& ADir, bool AForce) {
  std::error_code Ec;
  const auto Status = std::filesystem::status(ADir, Ec);
  if (!std::filesystem::exists(Status)) return;
  if (!std::filesystem::is_directory(Status)) throw Exception(ADir + ": not a folder");
  if (!AForce && HoldsFiles(ADir)) throw Exception(ADir + ": the folder holds files already");
}

bool TSourceArchive::HoldsFiles(const std::string& ADir) {
  std::error_code Ec;
  return std::filesystem::is_directory(ADir, Ec) && (!std::filesystem::is_empty(ADir, Ec) || Ec);
}

std::string TSourceArchive::Save(const std::string& ADir, bool AForce) const {
  CheckFolder(ADir, AForce);
  const std::vector<std::string> Paths = SavedPaths();
  TFolderWriter Writer(ADir);
  std::string Manifest = "location\tpath\tbytes\tsha256\n";
  try {
    for (std::size_t I = 0; I < FDocuments.size(); ++I) {
      const std::string Bytes = SavedBytes(I, Paths);
      Writer.Write(SplitSaved(Paths[I]), Bytes, AForce);
      const std::string& Location = FDocuments[I].Identity;
      Manifest += TsvField(IsUrl(Location) ? SplitUrlCredentials(Location).Url : Location) + "\t" +
                  TsvField(Paths[I]) + "\t" + std::to_string(Bytes.size()) + "\t" +
                  Sha256Hex(Bytes) + "\n";
    }
    Writer.Write(TSavedPath{{}, std::string(ManifestName)}, Manifest, AForce);
  } catch (...) {
    Writer.Undo();
    throw;
  }
  return Paths.empty() ? std::string() : Paths.front();
}

}  // namespace tessel
