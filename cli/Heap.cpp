// How the process's heap serves an import of many megabytes.
#include "Heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tessel {

namespace {

// Where large pages begin, and end for now.
std::uintptr_t From = 0, To = 0;

constexpr std::uintptr_t Huge = 2 * 1024 * 1024;

// Built without (TESSEL_HEAP_TUNING=OFF) to measure what the tuning is worth.
#ifdef TESSEL_NO_HEAP_TUNING
constexpr bool Tuned = false;
#else
constexpr bool Tuned = true;
#endif

// The first 2 MB range from AFrom (a boundary) on of which no page has been
// touched yet (a block's header written at start-up, say), as far as the
// system tells; at most a few ranges on.
std::uintptr_t FirstUntouchedRange(std::uintptr_t AFrom) {
  unsigned char Resident[Huge / 4096];
  for (int I = 0; I < 8; ++I, AFrom += Huge) {
    if (mincore(reinterpret_cast<void*>(AFrom), Huge, Resident) != 0) break;
    if (std::none_of(std::begin(Resident), std::end(Resident),
                     [](unsigned char C) { return C & 1; })) {
      break;
    }
  }
  return AFrom;
}

}  // namespace

void UseLargePagesForHeap(std::size_t ABytes) {
  if (!Tuned) return;
  // The heap ends at the program break; its free space at the top is one
  // block (as large as mallinfo's keepcost) that reaches up to there.
  const std::uintptr_t End = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (!From) {
    // Only a 2 MB range touched for the first time after the advice gets a
    // large page; the one the heap's free space starts in has been touched
    // already. The free space is made to start at the next boundary instead,
    // by a block that is kept and never touched (memory never touched is
    // never given to the process), so that what the import builds from now
    // on, the documents it still reads first of all, lies on large pages.
    // Nothing may be allocated between here and the advice: it would touch
    // the range first.
    const std::uintptr_t Top = End - mallinfo2().keepcost;  // the free block's header
    From = To = FirstUntouchedRange((Top + 64 + Huge - 1) & ~(Huge - 1));
    // A block's header takes the 16 bytes in front of it and its size is a
    // multiple of 16, so this block ends where the boundary's block begins.
    char* volatile Pad = static_cast<char*>(malloc(From - Top - 24));
    if (reinterpret_cast<std::uintptr_t>(Pad) != Top + 16) free(Pad);  // placed elsewhere
  }
  if (End <= From) return;
  const std::uintptr_t Room = End - From;
  const std::uintptr_t Until =
      ABytes >= Room ? End : From + std::min(Room, (ABytes + Huge - 1) & ~(Huge - 1));
  if (Until <= To) return;
  madvise(reinterpret_cast<void*>(To), Until - To, MADV_HUGEPAGE);
  To = Until;
}

void PrepareHeapForImport(std::size_t AReserve) {
  if (!Tuned) return;
  // An import builds documents of many small blocks, frees some and builds
  // more: freed memory is kept for reuse instead of going back to the system,
  // which would have to hand out and zero fresh pages again.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // the largest it takes
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  // The heap grows by AReserve at once, as one region that the system can
  // back with large pages (UseLargePagesForHeap). Pages never touched take
  // no memory.
  mallopt(M_TOP_PAD, static_cast<int>(AReserve));
  // A block larger than what the heap has left makes it grow now (volatile:
  // the compiler would otherwise drop an allocation that is never used).
  void* volatile Block = malloc(1024 * 1024);
  free(Block);
}

}  // namespace tessel
