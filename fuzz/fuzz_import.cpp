// Arbitrary bytes as a service description, through load, combine, transform
// and generate. Only crashes, hangs and runaway memory are faults; errors are
// expected answers.
#include "WSDLHelper.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Folder() {
  static const std::string Dir = [] {
    std::string Pattern = "/tmp/tessel-fuzz-XXXXXX";
    if (!::mkdtemp(Pattern.data())) std::abort();
    return Pattern;
  }();
  return Dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize == 0) return 0;
  // The first byte picks the entry (a description or a bare schema) and
  // whether all content is declared.
  const bool Bare = AData[0] & 1;
  const std::string Path = Folder() + (Bare ? "/input.xsd" : "/input.wsdl");
  {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(AData + 1), static_cast<std::streamsize>(ASize - 1));
  }
  tessel::TWSDLHelper H;
  H.SetFullContent(AData[0] & 2);
  // Imports over HTTP go to a port where nothing listens: refused at once.
  H.Retrieval().Proxy = "http://127.0.0.1:9";
  H.Retrieval().ConnectTimeoutSeconds = 1;
  H.Retrieval().TimeoutSeconds = 1;
  try {
    H.LoadWSDL(Path);
    H.Combine();
    H.TransformSchemas();
    std::ostringstream Unit;
    H.GeneratePasStream(Unit);
  } catch (const tessel::Exception&) {
  }
  return 0;
}
