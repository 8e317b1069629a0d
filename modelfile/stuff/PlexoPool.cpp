// Polygon and bead records from blocks: a large model holds millions of
// them, and one allocation each was a fifth of a conversion's time. Blocks
// are zeroed mappings that grow to huge-page size, so a fresh record needs
// no clearing and a large model few page faults.
//
// Freed records wait in chains linked through their first word, which for
// both kinds is `Next`: a bead list or a list of sibling polygons goes back
// whole, without a visit to each record. A chain's first record holds the
// next chain in its second word.
#include <cstring>
#include <cstddef>
#include <new>

#include "PlexoInternal.h"
#include "tv_bulkmem.h"

namespace {

template <typename T>
class RecordPool {
 public:
  T* take() {
    void* r = free_;
    if (r) {
      void* next = Link(r, 0);
      if (next) {
        SetLink(next, 1, Link(r, 1));
        free_ = next;
      } else {
        free_ = Link(r, 1);
      }
      memset(r, 0, sizeof(T));
    } else {
      if (size_t(end_ - next_) < sizeof(T)) grow();
      r = next_;
      next_ += sizeof(T);
    }
    return static_cast<T*>(r);
  }

  // `first` and the records linked from it through their first word.
  void giveChain(T* first) {
    if (!first) return;
    SetLink(first, 1, free_);
    free_ = first;
  }

  void give(T* record) {
    SetLink(record, 0, nullptr);
    giveChain(record);
  }

 private:
  static_assert(sizeof(T) >= 2 * sizeof(void*) && alignof(T) <= alignof(std::max_align_t));
  static void* Link(void* record, int word) {
    void* link;
    memcpy(&link, static_cast<char*>(record) + word * sizeof link, sizeof link);
    return link;
  }
  static void SetLink(void* record, int word, void* link) {
    memcpy(static_cast<char*>(record) + word * sizeof link, &link, sizeof link);
  }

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

void Plexo_FreeBeads(MPolygonBeadPtr list) { Beads.giveChain(list); }

void Plexo_FreePolygonRecord(MPolygonPtr p) { Polygons.give(p); }

void FreePolygonList(MPolygonPtr list) { Polygons.giveChain(list); }
