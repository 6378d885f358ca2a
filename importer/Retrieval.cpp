// HTTP(S) retrieval over libcurl: one blocking GET per document.
#include "TextCompare.h"
#include "Utils.h"
#include "Encodings.h"
#include "XmlText.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>

namespace tessel {

const char* const UserAgent = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0; SLCC1";

namespace {

constexpr long MaxRedirects = 20;
// Longer status lines or error details from a server are cut here.
constexpr std::size_t MaxDetailLength = 300;

// libcurl and the many libraries it needs (TLS, Kerberos, LDAP, ...) are
// loaded on the first HTTP(S) location only: an import of local files would
// otherwise spend more time and memory starting up than reading its schemas.
struct TCurlApi {
  decltype(&curl_global_init) GlobalInit = nullptr;
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_perform) EasyPerform = nullptr;
  decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&curl_easy_strerror) EasyStrerror = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
};

TCurlApi LoadCurl(std::string& AError) {
  TCurlApi Api;
  void* Library = nullptr;
  for (const char* Name : {TESSEL_CURL_LIBRARY, "libcurl.so.4", "libcurl.so"}) {
    if ((Library = dlopen(Name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
  }
  if (!Library) {
    const char* Why = dlerror();
    AError = std::string("libcurl cannot be loaded: ") + (Why ? Why : "not found");
    return {};
  }
  bool Complete = true;
  auto Bind = [&](auto& AFunction, const char* ASymbol) {
    AFunction = reinterpret_cast<std::remove_reference_t<decltype(AFunction)>>(dlsym(Library, ASymbol));
    Complete = Complete && AFunction != nullptr;
  };
  Bind(Api.GlobalInit, "curl_global_init");
  Bind(Api.EasyInit, "curl_easy_init");
  Bind(Api.EasySetopt, "curl_easy_setopt");
  Bind(Api.EasyPerform, "curl_easy_perform");
  Bind(Api.EasyGetinfo, "curl_easy_getinfo");
  Bind(Api.EasyStrerror, "curl_easy_strerror");
  Bind(Api.EasyCleanup, "curl_easy_cleanup");
  if (!Complete) {
    AError = "libcurl cannot be loaded: a function is missing from the library";
    return {};
  }
  return Api;
}

// The loaded library, started once; throws when either cannot be done.
const TCurlApi& Curl() {
  static std::once_flag Once;
  static TCurlApi Api;
  static std::string Error;
  std::call_once(Once, [] {
    Api = LoadCurl(Error);
    if (!Api.GlobalInit) return;
    if (const CURLcode Result = Api.GlobalInit(CURL_GLOBAL_DEFAULT); Result != CURLE_OK) {
      Error = std::string("HTTP retrieval cannot start: ") + Api.EasyStrerror(Result);
    }
  });
  if (!Error.empty()) throw Exception(Error);
  return Api;
}

// Text from a server or from curl made fit for a one-line message.
std::string OneLine(std::string_view AText) {
  while (!AText.empty() && (AText.back() == '\r' || AText.back() == '\n' || AText.back() == ' ')) {
    AText.remove_suffix(1);
  }
  std::string R(AText.substr(0, MaxDetailLength));
  for (char& C : R) {
    if (static_cast<unsigned char>(C) < 0x20 || C == 0x7f) C = ' ';
  }
  return R;
}

std::string WithoutFragment(std::string_view AUrl) {
  return std::string(AUrl.substr(0, AUrl.find('#')));
}

std::string SecondsText(long ASeconds) {
  return std::to_string(ASeconds) + (ASeconds == 1 ? " second" : " seconds");
}

std::string_view TrimLeft(std::string_view AText) {
  while (!AText.empty() && (AText[0] == ' ' || AText[0] == '\t' || AText[0] == '\r' ||
                            AText[0] == '\n')) {
    AText.remove_prefix(1);
  }
  return AText;
}

// "host:port" of a URL, the port written out.
std::string HostAndPort(std::string_view AUrl) {
  const std::string Origin = UrlOrigin(AUrl);
  const auto Sep = Origin.find("://");
  return Sep == std::string::npos ? Origin : Origin.substr(Sep + 3);
}

// The proxy a transfer of AUrl goes through, when one is named: the given one,
// else the environment's, chosen as curl chooses it. Hosts that no_proxy
// exempts are left to curl.
std::string ProxyFor(std::string_view AUrl, const TRetrievalSettings& ASettings) {
  if (!ASettings.Proxy.empty()) return ASettings.Proxy;
  auto Variable = [](const char* AName) -> std::string {
    const char* Value = std::getenv(AName);
    return Value ? Value : "";
  };
  std::string Proxy;
  if (StartsWithText(AUrl, "https://")) {
    Proxy = Variable("https_proxy");
    if (Proxy.empty()) Proxy = Variable("HTTPS_PROXY");
  } else {
    Proxy = Variable("http_proxy");  // never HTTP_PROXY, as curl
  }
  if (Proxy.empty()) Proxy = Variable("all_proxy");
  if (Proxy.empty()) Proxy = Variable("ALL_PROXY");
  return Proxy;
}

struct TTransfer {
  std::string Body;
  std::string StatusLine;
  std::uint64_t Limit = 0;
  bool OverLimit = false;
  const std::atomic<bool>* Cancel = nullptr;
};

// Receives the body as decoded: the limit holds for what a compressed
// response expands to.
std::size_t OnBody(char* AData, std::size_t ASize, std::size_t ACount, void* AUser) {
  auto& T = *static_cast<TTransfer*>(AUser);
  const std::size_t Bytes = ASize * ACount;
  if (Bytes > T.Limit - T.Body.size()) {
    T.OverLimit = true;
    return 0;
  }
  T.Body.append(AData, Bytes);
  return Bytes;
}

// Every response (redirects and authentication challenges included) starts
// with its status line; the last one seen belongs to the final response.
std::size_t OnHeader(char* AData, std::size_t ASize, std::size_t ACount, void* AUser) {
  auto& T = *static_cast<TTransfer*>(AUser);
  const std::string_view Line(AData, ASize * ACount);
  if (Line.starts_with("HTTP/")) T.StatusLine = OneLine(Line);
  return ASize * ACount;
}

int OnProgress(void* AUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& T = *static_cast<TTransfer*>(AUser);
  return T.Cancel && T.Cancel->load() ? 1 : 0;
}

struct TCurlDeleter {
  void operator()(CURL* ACurl) const { Curl().EasyCleanup(ACurl); }
};
using TCurlHandle = std::unique_ptr<CURL, TCurlDeleter>;

bool IsTlsError(CURLcode ACode) {
  switch (ACode) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return true;
    default:
      return false;
  }
}

// How long a transfer may take: the limit of one transfer, or the time left
// to the importer's deadline when that comes first.
struct TTimeLimit {
  long long Milliseconds = 0;  // 0: none
  bool IsDeadline = false;
};

TTimeLimit TransferTimeLimit(const TRetrievalSettings& ASettings) {
  TTimeLimit L;
  if (ASettings.TimeoutSeconds > 0) {
    L.Milliseconds = std::min(ASettings.TimeoutSeconds, MaxTimeoutSeconds) * 1000LL;
  }
  if (ASettings.Deadline != std::chrono::steady_clock::time_point::max()) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          ASettings.Deadline - std::chrono::steady_clock::now())
                          .count();
    if (L.Milliseconds == 0 || Left < L.Milliseconds) {
      L.Milliseconds = std::max<long long>(Left, 1);
      L.IsDeadline = true;
    }
  }
  return L;
}

