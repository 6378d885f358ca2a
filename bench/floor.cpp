// The floor of an import: read every file the import reads and parse each
// into a pugixml document (with the importer's parse options), keeping all
// of them in memory until the end, as the import does.
#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::unique_ptr<pugi::xml_document>> Docs;
  std::size_t Bytes = 0;
  for (int I = 1; I < argc; ++I) {
    std::ifstream In(argv[I], std::ios::binary);
    const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    if (!In.good() && !In.eof()) {
      std::fprintf(stderr, "floor: cannot read %s\n", argv[I]);
      return 1;
    }
    auto Doc = std::make_unique<pugi::xml_document>();
    const unsigned Options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
    if (!Doc->load_buffer(Text.data(), Text.size(), Options)) {
      std::fprintf(stderr, "floor: cannot parse %s\n", argv[I]);
      return 1;
    }
    Bytes += Text.size();
    Docs.push_back(std::move(Doc));
  }
  std::printf("%zu documents, %zu bytes\n", Docs.size(), Bytes);
  return 0;
}
