// Locations: files and http(s) URLs, how references resolve, how they are shown.
#include "TextCompare.h"
#include "Utils.h"
#include "XmlText.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace tessel {

namespace {

// The one ASCII case fold: SameText, SameTextKey and the parts of locations
// that ignore case.

// Removes "." and ".." segments as RFC 3986 section 5.2.4 says.
std::string RemoveDotSegments(std::string_view Input) {
  std::string In(Input);
  std::string Out;
  while (!In.empty()) {
    if (In.starts_with("../")) {
      In.erase(0, 3);
    } else if (In.starts_with("./")) {
      In.erase(0, 2);
    } else if (In.starts_with("/./")) {
      In.erase(0, 2);
    } else if (In == "/.") {
      In = "/";
    } else if (In.starts_with("/../") || In == "/..") {
      In = In.size() == 3 ? std::string("/") : In.substr(3);
      const auto Slash = Out.rfind('/');
      Out.erase(Slash == std::string::npos ? 0 : Slash);
    } else if (In == "." || In == "..") {
      In.clear();
    } else {
      const auto Next = In.find('/', In[0] == '/' ? 1 : 0);
      const std::size_t Len = Next == std::string::npos ? In.size() : Next;
      Out.append(In, 0, Len);
      In.erase(0, Len);
    }
  }
  return Out;
}

bool IsAsciiAlnum(char C) {
  return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

// A host name or address with an optional port, as it may stand after the
// '@' of a URL's user information.
bool IsHostAndPort(std::string_view S) {
  std::size_t I = 0;
  if (S.starts_with("[")) {
    I = S.find(']');
    if (I == std::string_view::npos) return false;
    ++I;
  } else {
    while (I < S.size() && (IsAsciiAlnum(S[I]) || S[I] == '-' || S[I] == '.' || S[I] == '_' ||
                            S[I] == '~' || S[I] == '%')) {
      ++I;
    }
    if (I == 0) return false;
  }
  if (I == S.size()) return true;
  if (S[I] != ':') return false;
  for (++I; I < S.size(); ++I) {
    if (S[I] < '0' || S[I] > '9') return false;
  }
  return true;
}

// The length of the authority at the start of S (the text after "//"): up to
// the first '/', '?' or '#' (RFC 3986 section 3.2), as curl reads it too; an
// '@' after that belongs to the path, the query or the fragment.
std::size_t AuthorityLength(std::string_view S) { return std::min(S.find_first_of("/?#"), S.size()); }

// The authority as far as a password typed as it is may reach, for hiding
// it: when the authority is no host and port but "user:" and more, it runs on
// to the first later '@' that a host name follows, and the host after it.
// Such an address is refused before it is requested (its port is no
// number), but its password is not shown either.
std::size_t ShownAuthorityLength(std::string_view S) {
  const std::size_t End = AuthorityLength(S);
  if (S.substr(0, End).find('@') != std::string_view::npos || IsHostAndPort(S.substr(0, End))) {
    return End;
  }
  const auto UserEnd = S.find_first_of(":@/?#");
  if (UserEnd == std::string_view::npos || S[UserEnd] != ':') return End;
  for (auto At = S.find('@', End); At != std::string_view::npos; At = S.find('@', At + 1)) {
    const std::size_t HostEnd = std::min(S.find_first_of("/?#", At + 1), S.size());
    if (IsHostAndPort(S.substr(At + 1, HostEnd - At - 1))) return HostEnd;
  }
  return End;
}

struct UriParts {
  std::string Scheme;
  bool HasAuthority = false;
  std::string Authority;
  std::string Path;
  bool HasQuery = false;
  std::string Query;
};

// Splits a URI reference into its components (RFC 3986 appendix B); the
// fragment is dropped.
UriParts SplitUri(std::string_view S) {
  UriParts P;
  const auto SchemeEnd = S.find_first_of(":/?#");
  if (SchemeEnd != std::string_view::npos && SchemeEnd > 0 && S[SchemeEnd] == ':') {
    P.Scheme = std::string(S.substr(0, SchemeEnd));
    S = S.substr(SchemeEnd + 1);
  }
  if (S.starts_with("//")) {
    P.HasAuthority = true;
    S = S.substr(2);
    const std::size_t End = AuthorityLength(S);
    P.Authority = std::string(S.substr(0, End));
    S = S.substr(End);
  }
  if (const auto Hash = S.find('#'); Hash != std::string_view::npos) S = S.substr(0, Hash);
  if (const auto Q = S.find('?'); Q != std::string_view::npos) {
    P.HasQuery = true;
    P.Query = std::string(S.substr(Q + 1));
    S = S.substr(0, Q);
  }
  P.Path = std::string(S);
  return P;
}

std::string JoinUri(const UriParts& P) {
  std::string R;
  if (!P.Scheme.empty()) R += P.Scheme + ":";
  if (P.HasAuthority) R += "//" + P.Authority;
  R += P.Path;
  if (P.HasQuery) R += "?" + P.Query;
  return R;
}

// RFC 3986 section 5.2.2.
std::string ResolveUrl(std::string_view ABase, std::string_view ARef) {
  const UriParts B = SplitUri(ABase);
  const UriParts R = SplitUri(ARef);
  UriParts T;
  if (!R.Scheme.empty()) {
    T = R;
    T.Path = RemoveDotSegments(R.Path);
  } else {
    T.Scheme = B.Scheme;
    if (R.HasAuthority) {
      T.HasAuthority = true;
      T.Authority = R.Authority;
      T.Path = RemoveDotSegments(R.Path);
      T.HasQuery = R.HasQuery;
      T.Query = R.Query;
    } else {
      T.HasAuthority = B.HasAuthority;
      T.Authority = B.Authority;
      if (R.Path.empty()) {
        T.Path = B.Path;
        T.HasQuery = R.HasQuery || B.HasQuery;
        T.Query = R.HasQuery ? R.Query : B.Query;
      } else {
        if (R.Path[0] == '/') {
          T.Path = RemoveDotSegments(R.Path);
        } else {
          std::string Merged;
          if (B.HasAuthority && B.Path.empty()) {
            Merged = "/" + R.Path;
          } else {
            const auto Slash = B.Path.rfind('/');
            Merged = (Slash == std::string::npos ? std::string() : B.Path.substr(0, Slash + 1)) + R.Path;
          }
          T.Path = RemoveDotSegments(Merged);
        }
        T.HasQuery = R.HasQuery;
        T.Query = R.Query;
      }
    }
  }
  return JoinUri(T);
}

// "." and ".." resolved, repeated '/' folded; a relative result is taken
// against the current working directory. Symbolic links are not resolved.
std::string NormaliseFilePath(std::string_view APath) {
  std::string Path(APath);
  if (Path.empty() || Path[0] != '/') {
    std::string Cwd = std::filesystem::current_path().string();
    if (Cwd.empty() || Cwd.back() != '/') Cwd.push_back('/');
    Path = Cwd + Path;
  }
  std::vector<std::string> Segments;
  std::size_t Pos = 0;
  while (Pos <= Path.size()) {
    auto Next = Path.find('/', Pos);
    if (Next == std::string::npos) Next = Path.size();
    std::string Seg = Path.substr(Pos, Next - Pos);
    if (Seg == "..") {
      if (!Segments.empty()) Segments.pop_back();
    } else if (!Seg.empty() && Seg != ".") {
      Segments.push_back(std::move(Seg));
    }
    Pos = Next + 1;
  }
  std::string Result;
  for (const std::string& Seg : Segments) {
    Result += '/';
    Result += Seg;
  }
  if (Result.empty()) Result.assign(1, '/');
  // A trailing '/' names a folder; keep it so that it still reads as one.
  if (Path.size() > 1 && Path.back() == '/' && Result != "/") Result.push_back('/');
  return Result;
}

std::string BackslashesToSlashes(std::string_view S) {
  std::string R(S);
  for (char& C : R) {
    if (C == '\\') C = '/';
  }
  return R;
}

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  C = LowerAscii(C);
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

std::string PercentDecode(std::string_view S) {
  std::string R;
  for (std::size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '%' && I + 2 < S.size()) {
      const int Hi = HexValue(S[I + 1]);
      const int Lo = HexValue(S[I + 2]);
      if (Hi >= 0 && Lo >= 0) {
        R.push_back(static_cast<char>(Hi * 16 + Lo));
        I += 2;
        continue;
      }
    }
    R.push_back(S[I]);
  }
  return R;
}

bool IsUnreserved(char C) { return IsAsciiAlnum(C) || C == '-' || C == '.' || C == '_' || C == '~'; }

// RFC 3986 section 6.2.2.2 and 6.2.2.1: percent-encoded unreserved
// characters decoded, the hexadecimal digits of the others in upper case.
std::string NormalisePercentEncoding(std::string_view S) {
  static const char* const Hex = "0123456789ABCDEF";
  std::string R;
  R.reserve(S.size());
  for (std::size_t I = 0; I < S.size(); ++I) {
    const int Hi = S[I] == '%' && I + 2 < S.size() ? HexValue(S[I + 1]) : -1;
    const int Lo = Hi >= 0 ? HexValue(S[I + 2]) : -1;
    if (Lo < 0) {
      R.push_back(S[I]);
      continue;
    }
    const char C = static_cast<char>(Hi * 16 + Lo);
    if (IsUnreserved(C)) {
      R.push_back(C);
    } else {
      R += {'%', Hex[Hi], Hex[Lo]};
    }
    I += 2;
  }
  return R;
}

std::string CollapseSlashes(std::string_view S) {
  std::string R;
  R.reserve(S.size());
  for (char C : S) {
    if (C != '/' || R.empty() || R.back() != '/') R.push_back(C);
  }
  return R;
}

// Where the authority of a URL stands: [begin, end) after "://"; AShown
// takes in what a password typed as it is may hold.
bool FindAuthority(std::string_view AUrl, std::size_t& ABegin, std::size_t& AEnd,
                   bool AShown = false) {
  const auto Sep = AUrl.find("://");
  if (Sep == std::string_view::npos) return false;
  ABegin = Sep + 3;
  const std::string_view Rest = AUrl.substr(ABegin);
  AEnd = ABegin + (AShown ? ShownAuthorityLength(Rest) : AuthorityLength(Rest));
  return true;
}

// An absolute reference: a scheme (RFC 3986 section 3.1) followed by "//".
// A "://" later on, in a query for instance, does not make one.
bool HasSchemeAndAuthority(std::string_view S) {
  const auto Colon = S.find(':');
  if (Colon == 0 || Colon == std::string_view::npos || S.substr(Colon, 3) != "://") return false;
  const auto IsSchemeChar = [](char C) { return IsAsciiAlnum(C) || C == '+' || C == '-' || C == '.'; };
  const char First = LowerAscii(S[0]);
  return First >= 'a' && First <= 'z' && std::all_of(S.begin(), S.begin() + Colon, IsSchemeChar);
}

// Blanks and control characters, which no URL holds as they are (curl
// refuses them), percent-encoded.
std::string WithBlanksEncoded(std::string_view AUrl) {
  static const char* const Hex = "0123456789ABCDEF";
  std::string R;
  R.reserve(AUrl.size());
  for (const char Ch : AUrl) {
    const auto C = static_cast<unsigned char>(Ch);
    if (C <= 0x20 || C == 0x7F) {
      R += {'%', Hex[C >> 4], Hex[C & 15]};
    } else {
      R.push_back(Ch);
    }
  }
  return R;
}

}  // namespace