std::string DeadlineText(const TRetrievalSettings& ASettings) {
  return "timed out: the import took longer than " +
         SecondsText(std::min(ASettings.TimeoutSeconds, MaxTimeoutSeconds)) + " in all";
}

// Which limit ended the transfer: the whole-transfer one (or the deadline)
// once its time has run out, the connect one before that.
std::string TimeoutText(const TRetrievalSettings& ASettings, const TTimeLimit& ALimit,
                        std::chrono::steady_clock::duration AElapsed) {
  const auto Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(AElapsed).count();
  if (ALimit.Milliseconds > 0 && Elapsed + 100 >= ALimit.Milliseconds) {
    if (ALimit.IsDeadline) return DeadlineText(ASettings);
    return "timed out after " + SecondsText(std::min(ASettings.TimeoutSeconds, MaxTimeoutSeconds));
  }
  return "timed out after " + SecondsText(ASettings.ConnectTimeoutSeconds > 0
                                              ? ASettings.ConnectTimeoutSeconds
                                              : ASettings.TimeoutSeconds);
}

// "host:port" curl tried to connect to, from its message ("Failed to connect
// to HOST port N ..."); empty when it does not say.
std::string TriedAddress(std::string_view ACurlText) {
  constexpr std::string_view Lead = "Failed to connect to ";
  const auto At = ACurlText.find(Lead);
  if (At == std::string_view::npos) return {};
  const std::string_view Rest = ACurlText.substr(At + Lead.size());
  const auto Port = Rest.find(" port ");
  if (Port == std::string_view::npos) return {};
  std::string_view Host = Rest.substr(0, Port);
  std::string_view Digits = Rest.substr(Port + 6);
  Digits = Digits.substr(0, Digits.find_first_not_of("0123456789"));
  if (Host.empty() || Digits.empty()) return {};
  const bool V6 = Host.find(':') != std::string_view::npos;
  return (V6 ? "[" + std::string(Host) + "]" : std::string(Host)) + ":" + std::string(Digits);
}

