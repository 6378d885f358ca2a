// Locations, document records, retrieval and reading files.
#pragma once

#include "Exceptions.h"

#include <pugixml.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessel {

// A list of element handles into documents that someone else owns.
using TInterfaceList = std::vector<pugi::xml_node>;

// The record of one loaded document.
struct TURIInfo {
  std::string PURI;
  std::string URI;
  bool ImportsProcessed = false;
  bool DocImported = false;
  bool IsSearched = false;
  TInterfaceList ImportNodes;
  TInterfaceList ImportSchema;
  TInterfaceList SchemaNodes;
  // Shared with the combined document when this is the root description.
  std::shared_ptr<pugi::xml_document> XmlDoc;
  // The address the document was finally read from (after redirects); relative
  // references inside it resolve against this one.
  std::string FinalURI;
  // What the import's count of its memory took for the parsed document.
  std::uint64_t Counted = 0;
};

using TUriInfoList = std::vector<std::unique_ptr<TURIInfo>>;



// ---- locations ----------------------------------------------------------------
bool IsUrl(std::string_view S);
// A file: URL (the scheme in any letter case).
bool IsFileUrl(std::string_view S);
// The path that a file: URL of this machine names (file:///path,
// file://localhost/path, file:/path or file:path), its percent-encoded
// characters decoded; none for anything else, a file: URL of another host
// or of no path included.
std::optional<std::string> LocalFilePath(std::string_view AUrl);
// The message that a file: URL LocalFilePath finds no path in is refused with.
std::string NotALocalFileUrl(std::string_view AUrl);
std::string ExtractUrlName(std::string_view AURL);
// Prefix up to and including the last '/' (empty when there is none).
std::string BaseLocation(std::string_view ALocation);
// The text from the last '.', provided no '/' follows it; empty otherwise.
std::string LocationExtension(std::string_view ALocation);
// The location of the document that a reference AUri inside the document at
// AFromBase (its final address) names.
std::string ResolveReference(std::string_view AFromBase, std::string_view AUri);
// The root location as it is read: URLs unchanged, files made absolute (a
// file: URL of this machine read as its path; of another host, refused).
std::string ResolveRootLocation(std::string_view AUri);
// What identifies a document, and what is requested for it: for a URL, RFC
// 3986's syntax-based normalisation (scheme and host in lower case,
// percent-encoded unreserved characters decoded, dot segments removed) with
// runs of '/' in its path collapsed and the fragment dropped; a file path as
// it is (resolving made it normal already).
std::string DocumentIdentity(std::string_view ALocation);
// The location as it may be shown to people: the password of a URL's user
// information removed.
std::string RedactLocation(std::string_view ALocation);
// Splits "scheme://user:password@host/..." into the URL without user
// information and the decoded user name and password.
struct TUrlCredentials {
  std::string Url;
  std::string User;
  std::string Password;
  bool HasUserInfo = false;
};
TUrlCredentials SplitUrlCredentials(std::string_view AUrl);
// %XX sequences decoded.
std::string PercentDecoded(std::string_view AText);
// Why curl would not request an http(s) URL as it is written (its host or
// port cannot be read from its authority, which ends at the first '/', '?'
// or '#'); empty when it would. No part of a password is in the text.
std::string UrlSyntaxError(std::string_view AUrl);
// scheme://host:port of a URL, lower-cased, with user information removed.
std::string UrlOrigin(std::string_view AUrl);

// ---- retrieval ----------------------------------------------------------------
struct TRetrievalSettings {
  std::string CaFile;            // CA file trusted besides the system's store
  bool Insecure = false;         // switch certificate verification off
  // http://, https:// or socks5:// proxy, which may name a user (and a
  // password); empty: the one the environment names as curl reads it
  // (http_proxy, https_proxy or HTTPS_PROXY, all_proxy or ALL_PROXY).
  // no_proxy / NO_PROXY exempt hosts from either.
  std::string Proxy;
  std::string ProxyPassword;     // for a proxy user given without a password
  std::string ProxyCaFile;       // CA file trusted besides the system's store, for an https:// proxy
  bool ProxyInsecure = false;    // switch verification of an https:// proxy off
  // The system's CA bundle; empty: the one the environment names as for curl
  // (CURL_CA_BUNDLE, else SSL_CERT_FILE, with the folder SSL_CERT_DIR), else libcurl's.
  std::string SystemCaFile;
  long ConnectTimeoutSeconds = 30;
  // Each transfer; an importer also gives up once its transfers together have
  // taken this long (0: no limit).
  long TimeoutSeconds = 300;
  std::uint64_t MaxResponseBytes = 64ull * 1024 * 1024;  // as decoded
  // No transfer runs past this (set by the importer from TimeoutSeconds).
  std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
  // Set from another thread to stop a running transfer.
  const std::atomic<bool>* Cancel = nullptr;
};

// The longest time limit taken (about three years): longer ones mean the same.
constexpr long MaxTimeoutSeconds = 100000000;

extern const char* const UserAgent;

// One GET of AUri into AStream. Throws Exception naming the document (AShownAs,
// or AUri without credentials) and the cause. AFinalUri receives the address
// after redirects.
bool DownloadUri(const std::string& AUri, std::string& AStream, const std::string& AUserName,
                 const std::string& APassword, const TRetrievalSettings& ASettings = {},
                 std::string* AFinalUri = nullptr, const std::string& AShownAs = {});

// Reads a whole file; throws Exception naming the file and the cause.
std::string ReadFileBytes(const std::string& APath, std::uint64_t AMaxBytes);

// A document's bytes in a block of malloc'ed memory, which the parser can
// take over and parse where it stands (no copy).
struct TDocumentBytes {
  struct TFree {
    void operator()(char* P) const { std::free(P); }
  };
  std::unique_ptr<char, TFree> Data;
  std::size_t Size = 0;
  // Or the bytes as a download delivered them (Data empty).
  std::string Text;
  // Where the lines of a file read start, taken while each piece read was
  // still in the cache (empty for a download).
  std::vector<std::uint32_t> LineStarts;
  std::string_view View() const { return Data ? std::string_view(Data.get(), Size) : Text; }
};
// AOnSize, when given, learns the file's size before its bytes are read.
TDocumentBytes ReadFileBuffer(const std::string& APath, std::uint64_t AMaxBytes,
                              const std::function<void(std::uint64_t)>& AOnSize = {});


}  // namespace tessel
