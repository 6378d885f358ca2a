// The heap of the tessel-import process, tuned for one large import. Only a
// program that owns its whole process may do this: the engine library never
// touches allocator settings, since the desktop program and the IDE's
// plug-ins share their process's heap with other code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessel {

// Tunes the process's heap for one import: freed memory is reused rather
// than returned, and the heap grows in one region of AReserve bytes.
void PrepareHeapForImport(std::size_t AReserve = 256 * 1024 * 1024);
// From now on the heap's untouched pages, up to ABytes from here (rounded up
// to whole 2 MB), may come as 2 MB pages: one fault per 2 MB instead of one
// per 4 KB and far fewer misses of the address cache, for up to 2 MB more
// memory. What is allocated next starts on a new 2 MB page. Called again,
// the range only grows. Worth it once an import is large.
void UseLargePagesForHeap(std::size_t ABytes = SIZE_MAX);

}  // namespace tessel