// Why a connection could not be made, as one short text: "could not connect
// to HOST:PORT (connection refused)".
std::string ConnectFailure(CURL* ACurl, CURLcode ACode, const std::string& ACurlText,
                           const std::string& AUrl, const std::string& AProxy) {
  const std::string Target = HostAndPort(AUrl);
  std::string Reason;
  std::string Where = Target;
  bool ViaProxy = false;
  if (ACode == CURLE_COULDNT_RESOLVE_HOST || ACode == CURLE_COULDNT_RESOLVE_PROXY) {
    Reason = "host name not found";
    ViaProxy = ACode == CURLE_COULDNT_RESOLVE_PROXY;
  } else {
    long Errno = 0;
    Curl().EasyGetinfo(ACurl, CURLINFO_OS_ERRNO, &Errno);
    if (Errno != 0) {
      Reason = std::strerror(static_cast<int>(Errno));
      if (!Reason.empty()) Reason[0] = LowerAscii(Reason[0]);
    }
    const std::string Tried = TriedAddress(ACurlText);
    ViaProxy = !AProxy.empty() && !Tried.empty() && Tried != Target;
    if (ViaProxy) Where = Tried;
  }
  if (ViaProxy && ACode == CURLE_COULDNT_RESOLVE_PROXY) Where = RedactLocation(AProxy);
  std::string Text = "could not connect to " + std::string(ViaProxy ? "the proxy " : "") + Where;
  if (!Reason.empty()) Text += " (" + Reason + ")";
  return Text;
}

// Why a transfer failed. AUntrusted tells whether a certificate, the server's
// or the proxy's, was not trusted.
std::string FailureCause(CURL* ACurl, CURLcode ACode, const char* AErrorBuffer,
                         const TTransfer& ATransfer, const TRetrievalSettings& ASettings,
                         const std::string& AUrl, const TTimeLimit& ALimit,
                         std::chrono::steady_clock::duration AElapsed, bool& AUntrusted) {
  AUntrusted = false;
  const std::string CurlText = *AErrorBuffer ? AErrorBuffer : Curl().EasyStrerror(ACode);
  const std::string Proxy = ProxyFor(AUrl, ASettings);
  if (ATransfer.OverLimit || ACode == CURLE_FILESIZE_EXCEEDED) {
    return "the response is larger than the limit of " + std::to_string(ASettings.MaxResponseBytes) +
           " bytes";
  }
  if (CurlText.starts_with("Unsupported proxy scheme")) {
    return "unsupported proxy scheme: " + RedactLocation(Proxy);
  }
  switch (ACode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return ConnectFailure(ACurl, ACode, CurlText, AUrl, Proxy);
    case CURLE_OPERATION_TIMEDOUT:
      return TimeoutText(ASettings, ALimit, AElapsed);
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects";
    default:
      break;
  }
  if (IsTlsError(ACode)) {
    // The proxy's own TLS connection failed: its certificate did not verify,
    // or the target is plain http (only the proxy speaks TLS then).
    long ProxyVerify = 0, Verify = 0;
    if (!ASettings.ProxyInsecure) {
      Curl().EasyGetinfo(ACurl, CURLINFO_PROXY_SSL_VERIFYRESULT, &ProxyVerify);
    }
    if (!ASettings.Insecure) Curl().EasyGetinfo(ACurl, CURLINFO_SSL_VERIFYRESULT, &Verify);
    if (StartsWithText(Proxy, "https://") &&
        (ProxyVerify != 0 || !StartsWithText(AUrl, "https://"))) {
      AUntrusted = CurlText.find("SSL certificate problem") != std::string::npos;
      return "TLS failure with the proxy " + RedactLocation(Proxy) + ": " + OneLine(CurlText);
    }
    // Through a TLS proxy, curl may say only that the connection ended.
    if (Verify != 0 && CurlText.find("certificate") == std::string::npos) {
      AUntrusted = true;
      return "TLS failure: the server's certificate did not verify";
    }
    AUntrusted = CurlText.find("SSL certificate problem") != std::string::npos;
    return "TLS failure: " + OneLine(CurlText);
  }
  return OneLine(CurlText);
}