bool IsUrl(std::string_view S) {
  return StartsWithText(S, "http://") || StartsWithText(S, "https://");
}

bool IsFileUrl(std::string_view S) { return StartsWithText(S, "file:"); }

std::optional<std::string> LocalFilePath(std::string_view AUrl) {
  AUrl = TrimXmlSpace(AUrl);
  if (!IsFileUrl(AUrl)) return std::nullopt;
  const UriParts P = SplitUri(AUrl);
  if (P.HasAuthority && !P.Authority.empty() && SameTextKey(P.Authority) != "localhost") return std::nullopt;
  std::string Path = PercentDecode(P.Path);
  if (Path.empty() || Path.find('\0') != std::string::npos) return std::nullopt;
  return Path;
}

std::string NotALocalFileUrl(std::string_view AUrl) {
  return RedactLocation(TrimXmlSpace(AUrl)) +
         ": only a file: URL of this machine can be read (file:///path or file://localhost/path)";
}

std::string ExtractUrlName(std::string_view AURL) {
  std::string_view Name = AURL;
  if (const auto Slash = Name.rfind('/'); Slash != std::string_view::npos) Name = Name.substr(Slash + 1);
  if (const auto Q = Name.rfind('?'); Q != std::string_view::npos) Name = Name.substr(0, Q);
  if (const auto Dot = Name.rfind('.'); Dot != std::string_view::npos) Name = Name.substr(0, Dot);
  return std::string(Name);
}

