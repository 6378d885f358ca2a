// How much an import may build from what it reads.
#include "MemoryBudget.h"

#include "Utils.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSEL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TESSEL_SANITIZED 1
#endif
#endif
#ifdef TESSEL_SANITIZED
// The sanitizer run time's count of the bytes allocated (its public
// interface, sanitizer/allocator_interface.h, which not every compiler
// installs).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace tessel {

namespace {

std::string Megabytes(std::uint64_t ABytes) {
  return std::to_string((ABytes + 512 * 1024) / (1024 * 1024)) + " MB";
}

// How often, in bytes counted, the memory held is looked at.
constexpr std::uint64_t CheckEvery = 1024 * 1024;

// The memory the process holds now, in bytes: resident (under a sanitizer,
// whose own shadow and quarantine would be counted there, the bytes
// allocated).
std::uint64_t HeldNow() {
#ifdef TESSEL_SANITIZED
  return __sanitizer_get_current_allocated_bytes();
#else
  // The second field of statm: resident pages, read with one system call.
  const int Fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (Fd >= 0) {
    char Text[128];
    const ssize_t N = ::read(Fd, Text, sizeof Text - 1);
    ::close(Fd);
    unsigned long long Size = 0, Resident = 0;
    if (N > 0) {
      Text[N] = '\0';
      if (std::sscanf(Text, "%llu %llu", &Size, &Resident) == 2) {
        return Resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
      }
    }
  }
  rusage Usage{};
  if (getrusage(RUSAGE_SELF, &Usage) != 0) return 0;
  return static_cast<std::uint64_t>(Usage.ru_maxrss) * 1024;  // the most so far, in KiB
#endif
}

}  // namespace

TMemoryBudget::TMemoryBudget() : FCheckAt(CheckEvery), FHeldAtStart(HeldNow()) {}

std::uint64_t TMemoryBudget::Held() const {
  const std::uint64_t Now = HeldNow();
  return Now > FHeldAtStart ? Now - FHeldAtStart : 0;
}

void TMemoryBudget::Check() {
  FHeldAtCheck = Held();
  FTakenAtCheck = FTaken;
  FCheckAt = FTaken + CheckEvery;
  if (FHeldAtCheck > Limit()) Exceeded();
}

void TMemoryBudget::Reserve(std::uint64_t AUpTo) {
  // Looked at only when what was counted since the last look could bring
  // the memory near the limit.
  const std::uint64_t Since = FTaken > FTakenAtCheck ? FTaken - FTakenAtCheck : 0;
  if (FHeldAtCheck + Since + AUpTo <= Limit()) return;
  Check();
  if (FHeldAtCheck + AUpTo > Limit()) Exceeded();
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