// The media type of a response, lower-cased, without its parameters.
std::string MediaType(CURL* ACurl) {
  const char* Type = nullptr;
  Curl().EasyGetinfo(ACurl, CURLINFO_CONTENT_TYPE, &Type);
  if (!Type) return {};
  std::string_view T = Type;
  T = T.substr(0, T.find(';'));
  while (!T.empty() && (T.back() == ' ' || T.back() == '\t')) T.remove_suffix(1);
  return SameTextKey(TrimLeft(T));
}

// The text from the first element on: a byte order mark, an XML declaration,
// comments and blanks skipped. AHasDeclaration tells whether there was one.
std::string_view FirstMarkup(std::string_view AText, bool& AHasDeclaration) {
  AHasDeclaration = false;
  if (AText.starts_with("\xEF\xBB\xBF")) AText.remove_prefix(3);
  AText = TrimLeft(AText);
  if (AText.starts_with("<?xml")) {
    AHasDeclaration = true;
    const auto End = AText.find("?>");
    AText = End == std::string_view::npos ? std::string_view() : TrimLeft(AText.substr(End + 2));
  }
  while (AText.starts_with("<!--")) {
    const auto End = AText.find("-->");
    AText = End == std::string_view::npos ? std::string_view() : TrimLeft(AText.substr(End + 3));
  }
  return AText;
}

bool StartsWithTag(std::string_view AText, std::string_view ATag) {
  if (!StartsWithText(AText, ATag)) return false;
  if (AText.size() == ATag.size()) return true;
  const char Next = AText[ATag.size()];
  return Next == '>' || Next == ' ' || Next == '\t' || Next == '\r' || Next == '\n' || Next == '/';
}

// A web page rather than a service description: one that starts as HTML does,
// or one served as text/html that starts as neither XML nor a description.
bool IsHtmlPage(std::string_view AMediaType, std::string_view ABody) {
  bool Declared = false;
  const std::string_view First = FirstMarkup(ABody, Declared);
  if (StartsWithTag(First, "<!doctype html") || StartsWithTag(First, "<html")) return true;
  if (AMediaType != "text/html" || Declared) return false;
  if (!First.starts_with("<")) return true;
  const std::string_view Name = First.substr(1, First.find_first_of(" \t\r\n/>") - 1);
  const std::string_view Local = LocalName(Name);
  return Local != "definitions" && Local != "schema";
}

