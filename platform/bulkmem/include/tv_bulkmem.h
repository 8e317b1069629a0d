// Large zeroed regions for programs that build millions of small records.
// Fresh memory costs a page fault per 4 KiB page; these regions ask the
// kernel for 2 MiB pages instead, which cuts the faults 512 times.
#pragma once

#include <cstddef>

namespace tvmem {

// Zeroed memory of at least `bytes`, aligned to 2 MiB when `bytes` is that
// large; nullptr when the system has no memory left. Give it back with
// unmapZeroed and the same `bytes`.
void* mapZeroed(size_t bytes);
void unmapZeroed(void* region, size_t bytes);

// A region of mapZeroed (or nullptr with old_bytes 0) grown or shrunk to
// new_bytes: the pages written so far move to the new place without a copy,
// and what is added is fresh zeroed memory that costs nothing until it is
// touched. The old region is gone; nullptr (the old region intact) when the
// system has no memory left.
void* resizeZeroed(void* region, size_t old_bytes, size_t new_bytes);

// Asks for huge pages over the whole 2 MiB pages inside [start, start + bytes).
void preferHugePages(void* start, size_t bytes);

}  // namespace tvmem
