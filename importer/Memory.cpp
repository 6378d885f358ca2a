// How the process's heap serves an import of many megabytes.
#include "Utils.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tessel {

namespace {

// The heap's address range, from /proc/self/maps; false when not found. The
// heap is listed in several parts once advice has been given for some of it.
bool HeapRange(std::uintptr_t& AStart, std::uintptr_t& AEnd) {
  std::FILE* Maps = std::fopen("/proc/self/maps", "r");
  if (!Maps) return false;
  char Line[512];
  bool Found = false;
  while (std::fgets(Line, sizeof Line, Maps)) {
    if (!std::strstr(Line, "[heap]")) continue;
    unsigned long Start = 0, End = 0;
    if (std::sscanf(Line, "%lx-%lx", &Start, &End) != 2) continue;
    if (!Found) AStart = Start;
    AEnd = End;
    Found = true;
  }
  std::fclose(Maps);
  return Found;
}

// Where large pages begin, and end for now; whether they reach the heap's end.
std::uintptr_t From = 0, To = 0;
bool WholeHeap = false;

}  // namespace

void UseLargePagesForHeap(std::size_t ABytes) {
  const std::uintptr_t Huge = 2 * 1024 * 1024;
  if (!From) {
    // Only a 2 MB range touched for the first time after the advice gets a
    // large page; the one the heap's free space starts in has been touched
    // already. The free space is made to start at the next boundary instead,
    // by a block that is kept and never touched (memory never touched is
    // never given to the process), so that what the import builds from now
    // on, the documents it still reads first of all, lies on large pages.
    // A block larger than every free block below the top of the heap comes
    // from the top: where it starts is where the free space starts.
    const struct mallinfo2 Info = mallinfo2();
    const std::size_t Probe = Info.fordblks - Info.keepcost + 64 * 1024;
    char* volatile Block = static_cast<char*>(malloc(Probe));
    if (!Block) return;
    const std::uintptr_t At = reinterpret_cast<std::uintptr_t>(Block);
    free(Block);
    From = To = (At + Huge - 1) & ~(Huge - 1);
    if (From - At >= 64) {
      // A block's header takes the 16 bytes in front of it and its size is a
      // multiple of 16, so this block ends where the boundary's block begins.
      char* volatile Pad = static_cast<char*>(malloc(From - At - 8));
      if (reinterpret_cast<std::uintptr_t>(Pad) != At) free(Pad);  // placed elsewhere
    }
  }
  std::uintptr_t Start = 0, End = 0;
  if (!HeapRange(Start, End) || End <= From) return;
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
  // A thread other than the first allocates from a heap of its own: a region
  // aligned to its largest size (64 MB). Its first 2 MB range has been
  // touched already; the rest gets large pages, and the free space is made
  // to start there as in UseLargePagesForHeap.
  constexpr std::uintptr_t HeapSize = 64 * 1024 * 1024;
  const std::uintptr_t Huge = 2 * 1024 * 1024;
  char* volatile Block = static_cast<char*>(malloc(Huge / 2));
  if (!Block) return;
  const std::uintptr_t At = reinterpret_cast<std::uintptr_t>(Block);
  free(Block);
  // A thread that shares the first heap has nothing more to do.
  std::uintptr_t Start = 0, End = 0;
  if (!HeapRange(Start, End) || (At >= Start && At < End)) return;
  const std::uintptr_t Base = At & ~(HeapSize - 1);
  const std::uintptr_t Boundary = (At + Huge - 1) & ~(Huge - 1);
  if (Base == 0 || Boundary >= Base + HeapSize) return;
  madvise(reinterpret_cast<void*>(Boundary), Base + HeapSize - Boundary, MADV_HUGEPAGE);
  if (Boundary - At >= 64) {
    char* volatile Pad = static_cast<char*>(malloc(Boundary - At - 8));
    if (reinterpret_cast<std::uintptr_t>(Pad) != At) free(Pad);  // placed elsewhere
  }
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