// What the body of an error response says, when it is text: its first line,
// or the title of an HTML page.
std::string ErrorBodyText(std::string_view AMediaType, std::string_view ABody) {
  const bool Textual = AMediaType.empty() || AMediaType.starts_with("text/") ||
                       AMediaType.ends_with("xml") || AMediaType.ends_with("json");
  if (!Textual || ABody.empty()) return {};
  std::string_view Line;
  if (IsHtmlPage(AMediaType, ABody)) {
    const std::string Lower = SameTextKey(ABody.substr(0, 64 * 1024));
    const auto Open = Lower.find("<title");
    const auto Start = Open == std::string::npos ? Open : Lower.find('>', Open);
    const auto Close = Start == std::string::npos ? Start : Lower.find("</title", Start);
    if (Close == std::string::npos) return {};
    Line = TrimLeft(ABody.substr(Start + 1, Close - Start - 1));
  } else {
    Line = TrimLeft(ABody);
  }
  Line = Line.substr(0, std::min(Line.find('\n'), MaxDetailLength));
  const std::string Text = OneLine(Line);
  // Up to the first byte that is not UTF-8 (a character cut at the end).
  const auto Bad = InvalidUtf8At(Text);
  return Bad == std::string::npos ? Text : Text.substr(0, Bad);
}

template <typename T>
void SetOption(CURL* ACurl, CURLoption AOption, T AValue) {
  if (const CURLcode Code = Curl().EasySetopt(ACurl, AOption, AValue); Code != CURLE_OK) {
    throw Exception(std::string("HTTP retrieval cannot be set up: ") + Curl().EasyStrerror(Code));
  }
}

// The system's CA bundle followed by AExtra's certificates: an extra CA file
// adds to what is trusted and takes nothing away. Read once for as long as
// the same files are asked for.
std::string CaBundleWith(CURL* ACurl, const std::string& ASystemFile, const std::string& AExtra) {
  static std::mutex Lock;
  static std::string Key, Bundle;
  std::string System = ASystemFile;
  if (System.empty()) {
    const char* Default = nullptr;
    Curl().EasyGetinfo(ACurl, CURLINFO_CAINFO, &Default);
    if (Default) System = Default;
  }
  const std::lock_guard<std::mutex> Guard(Lock);
  const std::string Wanted = System + '\n' + AExtra;
  if (Key == Wanted) return Bundle;
  constexpr std::uint64_t MaxCaFileBytes = 64ull * 1024 * 1024;
  std::string Extra;
  try {
    Extra = ReadFileBytes(AExtra, MaxCaFileBytes);
  } catch (const Exception& E) {
    throw Exception(std::string("the CA file cannot be used: ") + E.what());
  }
  std::string Result;
  try {
    if (!System.empty()) Result = ReadFileBytes(System, MaxCaFileBytes);
  } catch (const Exception&) {
    // No system bundle: its folder of certificates, if any, is still used.
  }
  if (!Result.empty() && Result.back() != '\n') Result.push_back('\n');
  Result += Extra;
  Key = Wanted;
  Bundle = Result;
  return Result;
}

// ABlobOption: the bundle in memory; AFileOption: the extra file alone, for a
// TLS library that takes no bundle from memory.
void SetCaBundle(CURL* ACurl, CURLoption ABlobOption, CURLoption AFileOption,
                 const std::string& ASystemFile, const std::string& AExtra) {
  const std::string Bundle = CaBundleWith(ACurl, ASystemFile, AExtra);
  curl_blob Blob{const_cast<char*>(Bundle.data()), Bundle.size(), CURL_BLOB_COPY};
  if (Curl().EasySetopt(ACurl, ABlobOption, &Blob) != CURLE_OK) {
    SetOption(ACurl, AFileOption, AExtra.c_str());
  }
}

// The store trusted before any extra CA file: the system's, or the one the
// environment names as curl's own users name it: CURL_CA_BUNDLE, else
// SSL_CERT_FILE and SSL_CERT_DIR. An empty part is libcurl's own.
struct TCaStore {
  std::string File;
  std::string Folder;
};

TCaStore SystemCaStore(const TRetrievalSettings& ASettings) {
  auto Variable = [](const char* AName) -> std::string {
    const char* Value = std::getenv(AName);
    return Value ? Value : "";
  };
  TCaStore Store;
  Store.File = Variable("CURL_CA_BUNDLE");
  if (Store.File.empty()) {
    Store.File = Variable("SSL_CERT_FILE");
    Store.Folder = Variable("SSL_CERT_DIR");
  }
  if (!ASettings.SystemCaFile.empty()) Store.File = ASettings.SystemCaFile;
  return Store;
}

