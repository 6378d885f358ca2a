// HTTP(S) retrieval over libcurl.
#include "Utils.h"

namespace tessel {

const char* const UserAgent = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0; SLCC1";

bool DownloadUri(const std::string& AUri, std::string& AStream, const std::string& AUserName,
                 const std::string& APassword, const TRetrievalSettings& ASettings,
                 std::string* AFinalUri) {
  (void)AStream, (void)AUserName, (void)APassword, (void)ASettings, (void)AFinalUri;
  throw Exception(RedactLocation(AUri) + ": HTTP retrieval is not available yet");
}

}  // namespace tessel
