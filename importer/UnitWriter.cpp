// The unit skeleton around the generators' four buffers.
#include "WSDLHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tessel {

const char* const HomePageAddress = "https://tessel-importer.org";

namespace {

constexpr std::string_view StarLine =
    "// ************************************************************************ //";

pugi::xml_node FirstChildElement(pugi::xml_node AParent, std::string_view ALocalName) {
  for (pugi::xml_node C = AParent.first_child(); C; C = C.next_sibling()) {
    if (C.type() == pugi::node_element && LocalName(C.name()) == ALocalName) return C;
  }
  return {};
}

}  // namespace

std::string CommentText(std::string_view AText) {
  std::string R(AText);
  for (char& C : R) {
    if (C == '\r' || C == '\n') C = ' ';
  }
  return R;
}

std::string TWSDLHelper::GenerationTimeText() const {
  return FormatTimeStamp("yyyy-mm-dd hh:nn:ss", FReproducible ? FSourceDateEpoch : -1);
}

std::string TWSDLHelper::InterfaceGuid(std::string_view APortName) const {
  if (!FReproducible) return NewGuidText();
  return NameBasedGuidText(FtargetNamespace + " " + std::string(APortName));
}

std::string TWSDLHelper::GeneratePasText() { return GeneratePasUnit().Text(); }

TLineBuffer TWSDLHelper::GeneratePasUnit() {
  TLineBuffer InterfaceText, ImplementationText, InitializationText, FinalizationText;

  FtargetNamespace.clear();
  const pugi::xml_node Root = FCombineXML ? FCombineXML->document_element() : pugi::xml_node();
  if (FTypes) {
    if (CombinedSummary().HasSchema) FtargetNamespace = CombinedSummary().FirstNamespace;
  } else if (pugi::xml_node Schema = FirstChildElement(FirstChildElement(Root, "types"), "schema")) {
    FtargetNamespace = Schema.attribute("targetNamespace").value();
  }
  if (FtargetNamespace.empty()) FtargetNamespace = Root.attribute("targetNamespace").value();

  TransformServices(InterfaceText, ImplementationText, InitializationText, FinalizationText);
  ChooseOperations();
  GenerateTypeDeclarations(InterfaceText, ImplementationText, InitializationText, FinalizationText);
  GenerateServiceInterfaces(InterfaceText, ImplementationText, InitializationText, FinalizationText);

  TLineBuffer Unit;
  Unit.Add(StarLine);
  Unit.Add("// Generated with ZovideDize WSDL Importer");
  Unit.Add(std::string("// ") + HomePageAddress);
  Unit.Add("// WSDL Address     :" + CommentText(DisplayUri()));
  Unit.Add("// Date Time        :" + GenerationTimeText());
  Unit.Add("// Importer Version :1.01.118");
  Unit.Add(StarLine);
  Unit.AddFmt("unit %s;", {GetUnitFileName("")});
  Unit.Add("");
  Unit.Add("interface");
  Unit.Add("uses");
  Unit.Add("  vtSOAPClient, vtNullable, vtAttribute;");
  Unit.Add("");
  Unit.AddText(std::move(InterfaceText));
  Unit.Add("");
  Unit.Add("implementation");
  Unit.Add("");
  Unit.Add("uses SysUtils;");
  Unit.Add("");
  Unit.AddText(std::move(ImplementationText));
  Unit.Add("");
  if (!InitializationText.Empty()) {
    Unit.Add("initialization");
    Unit.AddText(std::move(InitializationText));
    Unit.Add("");
    Unit.Add("");
  }
  if (!FinalizationText.Empty()) {
    Unit.Add("finalization");
    Unit.AddText(std::move(FinalizationText));
    Unit.Add("");
    Unit.Add("");
  }
  Unit.Add("end.");
  return Unit;
}

void TWSDLHelper::GeneratePasStream(std::ostream& AStream) {
  GeneratePasUnit().ForEachChunk([&](std::string_view AChunk) {
    AStream.write(AChunk.data(), static_cast<std::streamsize>(AChunk.size()));
  });
  if (!AStream) throw Exception("cannot write the generated unit");
}

void TWSDLHelper::GeneratePasFile(const std::string& AFileName) {
  WriteFileAtomically(AFileName, GeneratePasUnit());
}

namespace {

// Writes ABytes whole to AFd; false (errno set) when it cannot.
bool WriteAll(int AFd, std::string_view ABytes) {
  std::size_t Done = 0;
  while (Done < ABytes.size()) {
    const ssize_t N = ::write(AFd, ABytes.data() + Done, ABytes.size() - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return false;
    Done += static_cast<std::size_t>(N);
  }
  return true;
}

// Writes the pieces APieces gives (through a callback taking each) to a
// temporary file renamed to AFileName once all is written.
template <typename Pieces>
void WritePiecesAtomically(const std::string& AFileName, Pieces APieces) {
  const auto Fail = [&](int AErr) {
    throw Exception(AFileName + ": cannot write file: " + std::strerror(AErr));
  };
  // Every piece to AFd; false (errno set) when one cannot be written.
  const auto WriteTo = [&](int AFd) {
    bool Written = true;
    APieces([&](std::string_view APiece) { Written = Written && WriteAll(AFd, APiece); });
    return Written;
  };
  // A device or a pipe (/dev/null, /dev/stdout, a FIFO) is written to as it
  // is: put in its place, a new file would replace the device itself.
  struct stat Existing {};
  if (::stat(AFileName.c_str(), &Existing) == 0 && !S_ISREG(Existing.st_mode) &&
      !S_ISDIR(Existing.st_mode)) {
    const int Fd = ::open(AFileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (Fd < 0) Fail(errno);
    const bool Written = WriteTo(Fd);
    const int Err = errno;
    if (!Written) {
      ::close(Fd);
      Fail(Err);
    }
    if (::close(Fd) != 0) Fail(errno);
    return;
  }
  std::string Temp = AFileName + ".XXXXXX";
  const int Fd = ::mkstemp(Temp.data());
  if (Fd < 0) Fail(errno);
  if (!WriteTo(Fd)) {
    const int Err = errno;
    ::close(Fd);
    ::unlink(Temp.c_str());
    Fail(Err);
  }
  ::fchmod(Fd, 0644);
  if (::close(Fd) != 0 || std::rename(Temp.c_str(), AFileName.c_str()) != 0) {
    const int Err = errno;
    ::unlink(Temp.c_str());
    Fail(Err);
  }
}

}  // namespace

void WriteFileAtomically(const std::string& AFileName, std::string_view ABytes) {
  WritePiecesAtomically(AFileName, [&](auto AWrite) { AWrite(ABytes); });
}

void WriteFileAtomically(const std::string& AFileName, const TLineBuffer& AText) {
  WritePiecesAtomically(AFileName, [&](auto AWrite) { AText.ForEachChunk(AWrite); });
}

}  // namespace tessel