// The store, and AExtra's certificates besides it; AOptions: the bundle in
// memory, the bundle's file, the folder.
void SetCaStore(CURL* ACurl, const TCaStore& AStore, const std::string& AExtra, CURLoption ABlobOption,
                CURLoption AFileOption, CURLoption AFolderOption) {
  if (!AExtra.empty()) {
    SetCaBundle(ACurl, ABlobOption, AFileOption, AStore.File, AExtra);
  } else if (!AStore.File.empty()) {
    SetOption(ACurl, AFileOption, AStore.File.c_str());
  }
  // A TLS library without folders of certificates keeps to the bundle.
  if (!AStore.Folder.empty()) Curl().EasySetopt(ACurl, AFolderOption, AStore.Folder.c_str());
}

// The proxy of one request: set anew for each, so that a redirect goes
// through the proxy of its own scheme and host, with that proxy's
// credentials only.
void ConfigureProxy(CURL* ACurl, const std::string& AProxy, const TRetrievalSettings& ASettings) {
  // The proxy's credentials are given apart, so that curl never shows them.
  const TUrlCredentials Proxy = SplitUrlCredentials(AProxy);
  // None named: curl's default, which finds none in the environment either.
  SetOption(ACurl, CURLOPT_PROXY, AProxy.empty() ? nullptr : Proxy.Url.c_str());
  if (Proxy.HasUserInfo) {
    const std::string& Password = Proxy.Password.empty() ? ASettings.ProxyPassword : Proxy.Password;
    SetOption(ACurl, CURLOPT_PROXYAUTH,
              static_cast<unsigned long>(CURLAUTH_BASIC | CURLAUTH_DIGEST | CURLAUTH_NTLM));
    SetOption(ACurl, CURLOPT_PROXYUSERNAME, Proxy.User.c_str());
    SetOption(ACurl, CURLOPT_PROXYPASSWORD, Password.c_str());
  } else {
    SetOption(ACurl, CURLOPT_PROXYAUTH, static_cast<unsigned long>(CURLAUTH_BASIC));
    SetOption(ACurl, CURLOPT_PROXYUSERNAME, static_cast<const char*>(nullptr));
    SetOption(ACurl, CURLOPT_PROXYPASSWORD, static_cast<const char*>(nullptr));
  }
  if (AProxy.empty()) return;
  SetCaStore(ACurl, SystemCaStore(ASettings), ASettings.ProxyCaFile, CURLOPT_PROXY_CAINFO_BLOB,
             CURLOPT_PROXY_CAINFO, CURLOPT_PROXY_CAPATH);
  SetOption(ACurl, CURLOPT_PROXY_SSL_VERIFYPEER, ASettings.ProxyInsecure ? 0L : 1L);
  SetOption(ACurl, CURLOPT_PROXY_SSL_VERIFYHOST, ASettings.ProxyInsecure ? 0L : 2L);
}

