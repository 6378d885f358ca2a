// Snapshots of the documents in between stages, written in debug mode.
#include "WSDLHelper.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessel {

namespace {

// A pugi::xml_writer that sends what pugixml serializes straight to a file descriptor, and
// remembers whether every piece got through.
class TDescriptorWriter : public pugi::xml_writer {
 public:
  explicit TDescriptorWriter(int AFd) : FFd(AFd) {}
  void write(const void* AData, std::size_t ASize) override {
    // Once one write has failed, the later pieces are not attempted.
    FWritten = FWritten && WriteAll(FFd, std::string_view(static_cast<const char*>(AData), ASize));
  }
  bool Written() const { return FWritten; }

 private:
  int FFd;
  bool FWritten = true;
};

}  // namespace

void SaveDebugSnapshot(const pugi::xml_document& ADoc, const char* APrefix) {
  const std::string Stem = APrefix + FormatTimeStamp("yyyymmddhhnnss");
  std::string FileName = Stem + ".xml";
  int Fd = CreateNewFile(FileName);
  // CreateNewFile only takes a name no file has yet, so a clash, such as two snapshots within one
  // second, tries Stem-2.xml, Stem-3.xml and so on up to Stem-1000.xml; any other error ends the
  // search.
  for (int N = 2; Fd < 0 && errno == EEXIST && N <= 1000; ++N) {
    FileName = Stem + "-" + std::to_string(N) + ".xml";
    Fd = CreateNewFile(FileName);
  }
  if (Fd < 0) {
    throw Exception(FileName + ": cannot write the debug snapshot: " + std::strerror(errno));
  }
  TDescriptorWriter Writer(Fd);
  ADoc.save(Writer, "  ", pugi::format_default, pugi::encoding_utf8);
  // The first error, of writing or else of closing, is reported, and the incomplete file is
  // removed before the throw.
  int Err = Writer.Written() ? 0 : errno;
  if (::close(Fd) != 0 && Err == 0) Err = errno;
  if (Err != 0) {
    ::unlink(FileName.c_str());
    throw Exception(FileName + ": cannot write the debug snapshot: " + std::strerror(Err));
  }
}

}  // namespace tessel
