// How the process's heap serves an import of many megabytes.
#include "Utils.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tessel {

namespace {

// Where large pages begin, and end for now; whether they reach the heap's end.
std::uintptr_t From = 0, To = 0;
bool WholeHeap = false;

constexpr std::uintptr_t Huge = 2 * 1024 * 1024;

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
  WholeHeap = Until == End;
}

void UseLargePagesForThisThread() {
  if (!WholeHeap) return;
  // A thread other than the first allocates from a heap of its own, mapped
  // above the first one: a region aligned to its largest size (64 MB). Its
  // first 2 MB range has been touched already; the rest gets large pages,
  // and the free space is made to start there as in UseLargePagesForHeap.
  constexpr std::uintptr_t HeapSize = 64 * 1024 * 1024;
  const std::size_t Probe = 64 * 1024;  // more than a thread's heap has free so early
  char* volatile Block = static_cast<char*>(malloc(Probe));
  if (!Block) return;
  const std::uintptr_t At = reinterpret_cast<std::uintptr_t>(Block);
  free(Block);
  if (At < reinterpret_cast<std::uintptr_t>(sbrk(0))) return;  // it shares the first heap
  const std::uintptr_t Base = At & ~(HeapSize - 1);
  // Past what the probe touched (the header of the block after it).
  const std::uintptr_t Boundary = FirstUntouchedRange((At + Probe + 64 + Huge - 1) & ~(Huge - 1));
  if (Base == 0 || Boundary >= Base + HeapSize) return;
  madvise(reinterpret_cast<void*>(Boundary), Base + HeapSize - Boundary, MADV_HUGEPAGE);
  char* volatile Pad = static_cast<char*>(malloc(Boundary - At - 8));
  if (reinterpret_cast<std::uintptr_t>(Pad) != At) free(Pad);  // placed elsewhere
}

void PrepareHeapForImport(std::size_t AReserve) {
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