// What holds for every request of a transfer.
void Configure(CURL* ACurl, const TRetrievalSettings& ASettings, TTransfer& ATransfer,
               char* AErrorBuffer) {
  SetOption(ACurl, CURLOPT_ERRORBUFFER, AErrorBuffer);
  SetOption(ACurl, CURLOPT_NOSIGNAL, 1L);
  SetOption(ACurl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, one request at a time: each request goes
  // through the proxy chosen for its own address, as curl chooses it.
  SetOption(ACurl, CURLOPT_FOLLOWLOCATION, 0L);
  SetOption(ACurl, CURLOPT_COOKIEFILE, "");
  SetOption(ACurl, CURLOPT_USERAGENT, UserAgent);
  // Every encoding this libcurl decodes (gzip and deflate at least).
  SetOption(ACurl, CURLOPT_ACCEPT_ENCODING, "");
  SetCaStore(ACurl, SystemCaStore(ASettings), ASettings.CaFile, CURLOPT_CAINFO_BLOB, CURLOPT_CAINFO,
             CURLOPT_CAPATH);
  SetOption(ACurl, CURLOPT_SSL_VERIFYPEER, ASettings.Insecure ? 0L : 1L);
  SetOption(ACurl, CURLOPT_SSL_VERIFYHOST, ASettings.Insecure ? 0L : 2L);
  SetOption(ACurl, CURLOPT_CONNECTTIMEOUT,
            std::min(ASettings.ConnectTimeoutSeconds, MaxTimeoutSeconds));
  if (ASettings.MaxResponseBytes < static_cast<std::uint64_t>(std::numeric_limits<curl_off_t>::max())) {
    SetOption(ACurl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ASettings.MaxResponseBytes));
  }
  SetOption(ACurl, CURLOPT_WRITEFUNCTION, &OnBody);
  SetOption(ACurl, CURLOPT_WRITEDATA, &ATransfer);
  SetOption(ACurl, CURLOPT_HEADERFUNCTION, &OnHeader);
  SetOption(ACurl, CURLOPT_HEADERDATA, &ATransfer);
  SetOption(ACurl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  SetOption(ACurl, CURLOPT_XFERINFODATA, &ATransfer);
  SetOption(ACurl, CURLOPT_NOPROGRESS, 0L);
}

// One request of the transfer: its address, the credentials (given for its
// host only), its proxy and the time left.
void ConfigureRequest(CURL* ACurl, const std::string& AUrl, const std::string& AUserName,
                      const std::string& APassword, const TRetrievalSettings& ASettings,
                      long long ATimeoutMilliseconds) {
  SetOption(ACurl, CURLOPT_URL, AUrl.c_str());
  if (!AUserName.empty()) {
    SetOption(ACurl, CURLOPT_HTTPAUTH,
              static_cast<unsigned long>(CURLAUTH_BASIC | CURLAUTH_DIGEST | CURLAUTH_NTLM));
    SetOption(ACurl, CURLOPT_USERNAME, AUserName.c_str());
    SetOption(ACurl, CURLOPT_PASSWORD, APassword.c_str());
  } else {
    SetOption(ACurl, CURLOPT_HTTPAUTH, static_cast<unsigned long>(CURLAUTH_BASIC));
    SetOption(ACurl, CURLOPT_USERNAME, static_cast<const char*>(nullptr));
    SetOption(ACurl, CURLOPT_PASSWORD, static_cast<const char*>(nullptr));
  }
  ConfigureProxy(ACurl, ProxyFor(AUrl, ASettings), ASettings);
  SetOption(ACurl, CURLOPT_TIMEOUT_MS, static_cast<long>(ATimeoutMilliseconds));
}

// The status line of a failed response, with who gave it when a redirect
// led to another host, and what its body says when it is a server error.
std::string StatusFailure(CURL* ACurl, long AStatus, const TTransfer& ATransfer,
                          const std::string& AUrl, const std::string& AFinal, bool AHadCredentials) {
  std::string Text =
      ATransfer.StatusLine.empty() ? "HTTP status " + std::to_string(AStatus) : ATransfer.StatusLine;
  if (AStatus >= 500) {
    if (const std::string Said = ErrorBodyText(MediaType(ACurl), ATransfer.Body); !Said.empty()) {
      Text += ": " + Said;
    }
  }
  if (UrlOrigin(AFinal) != UrlOrigin(AUrl)) {
    Text = "redirected to " + UrlOrigin(AFinal) + ", which answered " + Text;
    if (AStatus == 401 && AHadCredentials) {
      Text += " (credentials are sent only to the host they were given for)";
    }
  }
  return Text;
}

}  // namespace

