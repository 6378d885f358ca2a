// How much an import may build from what it reads.
#include "MemoryBudget.h"

#include "Utils.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/resource.h>

namespace tessel {

namespace {

std::string Megabytes(std::uint64_t ABytes) {
  return std::to_string((ABytes + 512 * 1024) / (1024 * 1024)) + " MB";
}

// How often, in bytes counted, the resident memory is looked at.
constexpr std::uint64_t CheckEvery = 1024 * 1024;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TESSEL_SANITIZED 1
#endif
#endif

// The most memory the process has had resident so far, in bytes; 0 where
// that is not the import's own (a sanitizer keeps freed memory and shadows
// all of it).
std::uint64_t PeakResident() {
#ifdef TESSEL_SANITIZED
  return 0;
#else
  rusage Usage{};
  if (getrusage(RUSAGE_SELF, &Usage) != 0) return 0;
  return static_cast<std::uint64_t>(Usage.ru_maxrss) * 1024;  // given in KiB
#endif
}

}  // namespace

TMemoryBudget::TMemoryBudget() : FResidentAtStart(PeakResident()) {}

void TMemoryBudget::Check() {
  if (FTaken > Limit()) Exceeded();
  CheckResident();
  FCheckAt = std::min(FTaken + CheckEvery, Limit() + 1);
}

void TMemoryBudget::CheckResident() const {
  const std::uint64_t Now = PeakResident();
  if (Now > FResidentAtStart && Now - FResidentAtStart > Limit()) Exceeded();
}

void TMemoryBudget::Exceeded() const {
  throw Exception(FDocument + ": the import would take more than " + Megabytes(Limit()) +
                  " of memory, the limit for the " + std::to_string(FRead) +
                  " bytes it has read (" + std::to_string(MemoryPerByteRead) +
                  " times what it reads, plus " + Megabytes(MemoryAllowance) + ")");
}

std::uint64_t ParsedDocumentSize(std::string_view ABytes) {
  // Every "<" but that of an end tag starts a node, and text may stand
  // before each; every attribute has its "=".
  std::uint64_t Starts = 0, Ends = 0, Equals = 0;
  const char* const P = ABytes.data();
  const std::size_t N = ABytes.size();
  std::size_t I = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time, counted in byte lanes (a match is -1), summed
  // before a lane can overflow.
  const __m128i Lt = _mm_set1_epi8('<'), Slash = _mm_set1_epi8('/'), Eq = _mm_set1_epi8('=');
  const __m128i Zero = _mm_setzero_si128();
  const auto Sum = [&](__m128i ALanes) {
    const __m128i Halves = _mm_sad_epu8(ALanes, Zero);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si32(Halves)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(Halves, 8)));
  };
  while (I + 17 <= N) {
    __m128i StartLanes = Zero, EndLanes = Zero, EqualLanes = Zero;
    for (int Round = 0; Round < 255 && I + 17 <= N; ++Round, I += 16) {
      const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + I));
      const __m128i Next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + I + 1));
      const __m128i Open = _mm_cmpeq_epi8(Bytes, Lt);
      StartLanes = _mm_sub_epi8(StartLanes, Open);
      EndLanes = _mm_sub_epi8(EndLanes, _mm_and_si128(Open, _mm_cmpeq_epi8(Next, Slash)));
      EqualLanes = _mm_sub_epi8(EqualLanes, _mm_cmpeq_epi8(Bytes, Eq));
    }
    Starts += Sum(StartLanes);
    Ends += Sum(EndLanes);
    Equals += Sum(EqualLanes);
  }
#endif
  for (; I < N; ++I) {
    Starts += P[I] == '<';
    Ends += P[I] == '<' && I + 1 < N && P[I + 1] == '/';
    Equals += P[I] == '=';
  }
  return DocumentBytes + N + NodeBytes * (2 * Starts - Ends + 1) + AttributeBytes * Equals;
}

}  // namespace tessel
