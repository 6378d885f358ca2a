// Arbitrary bytes as a service description, through load, combine, transform
// and generate. Only crashes, hangs and runaway memory are faults; errors are
// expected answers.
#include "WSDLHelper.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize == 0) return 0;
  // The first byte picks the entry (a description or a bare schema) and
  // whether all content is declared.
  const bool Bare = AData[0] & 1;
  const std::string Path = Bare ? "/fuzz/input.xsd" : "/fuzz/input.wsdl";
  // Read from memory: the input is the only document there; every import,
  // of a file or over HTTP, is one that is missing.
  auto Documents = std::make_shared<tessel::TMemoryDocumentSource>();
  Documents->Add(Path, std::string(reinterpret_cast<const char*>(AData + 1), ASize - 1));
  tessel::TWSDLHelper H;
  H.SetDocumentSource(Documents);
  H.SetFullContent(AData[0] & 2);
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
