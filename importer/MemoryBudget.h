// What an import may build from what it reads: counted as it is built, so
// that a document of a few bytes cannot make gigabytes.
#ifndef TESSEL_MEMORY_BUDGET_H
#define TESSEL_MEMORY_BUDGET_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

// What an import builds from what it reads (the parsed documents, the copies
// element references make, the type tree, the warnings, the unit) may take at
// most this many times the bytes read so far, plus the allowance.
constexpr std::uint64_t MemoryPerByteRead = 16;
constexpr std::uint64_t MemoryAllowance = 64ull * 1024 * 1024;

// The memory an import may take, against MemoryPerByteRead and
// MemoryAllowance. What it builds is counted as it is built and given back,
// and every MiB counted the memory the process holds now (resident; under a
// sanitizer, allocated) is looked at: what refuses an import is that memory,
// measured above what the process held when the import began. Before a step
// that cannot be counted as it goes (parsing a document), Reserve refuses it
// when the memory held and the most it can take would be over the limit.
class TMemoryBudget {
 public:
  TMemoryBudget();
  void Read(std::uint64_t ABytes) { FRead += ABytes; }
  // What is built from now on is built for ADocument, which a refusal names.
  void BuildFor(std::string ADocument) { FDocument = std::move(ADocument); }
  // ABytes more are built; throws Exception when the memory held is over
  // the limit.
  void Take(std::uint64_t ABytes) {
    FTaken += ABytes;
    if (FTaken >= FCheckAt) [[unlikely]] Check();
  }
  // ABytes of what was built are given back.
  void Give(std::uint64_t ABytes) { FTaken -= std::min(FTaken, ABytes); }
  // Throws Exception unless the memory held now and AUpTo bytes more stay
  // within the limit.
  void Reserve(std::uint64_t AUpTo);
  std::uint64_t Limit() const { return MemoryPerByteRead * FRead + MemoryAllowance; }
  std::uint64_t Taken() const { return FTaken; }
  std::uint64_t BytesRead() const { return FRead; }

 private:
  void Check();
  // The memory the process holds now above what it held at the start.
  std::uint64_t Held() const;
  [[noreturn]] void Exceeded() const;
  std::uint64_t FRead = 0;
  std::uint64_t FTaken = 0;
  std::uint64_t FCheckAt = 0;
  std::uint64_t FHeldAtStart = 0;
  // What Held gave at the last check, and what had been counted by then.
  std::uint64_t FHeldAtCheck = 0;
  std::uint64_t FTakenAtCheck = 0;
  std::string FDocument;
};

// What pugixml takes for a node, for an attribute and for a text of ALength
// characters (on 64-bit), and what a document takes however small: a page,
// all of it in memory once the heap has large pages.
constexpr std::uint64_t NodeBytes = 64;
constexpr std::uint64_t AttributeBytes = 40;
constexpr std::uint64_t TextBytes(std::uint64_t ALength) { return (ALength + 5 + 7) & ~7ull; }
constexpr std::uint64_t DocumentBytes = 32 * 1024;
// What an attribute every node of a schema inherits takes besides its texts.
constexpr std::uint64_t InheritedAttributeBytes = 256;
// What the declaration of a class's member takes while it is written.
constexpr std::uint64_t MemberDeclarationBytes = 256;

// What parsing ABytes into a document takes at most, in bytes: the text, the
// nodes its markup can make and the attributes its '=' can make.
std::uint64_t ParsedDocumentSize(std::string_view ABytes);

}  // namespace tessel

#endif
