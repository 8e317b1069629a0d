/*
 * Finds, for each vertex, the first one of its kind seen at the same single-precision position.
 * Keepers hashes a batch and prefetches its slots, then Keeper probes the table for each vertex in
 * order, so a vertex can be kept for a later one in the same batch. Entries point at the vertices
 * themselves, which must therefore stay alive and unmoved while the table is in use.
 */
#include "store/VertexKeepers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tv_bulkmem.h"

namespace {

bool SamePoint(const SinglePoint &a, const SinglePoint &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Works on bit patterns while SamePoint uses ==, so zeros must have one sign before they get here.
uint64_t Hash(const SinglePoint &point) {
  uint32_t bits[3];
  memcpy(bits, &point, sizeof(bits));
  uint64_t hash = 1469598103934665603ull;
  for (uint32_t b : bits) hash = (hash ^ b) * 1099511628211ull;
  return hash ^ (hash >> 29);
}

}  // namespace

// Both arrays are zeroed mappings, in huge pages where large: the slots are
// reached at random, and small pages would cost a page walk for most of
// them. Sizes are counted in size_t, so that no count wraps them.
KeeperTable::KeeperTable(unsigned count) {
  // At least twice the count, so an empty slot always remains to end a probe: a count of 100 gives
  // 256 slots and a mask of 255.
  size_t size = 16;
  while (size < 2 * static_cast<size_t>(count)) size *= 2;
  entryBytes_ = (count ? count : 1) * sizeof(Entry);
  slots_ = count < (1u << 31) ? static_cast<Slot *>(tvmem::mapZeroed(size * sizeof(Slot))) : nullptr;
  entries_ = slots_ ? static_cast<Entry *>(tvmem::mapZeroed(entryBytes_)) : nullptr;
  if (!entries_) {
    fprintf(stderr, "Memory: allocation failed!\n");
    abort();
  }
  mask_ = static_cast<unsigned>(size - 1);
}

KeeperTable::~KeeperTable() {
  tvmem::unmapZeroed(slots_, (static_cast<size_t>(mask_) + 1) * sizeof(Slot));
  tvmem::unmapZeroed(entries_, entryBytes_);
}

void KeeperTable::Keepers(Vertex *const *vertices, int count, Vertex **keepers) {
  SinglePoint points[Batch];
  uint64_t hashes[Batch];
  bool keyed[Batch];
  for (int i = 0; i < count; i++) {
    SinglePoint point = SingleOf(vertices[i]);
    keyed[i] = !std::isnan(point.x) && !std::isnan(point.y) && !std::isnan(point.z);
    if (!keyed[i]) continue;
    if (point.x == 0.0f) point.x = 0.0f;  // -0 and +0 are one position
    if (point.y == 0.0f) point.y = 0.0f;
    if (point.z == 0.0f) point.z = 0.0f;
    points[i] = point;
    hashes[i] = Hash(point);
    __builtin_prefetch(&slots_[static_cast<unsigned>(hashes[i]) & mask_]);
  }
  for (int i = 0; i < count; i++)
    keepers[i] = keyed[i] ? Keeper(vertices[i], points[i], hashes[i]) : vertices[i];
}

Vertex *KeeperTable::Keeper(Vertex *vertex, const SinglePoint &point, uint64_t hash) {
  bool used = vertex->UseCount != 0;
  uint32_t check = static_cast<uint32_t>(hash >> 32);
  // The low bits pick the slot and the high half is the check, which spares most visits to the
  // vertices of other positions.
  for (unsigned i = static_cast<unsigned>(hash) & mask_;; i = (i + 1) & mask_) {
    Slot &slot = slots_[i];
    if (slot.entry == 0) {
      Entry &entry = entries_[entryCount_++];
      entry.used = used ? vertex : nullptr;
      entry.unused = used ? nullptr : vertex;
      slot.entry = entryCount_;
      slot.check = check;
      return vertex;
    }
    if (slot.check != check) continue;
    Entry &entry = entries_[slot.entry - 1];
    if (!SamePoint(SingleOf(entry.used ? entry.used : entry.unused), point)) continue;
    // An entry made by an unused vertex has no used keeper yet; the first used vertex there fills
    // that place and is returned itself.
    Vertex *&keeper = used ? entry.used : entry.unused;
    if (!keeper) keeper = vertex;
    return keeper;
  }
}