bool DownloadUri(const std::string& AUri, std::string& AStream, const std::string& AUserName,
                 const std::string& APassword, const TRetrievalSettings& ASettings,
                 std::string* AFinalUri, const std::string& AShownAs) {
  const std::string DocName = AShownAs.empty() ? RedactLocation(AUri) : AShownAs;
  const TUrlCredentials Own = SplitUrlCredentials(AUri);
  const std::string Url = WithoutFragment(Own.Url);
  if (!IsUrl(Url)) throw Exception(DocName + ": only http and https locations can be fetched");
  if (const std::string Error = UrlSyntaxError(AUri); !Error.empty()) {
    throw Exception(DocName + ": " + Error);
  }
  const bool UseOwn = AUserName.empty() && Own.HasUserInfo;
  const std::string& User = UseOwn ? Own.User : AUserName;
  const std::string& Password = UseOwn ? Own.Password : APassword;

  const TTimeLimit Limit = TransferTimeLimit(ASettings);
  if (Limit.IsDeadline && ASettings.Deadline <= std::chrono::steady_clock::now()) {
    throw Exception(DocName + ": " + DeadlineText(ASettings));
  }
  const TCurlApi* Api = nullptr;
  try {
    Api = &Curl();
  } catch (const Exception& E) {
    throw Exception(DocName + ": " + E.what());
  }
  TCurlHandle Handle(Api->EasyInit());
  if (!Handle) throw Exception(DocName + ": HTTP retrieval cannot be set up");

  TTransfer Transfer;
  Transfer.Limit = ASettings.MaxResponseBytes;
  Transfer.Cancel = ASettings.Cancel;
  char ErrorBuffer[CURL_ERROR_SIZE] = {};
  try {
    Configure(Handle.get(), ASettings, Transfer, ErrorBuffer);
  } catch (const Exception& E) {
    throw Exception(DocName + ": " + E.what());
  }

  // Each request of the redirects: the credentials go to the location's own
  // host (scheme and port included) only.
  const std::string Origin = UrlOrigin(Url);
  const auto Start = std::chrono::steady_clock::now();
  std::string Final = Url;
  long Status = 0;
  for (long Redirects = 0;; ++Redirects) {
    const bool SameOrigin = UrlOrigin(Final) == Origin;
    // After a redirect to another host, failures say so.
    const std::string Where = SameOrigin ? std::string() : "redirected to " + UrlOrigin(Final) + ": ";
    const auto Elapsed = std::chrono::steady_clock::now() - Start;
    long long Left = Limit.Milliseconds;
    if (Left > 0) {
      Left -= std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed).count();
      if (Left <= 0) throw Exception(DocName + ": " + Where + TimeoutText(ASettings, Limit, Elapsed));
    }
    try {
      ConfigureRequest(Handle.get(), Final, SameOrigin ? User : "", SameOrigin ? Password : "",
                       ASettings, Left);
    } catch (const Exception& E) {
      throw Exception(DocName + ": " + E.what());
    }
    Transfer.Body.clear();
    Transfer.StatusLine.clear();
    Transfer.OverLimit = false;
    ErrorBuffer[0] = '\0';
    const CURLcode Code = Api->EasyPerform(Handle.get());
    if (Code == CURLE_ABORTED_BY_CALLBACK && ASettings.Cancel && ASettings.Cancel->load()) {
      throw ECancelled(DocName + ": cancelled");
    }
    if (Code != CURLE_OK) {
      bool Untrusted = false;
      const std::string Text = DocName + ": " + Where +
                               FailureCause(Handle.get(), Code, ErrorBuffer, Transfer, ASettings, Final,
                                            Limit, std::chrono::steady_clock::now() - Start, Untrusted);
      if (Untrusted) throw ECertificateNotTrusted(Text);
      throw Exception(Text);
    }
    Api->EasyGetinfo(Handle.get(), CURLINFO_RESPONSE_CODE, &Status);
    const char* Next = nullptr;
    if (Status >= 300 && Status < 400) Api->EasyGetinfo(Handle.get(), CURLINFO_REDIRECT_URL, &Next);
    if (!Next) break;
    if (Redirects == MaxRedirects) throw Exception(DocName + ": too many redirects");
    if (!IsUrl(Next)) {
      throw Exception(DocName + ": redirect to a location that is not http or https refused");
    }
    Final = WithoutFragment(Next);
  }
  if (Status < 200 || Status >= 300) {
    std::string Text =
        DocName + ": " + StatusFailure(Handle.get(), Status, Transfer, Url, Final, !User.empty());
    // Credentials help only where they are sent: the host they were given for.
    if (Status == 401 && UrlOrigin(Final) == Origin) throw EAuthenticationRequired(Text, Url);
    throw Exception(Text);
  }
  if (IsHtmlPage(MediaType(Handle.get()), Transfer.Body)) {
    std::string Text = DocName + ": the server returned an HTML page instead of a service description";
    if (Final != Url) Text += " (at " + RedactLocation(Final) + ", after a redirect)";
    throw Exception(Text);
  }
  if (AFinalUri) *AFinalUri = Final;
  AStream = std::move(Transfer.Body);
  return true;
}

}  // namespace tessel
