#include "tv_bulkmem.h"

#include <sys/mman.h>

#include <cstdint>

namespace tvmem {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

size_t RoundUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace

void preferHugePages(void* start, size_t bytes) {
  uintptr_t from = RoundUp(reinterpret_cast<uintptr_t>(start), kHugePage);
  uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(kHugePage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// Maps one huge page more than asked, then trims both ends so that the
// region starts on a huge page boundary.
void* mapZeroed(size_t bytes) {
  size_t size = RoundUp(bytes, 4096);
  if (size < kHugePage) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }
  size_t span = size + kHugePage;
  void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  char* base = static_cast<char*>(p);
  char* start = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(base), kHugePage));
  if (start > base) munmap(base, start - base);
  char* end = start + size;
  if (base + span > end) munmap(end, base + span - end);
  preferHugePages(start, size);
  return start;
}

void unmapZeroed(void* region, size_t bytes) {
  if (region) munmap(region, RoundUp(bytes, 4096));
}

}  // namespace tvmem
