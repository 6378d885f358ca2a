// The floor of an import: the fastest plain way to read and parse every file
// the import reads. Each file goes through pugixml's own load_file (one read
// into one buffer, parsed in place) with the importer's parse options, and
// every document is kept until the end, as the import keeps what it reads.
// No tuning of the heap or the process: what any program would do.
#include <pugixml.hpp>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
  constexpr unsigned Options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
  std::vector<std::unique_ptr<pugi::xml_document>> Docs;
  Docs.reserve(static_cast<std::size_t>(argc));
  for (int I = 1; I < argc; ++I) {
    auto Doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result Result = Doc->load_file(argv[I], Options);
    if (!Result) {
      std::fprintf(stderr, "floor: %s: %s\n", argv[I], Result.description());
      return 1;
    }
    Docs.push_back(std::move(Doc));
  }
  std::printf("%zu documents\n", Docs.size());
  return 0;
}
