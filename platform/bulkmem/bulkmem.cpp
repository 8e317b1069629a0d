#include "tv_bulkmem.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace tvmem {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

size_t RoundUp(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }

// Asks for huge pages over the whole region, its last partial huge page
// included (which the kernel then leaves to small pages): advice over a part
// would split the mapping in two, which mremap cannot move as one.
void PreferHugePagesThroughout(void* start, size_t size) {
  if (size >= kHugePage) madvise(start, size, MADV_HUGEPAGE);
}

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
  PreferHugePagesThroughout(start, size);
  return start;
}

void unmapZeroed(void* region, size_t bytes) {
  if (region) munmap(region, RoundUp(bytes, 4096));
}

// The pages move into a fresh region of mapZeroed, which is aligned for huge
// pages: moving them to wherever mremap chooses could split them.
void* resizeZeroed(void* region, size_t old_bytes, size_t new_bytes) {
  size_t old_size = RoundUp(old_bytes, 4096), new_size = RoundUp(new_bytes, 4096);
  if (region == nullptr || old_size == 0) return new_size ? mapZeroed(new_bytes) : nullptr;
  if (new_size == 0) {
    munmap(region, old_size);
    return nullptr;
  }
  if (new_size == old_size) return region;
  void* target = mapZeroed(new_bytes);
  if (target == nullptr) return nullptr;
  void* moved = mremap(region, old_size, new_size, MREMAP_MAYMOVE | MREMAP_FIXED, target);
  if (moved != MAP_FAILED) {
    PreferHugePagesThroughout(moved, new_size);
    return moved;
  }
  // A region that is no longer one mapping (its owner changed the
  // protection of a part, say) is copied. The failed move may already have
  // unmapped the target.
  munmap(target, new_size);
  void* copy = mapZeroed(new_bytes);
  if (copy == nullptr) return nullptr;
  memcpy(copy, region, old_size < new_size ? old_size : new_size);
  munmap(region, old_size);
  return copy;
}

}  // namespace tvmem