std::string BaseLocation(std::string_view ALocation) {
  const auto Slash = ALocation.rfind('/');
  if (Slash == std::string_view::npos) return {};
  return std::string(ALocation.substr(0, Slash + 1));
}

std::string LocationExtension(std::string_view ALocation) {
  const auto Dot = ALocation.rfind('.');
  if (Dot == std::string_view::npos) return {};
  if (ALocation.find('/', Dot) != std::string_view::npos) return {};
  return std::string(ALocation.substr(Dot));
}

std::string ResolveReference(std::string_view AFromBase, std::string_view AUri) {
  AUri = TrimXmlSpace(AUri);
  std::optional<std::string> BasePath;
  if (IsFileUrl(AFromBase) && (BasePath = LocalFilePath(AFromBase))) AFromBase = *BasePath;
  // A file: URL in a file names a path, a relative one (file:b.xsd) in the
  // referring document's folder; one of another host stays as written: it is
  // refused when read. In a document fetched over HTTP it stays a URL, which
  // such a document may not refer to.
  if (IsFileUrl(AUri) && !IsUrl(AFromBase)) {
    const auto Path = LocalFilePath(AUri);
    if (!Path) return std::string(AUri);
    if (Path->front() == '/') return NormaliseFilePath(*Path);
    return NormaliseFilePath(BaseLocation(BackslashesToSlashes(AFromBase)) + *Path);
  }
  if (HasSchemeAndAuthority(AUri)) return WithBlanksEncoded(AUri);
  if (IsUrl(AFromBase)) {
    if (AUri.empty()) {
      UriParts Folder = SplitUri(AFromBase);
      Folder.HasQuery = false;
      Folder.Path = BaseLocation(Folder.Path);
      return JoinUri(Folder);
    }
    return WithBlanksEncoded(ResolveUrl(AFromBase, AUri));
  }
  const std::string Ref = BackslashesToSlashes(AUri);
  std::string Combined;
  if (!Ref.empty() && Ref[0] == '/') {
    Combined = Ref;
  } else {
    Combined = BaseLocation(BackslashesToSlashes(AFromBase)) + Ref;
    if (Combined.empty()) Combined = "./";
  }
  return NormaliseFilePath(Combined);
}

