// Where documents come from: files and HTTP(S), or memory.
#include "DocumentSource.h"

namespace tessel {

TDocumentBytes TRealDocumentSource::ReadFile(const std::string& APath, std::uint64_t AMaxBytes,
                                             const std::function<void(std::uint64_t)>& AOnSize) {
  // ReadFileBuffer checks AMaxBytes and fills the bytes, size and line starts.
  return ReadFileBuffer(APath, AMaxBytes, AOnSize);
}

void TRealDocumentSource::Download(const std::string& AUrl, std::string& ABody, const std::string& AUser,
                                   const std::string& APassword, const TRetrievalSettings& ASettings,
                                   std::string* AFinalUri, const std::string& AShownAs) {
  DownloadUri(AUrl, ABody, AUser, APassword, ASettings, AFinalUri, AShownAs);
}

// The size limit is not checked here. AOnSize still learns the held text's size before the bytes
// are returned, as it would for a file.
TDocumentBytes TMemoryDocumentSource::ReadFile(const std::string& APath, std::uint64_t,
                                               const std::function<void(std::uint64_t)>& AOnSize) {
  const auto Found = FDocuments.find(APath);
  if (Found == FDocuments.end()) throw Exception(APath + ": file not found");
  if (AOnSize) AOnSize(Found->second.size());
  TDocumentBytes R;
  // Only Text is set, while ReadFileBuffer fills Data, Size and LineStarts.
  R.Text = Found->second;
  return R;
}

void TMemoryDocumentSource::Download(const std::string& AUrl, std::string& ABody, const std::string&,
                                     const std::string&, const TRetrievalSettings&,
                                     std::string* AFinalUri, const std::string& AShownAs) {
  // The URL is looked up exactly as given, with credentials and settings ignored. A miss throws
  // the message a server's 404 would give, naming AShownAs or else the redacted URL.
  const auto Found = FDocuments.find(AUrl);
  if (Found == FDocuments.end()) {
    throw Exception((AShownAs.empty() ? RedactLocation(AUrl) : AShownAs) + ": HTTP/1.1 404 Not Found");
  }
  ABody = Found->second;
  // Nothing redirects here, so the final URI is the requested one.
  if (AFinalUri) *AFinalUri = AUrl;
}

}  // namespace tessel
