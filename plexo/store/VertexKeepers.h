// Vertices by single-precision position: which earlier vertex stands where
// a vertex does, the test of the duplicate-vertex merge.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/Records.h"

struct SinglePoint {
  float x, y, z;
};

inline SinglePoint SingleOf(const Vertex *vertex) {
  return {static_cast<float>(vertex->Coordinate[0]), static_cast<float>(vertex->Coordinate[1]),
          static_cast<float>(vertex->Coordinate[2])};
}

// Open-addressing table from a single-precision position to the vertices
// kept there: one for the unused vertices and one for the used ones, so an
// unused vertex is never merged into a used one. -0 and +0 are one position;
// a position with a NaN equals nothing. The table itself holds only small
// slots (an entry number and more bits of the hash), so that it stays in the
// cache; the keepers are entries appended in order, and a position is
// compared at its keeper.
class KeeperTable {
 public:
  // For at most `count` distinct positions.
  explicit KeeperTable(unsigned count);
  ~KeeperTable();
  KeeperTable(const KeeperTable &) = delete;
  KeeperTable &operator=(const KeeperTable &) = delete;

  // The most vertices Keepers takes at once.
  static const int Batch = 32;
  // For each of `count` (at most Batch) vertices in turn, the vertex kept at
  // its position for its kind: the vertex itself when it is the first there
  // (or its position has a NaN). The slots of the batch are fetched together
  // instead of one cache miss each.
  void Keepers(Vertex *const *vertices, int count, Vertex **keepers);

 private:
  struct Slot {
    uint32_t entry;  // entry number + 1; 0 for an empty slot
    uint32_t check;  // the high half of the hash
  };
  // The position is the keepers' own: an entry holds no copy of it.
  struct Entry {
    Vertex *used;
    Vertex *unused;
  };
  Vertex *Keeper(Vertex *vertex, const SinglePoint &point, uint64_t hash);

  Slot *slots_;
  unsigned mask_;
  Entry *entries_;
  size_t entryBytes_;
  uint32_t entryCount_ = 0;
};