std::string DocumentIdentity(std::string_view ALocation) {
  if (!IsUrl(ALocation)) return std::string(ALocation);
  UriParts P = SplitUri(ALocation);
  P.Scheme = SameTextKey(P.Scheme);
  // The user information stays as written; the host is compared without case.
  const auto At = P.Authority.rfind('@');
  const std::size_t HostBegin = At == std::string::npos ? 0 : At + 1;
  P.Authority = P.Authority.substr(0, HostBegin) +
                NormalisePercentEncoding(SameTextKey(std::string_view(P.Authority).substr(HostBegin)));
  P.Path = RemoveDotSegments(CollapseSlashes(NormalisePercentEncoding(P.Path)));
  if (P.Path.empty()) P.Path = "/";
  P.Query = NormalisePercentEncoding(P.Query);
  return JoinUri(P);
}

std::string ResolveRootLocation(std::string_view AUri) {
  if (IsUrl(AUri)) return WithBlanksEncoded(AUri);
  if (IsFileUrl(AUri)) {
    const auto Path = LocalFilePath(AUri);
    if (!Path) throw Exception(NotALocalFileUrl(AUri));
    return NormaliseFilePath(*Path);
  }
  return NormaliseFilePath(BackslashesToSlashes(AUri));
}

std::string RedactLocation(std::string_view ALocation) {
  std::size_t Begin = 0, End = 0;
  if (!FindAuthority(ALocation, Begin, End, true)) return std::string(ALocation);
  const std::string_view Authority = ALocation.substr(Begin, End - Begin);
  const auto At = Authority.rfind('@');
  if (At == std::string_view::npos) return std::string(ALocation);
  const std::string_view UserInfo = Authority.substr(0, At);
  const auto Colon = UserInfo.find(':');
  if (Colon == std::string_view::npos) return std::string(ALocation);
  std::string R(ALocation.substr(0, Begin));
  R.append(UserInfo.substr(0, Colon));
  R.append(ALocation.substr(Begin + At));
  return R;
}

