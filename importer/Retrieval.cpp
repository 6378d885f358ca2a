// HTTP(S) retrieval over libcurl: one blocking GET per document.
#include "Utils.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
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

struct TTransfer {
  std::string Body;
  std::string StatusLine;
  std::uint64_t Limit = 0;
  bool OverLimit = false;
  const std::atomic<bool>* Cancel = nullptr;
};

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

// Which limit ended the transfer: the whole-transfer one once its time has
// run out, the connect one before that.
long ExpiredTimeout(const TRetrievalSettings& ASettings, std::chrono::steady_clock::duration AElapsed) {
  const auto Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(AElapsed).count();
  if (ASettings.TimeoutSeconds > 0 && Elapsed + 100 >= ASettings.TimeoutSeconds * 1000) {
    return ASettings.TimeoutSeconds;
  }
  return ASettings.ConnectTimeoutSeconds > 0 ? ASettings.ConnectTimeoutSeconds
                                             : ASettings.TimeoutSeconds;
}

// curl's text may quote the proxy address; its password is not shown.
std::string CurlDetail(CURLcode ACode, const char* AErrorBuffer, const TRetrievalSettings& ASettings) {
  std::string Detail = *AErrorBuffer ? AErrorBuffer : Curl().EasyStrerror(ACode);
  if (!ASettings.Proxy.empty()) {
    const std::string Shown = RedactLocation(ASettings.Proxy);
    for (auto At = Detail.find(ASettings.Proxy); At != std::string::npos;
         At = Detail.find(ASettings.Proxy, At + Shown.size())) {
      Detail.replace(At, ASettings.Proxy.size(), Shown);
    }
  }
  return OneLine(Detail);
}

std::string FailureCause(CURL* ACurl, CURLcode ACode, const char* AErrorBuffer,
                         const TTransfer& ATransfer, const TRetrievalSettings& ASettings,
                         std::chrono::steady_clock::duration AElapsed) {
  const std::string Detail = CurlDetail(ACode, AErrorBuffer, ASettings);
  long Redirects = 0;
  Curl().EasyGetinfo(ACurl, CURLINFO_REDIRECT_COUNT, &Redirects);
  if (ACode == CURLE_UNSUPPORTED_PROTOCOL && Redirects > 0) {
    return "redirect to a location that is not http or https refused";
  }
  if (ATransfer.OverLimit || ACode == CURLE_FILESIZE_EXCEEDED) {
    return "the response is larger than the limit of " + std::to_string(ASettings.MaxResponseBytes) +
           " bytes";
  }
  switch (ACode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return "could not connect: " + Detail;
    case CURLE_OPERATION_TIMEDOUT:
      return "timed out after " + SecondsText(ExpiredTimeout(ASettings, AElapsed));
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects";
    default:
      break;
  }
  if (IsTlsError(ACode)) return "TLS failure: " + Detail;
  return Detail;
}

template <typename T>
void SetOption(CURL* ACurl, CURLoption AOption, T AValue) {
  if (const CURLcode Code = Curl().EasySetopt(ACurl, AOption, AValue); Code != CURLE_OK) {
    throw Exception(std::string("HTTP retrieval cannot be set up: ") + Curl().EasyStrerror(Code));
  }
}

void Configure(CURL* ACurl, const std::string& AUrl, const std::string& AUserName,
               const std::string& APassword, const TRetrievalSettings& ASettings,
               TTransfer& ATransfer, char* AErrorBuffer) {
  SetOption(ACurl, CURLOPT_ERRORBUFFER, AErrorBuffer);
  SetOption(ACurl, CURLOPT_URL, AUrl.c_str());
  SetOption(ACurl, CURLOPT_NOSIGNAL, 1L);
  SetOption(ACurl, CURLOPT_PROTOCOLS_STR, "http,https");
  SetOption(ACurl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  SetOption(ACurl, CURLOPT_FOLLOWLOCATION, 1L);
  SetOption(ACurl, CURLOPT_MAXREDIRS, MaxRedirects);
  // Credentials stay with the host they were given for.
  SetOption(ACurl, CURLOPT_UNRESTRICTED_AUTH, 0L);
  if (!AUserName.empty()) {
    SetOption(ACurl, CURLOPT_HTTPAUTH,
              static_cast<unsigned long>(CURLAUTH_BASIC | CURLAUTH_DIGEST | CURLAUTH_NTLM));
    SetOption(ACurl, CURLOPT_USERNAME, AUserName.c_str());
    SetOption(ACurl, CURLOPT_PASSWORD, APassword.c_str());
  }
  SetOption(ACurl, CURLOPT_COOKIEFILE, "");
  SetOption(ACurl, CURLOPT_USERAGENT, UserAgent);
  SetOption(ACurl, CURLOPT_PROXY, ASettings.Proxy.c_str());
  if (!ASettings.CaFile.empty()) SetOption(ACurl, CURLOPT_CAINFO, ASettings.CaFile.c_str());
  SetOption(ACurl, CURLOPT_SSL_VERIFYPEER, ASettings.Insecure ? 0L : 1L);
  SetOption(ACurl, CURLOPT_SSL_VERIFYHOST, ASettings.Insecure ? 0L : 2L);
  SetOption(ACurl, CURLOPT_CONNECTTIMEOUT, ASettings.ConnectTimeoutSeconds);
  SetOption(ACurl, CURLOPT_TIMEOUT, ASettings.TimeoutSeconds);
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

}  // namespace

bool DownloadUri(const std::string& AUri, std::string& AStream, const std::string& AUserName,
                 const std::string& APassword, const TRetrievalSettings& ASettings,
                 std::string* AFinalUri) {
  const std::string DocName = RedactLocation(AUri);
  const TUrlCredentials Own = SplitUrlCredentials(AUri);
  const std::string Url = WithoutFragment(Own.Url);
  if (!IsUrl(Url)) throw Exception(DocName + ": only http and https locations can be fetched");
  const bool UseOwn = AUserName.empty() && Own.HasUserInfo;
  const std::string& User = UseOwn ? Own.User : AUserName;
  const std::string& Password = UseOwn ? Own.Password : APassword;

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
    Configure(Handle.get(), Url, User, Password, ASettings, Transfer, ErrorBuffer);
  } catch (const Exception& E) {
    throw Exception(DocName + ": " + E.what());
  }

  const auto Start = std::chrono::steady_clock::now();
  const CURLcode Code = Api->EasyPerform(Handle.get());
  if (Code == CURLE_ABORTED_BY_CALLBACK && ASettings.Cancel && ASettings.Cancel->load()) {
    throw ECancelled(DocName + ": cancelled");
  }
  if (Code != CURLE_OK) {
    throw Exception(DocName + ": " +
                    FailureCause(Handle.get(), Code, ErrorBuffer, Transfer, ASettings,
                                 std::chrono::steady_clock::now() - Start));
  }
  long Status = 0;
  Api->EasyGetinfo(Handle.get(), CURLINFO_RESPONSE_CODE, &Status);
  if (Status < 200 || Status >= 300) {
    const std::string Line =
        Transfer.StatusLine.empty() ? "HTTP status " + std::to_string(Status) : Transfer.StatusLine;
    throw Exception(DocName + ": " + Line);
  }
  if (AFinalUri) {
    const char* Effective = nullptr;
    Api->EasyGetinfo(Handle.get(), CURLINFO_EFFECTIVE_URL, &Effective);
    *AFinalUri = Effective ? Effective : Url;
  }
  AStream = std::move(Transfer.Body);
  return true;
}

}  // namespace tessel
