// How the process's heap serves an import of many megabytes.
#include "Utils.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tessel {

namespace {

// The heap's address range, from /proc/self/maps; false when not found.
bool HeapRange(std::uintptr_t& AStart, std::uintptr_t& AEnd) {
  std::FILE* Maps = std::fopen("/proc/self/maps", "r");
  if (!Maps) return false;
  char Line[512];
  bool Found = false;
  while (!Found && std::fgets(Line, sizeof Line, Maps)) {
    if (std::strstr(Line, "[heap]")) {
      unsigned long Start = 0, End = 0;
      Found = std::sscanf(Line, "%lx-%lx", &Start, &End) == 2;
      AStart = Start;
      AEnd = End;
    }
  }
  std::fclose(Maps);
  return Found;
}

}  // namespace

void UseLargePagesForHeap() {
  std::uintptr_t Start = 0, End = 0;
  if (!HeapRange(Start, End)) return;
  const std::uintptr_t Huge = 2 * 1024 * 1024;
  Start = (Start + Huge - 1) & ~(Huge - 1);
  if (End > Start) madvise(reinterpret_cast<void*>(Start), End - Start, MADV_HUGEPAGE);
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
