// Polygon and bead records from blocks, with a free list threaded through
// their first word: a large model holds millions of them, and one allocation
// each was a fifth of a conversion's time.
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <new>

#include "PlexoLibrary.h"

namespace {

template <typename T>
class RecordPool {
 public:
  T* take() {
    void* r = free_;
    if (r) {
      memcpy(&free_, r, sizeof free_);
    } else {
      if (next_ == end_) grow();
      r = next_;
      next_ += sizeof(T);
    }
    memset(r, 0, sizeof(T));
    return static_cast<T*>(r);
  }

  void give(T* record) {
    memcpy(static_cast<void*>(record), &free_, sizeof free_);
    free_ = record;
  }

 private:
  static_assert(sizeof(T) >= sizeof(void*) && alignof(T) <= alignof(std::max_align_t));
  // Blocks live as long as the program: records are reused, never returned.
  static constexpr size_t kBlock = size_t(1) << 20;

  void grow() {
    next_ = static_cast<char*>(malloc(kBlock));
    if (!next_) throw std::bad_alloc();
    end_ = next_ + kBlock / sizeof(T) * sizeof(T);
  }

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
