// Where an importer's documents come from. Abstract so that tests and the
// fuzzer can hand documents over from memory; an importer reads files and
// fetches http(s) locations unless it is given another source.
#pragma once

#include "Utils.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tessel {

class TDocumentSource {
 public:
  virtual ~TDocumentSource() = default;
  // The file at APath; throws Exception naming it and the cause. AOnSize,
  // when given, learns the file's size before its bytes are read.
  virtual TDocumentBytes ReadFile(const std::string& APath, std::uint64_t AMaxBytes,
                                  const std::function<void(std::uint64_t)>& AOnSize) = 0;
  // One GET of AUrl into ABody, as DownloadUri does it.
  virtual void Download(const std::string& AUrl, std::string& ABody, const std::string& AUser,
                        const std::string& APassword, const TRetrievalSettings& ASettings,
                        std::string* AFinalUri, const std::string& AShownAs) = 0;
};

// Files from the file system, URLs over HTTP(S).
class TRealDocumentSource final : public TDocumentSource {
 public:
  TDocumentBytes ReadFile(const std::string& APath, std::uint64_t AMaxBytes,
                          const std::function<void(std::uint64_t)>& AOnSize) override;
  void Download(const std::string& AUrl, std::string& ABody, const std::string& AUser,
                const std::string& APassword, const TRetrievalSettings& ASettings,
                std::string* AFinalUri, const std::string& AShownAs) override;
};

// Documents held by location (a file path or a URL), for tests and fuzzing.
// A path it does not hold is a missing file, a URL it does not hold answers
// 404; the size limits are the real source's to enforce.
class TMemoryDocumentSource final : public TDocumentSource {
 public:
  void Add(std::string ALocation, std::string AText) {
    FDocuments.insert_or_assign(std::move(ALocation), std::move(AText));
  }

  TDocumentBytes ReadFile(const std::string& APath, std::uint64_t AMaxBytes,
                          const std::function<void(std::uint64_t)>& AOnSize) override;
  void Download(const std::string& AUrl, std::string& ABody, const std::string& AUser,
                const std::string& APassword, const TRetrievalSettings& ASettings,
                std::string* AFinalUri, const std::string& AShownAs) override;

 private:
  std::map<std::string, std::string, std::less<>> FDocuments;
};

}  // namespace tessel