TUrlCredentials SplitUrlCredentials(std::string_view AUrl) {
  TUrlCredentials R;
  R.Url = std::string(AUrl);
  std::size_t Begin = 0, End = 0;
  if (!FindAuthority(AUrl, Begin, End)) return R;
  const std::string_view Authority = AUrl.substr(Begin, End - Begin);
  const auto At = Authority.rfind('@');
  if (At == std::string_view::npos) return R;
  const std::string_view UserInfo = Authority.substr(0, At);
  const auto Colon = UserInfo.find(':');
  R.HasUserInfo = true;
  R.User = PercentDecode(UserInfo.substr(0, Colon));
  if (Colon != std::string_view::npos) R.Password = PercentDecode(UserInfo.substr(Colon + 1));
  R.Url = std::string(AUrl.substr(0, Begin)) + std::string(AUrl.substr(Begin + At + 1));
  return R;
}

std::string PercentDecoded(std::string_view AText) { return PercentDecode(AText); }

std::string UrlSyntaxError(std::string_view AUrl) {
  std::size_t Begin = 0, End = 0;
  if (!IsUrl(AUrl) || !FindAuthority(AUrl, Begin, End)) return {};
  const std::string_view Authority = AUrl.substr(Begin, End - Begin);
  constexpr std::string_view Encoded =
      " (a '/', '?', '#' or '@' in a user name or password is written %2F, %3F, %23 or %40)";
  const auto At = Authority.find('@');
  if (At != std::string_view::npos && Authority.find('@', At + 1) != std::string_view::npos) {
    return "the address's user information holds an '@'" + std::string(Encoded);
  }
  // An '@' after the authority may be that of a password typed as it is,
  // which ended the authority early: then what stands where the host and
  // port should be may be part of it, and is not shown.
  const bool Typed = AUrl.find('@', End) != std::string_view::npos;
  auto Refused = [&](std::string_view AWhat, std::string_view AValue) {
    return std::string(AWhat) + (Typed ? std::string(Encoded) : ": " + std::string(AValue));
  };
  const std::string_view HostPort = At == std::string_view::npos ? Authority : Authority.substr(At + 1);
  std::string_view Port;
  bool HasPort = false;
  if (HostPort.starts_with("[")) {
    const auto Close = HostPort.find(']');
    const std::string_view Address = HostPort.substr(1, Close == std::string_view::npos ? Close : Close - 1);
    const std::string_view Plain = Address.substr(0, Address.find('%'));  // before a zone
    if (Close == std::string_view::npos || Plain.find(':') == std::string_view::npos ||
        Plain.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) {
      return Refused("the address names no valid IPv6 address", HostPort);
    }
    const std::string_view After = HostPort.substr(Close + 1);
    HasPort = !After.empty();
    Port = After.substr(After.empty() || After[0] != ':' ? 0 : 1);
  } else {
    const auto Colon = HostPort.find(':');
    const std::string Host = PercentDecode(HostPort.substr(0, Colon));
    if (Host.empty()) return "the address names no host";
    if (Host.find_first_of(std::string_view(" \r\n\t/:#?!@{}[]\\$'\"^`*<>=;,+&()%\0", 32)) !=
        std::string::npos) {
      return Refused("the address names no valid host name", Host);
    }
    HasPort = Colon != std::string_view::npos;
    if (HasPort) Port = HostPort.substr(Colon + 1);
  }
  if (HasPort && (Port.size() > 5 || Port.find_first_not_of("0123456789") != std::string_view::npos ||
                  (!Port.empty() && std::stoul(std::string(Port)) > 65535))) {
    return Refused("the address's port is not a number from 0 to 65535", Port);
  }
  return {};
}

std::string UrlOrigin(std::string_view AUrl) {
  if (!IsUrl(AUrl)) return {};
  const TUrlCredentials Plain = SplitUrlCredentials(AUrl);
  std::size_t Begin = 0, End = 0;
  FindAuthority(Plain.Url, Begin, End);
  std::string Scheme = SameTextKey(std::string_view(Plain.Url).substr(0, Begin - 3));
  std::string HostPort = SameTextKey(std::string_view(Plain.Url).substr(Begin, End - Begin));
  if (HostPort.ends_with(':')) HostPort.pop_back();  // an empty port is the default one
  const bool Bracketed = !HostPort.empty() && HostPort[0] == '[';
  const auto Colon = HostPort.rfind(':');
  const bool HasPort = Colon != std::string::npos && (!Bracketed || HostPort.find(']') < Colon);
  if (!HasPort) HostPort += Scheme == "https" ? ":443" : ":80";
  return Scheme + "://" + HostPort;
}

}  // namespace tessel
