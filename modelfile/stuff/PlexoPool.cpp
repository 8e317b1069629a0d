// Polygon and bead records from blocks, with a free list threaded through
// their first word: a large model holds millions of them, and one allocation
// each was a fifth of a conversion's time. Blocks are zeroed mappings that
// grow to huge-page size, so a fresh record needs no clearing and a large
// model few page faults.
#include <cstring>
#include <cstddef>
#include <new>

#include "PlexoLibrary.h"
#include "tv_bulkmem.h"

namespace {

template <typename T>
class RecordPool {
 public:
  T* take() {
    void* r = free_;
    if (r) {
      memcpy(&free_, r, sizeof free_);
      memset(r, 0, sizeof(T));
    } else {
      if (size_t(end_ - next_) < sizeof(T)) grow();
      r = next_;
      next_ += sizeof(T);
    }
    return static_cast<T*>(r);
  }

  void give(T* record) {
    memcpy(static_cast<void*>(record), &free_, sizeof free_);
    free_ = record;
  }

 private:
  static_assert(sizeof(T) >= sizeof(void*) && alignof(T) <= alignof(std::max_align_t));
  // Blocks live as long as the program: records are reused, never returned.
  // They double from 256 KiB, so that a small model stays small, to 64 MiB.
  static constexpr size_t kFirstBlock = size_t(256) << 10, kLargestBlock = size_t(64) << 20;

  void grow() {
    next_ = static_cast<char*>(tvmem::mapZeroed(block_));
    if (!next_) throw std::bad_alloc();
    end_ = next_ + block_;
    if (block_ < kLargestBlock) block_ *= 2;
  }

  size_t block_ = kFirstBlock;
  void* free_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

RecordPool<MPolygonBead> Beads;
RecordPool<MPolygon> Polygons;

}  // namespace

MPolygonBeadPtr Plexo_NewBead() { return Beads.take(); }

MPolygonPtr Plexo_NewPolygon() { return Polygons.take(); }

void Plexo_FreeBeads(MPolygonBeadPtr list) {
  while (list) {
    MPolygonBeadPtr next = list->Next;
    Beads.give(list);
    list = next;
  }
}

void Plexo_FreePolygonRecord(MPolygonPtr p) { Polygons.give(p); }
