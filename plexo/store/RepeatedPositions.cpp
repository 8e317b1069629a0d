/*
 * Looks for a repeated position with a counting sort on hashes. One pass over the list counts the
 * positions per bucket, a second files an entry for each, and every bucket of two or more is then
 * searched through a hash table. Equal positions hash alike, so they share a bucket and no search
 * crosses buckets. Both passes must skip the same NaN positions, or the counts would not fit the
 * entries.
 */
#include "store/RepeatedPositions.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// False for a position with a NaN; else its 64-bit hash, with -0 hashed as
// +0.
bool HashOf(const float *xyz, uint64_t *hash) {
  uint32_t bits[3];
  memcpy(bits, xyz, sizeof(bits));
  for (uint32_t &b : bits) {
    uint32_t magnitude = b & 0x7fffffffu;
    // Infinity is exactly 0x7f800000 and passes; only a NaN lies above it.
    if (magnitude > 0x7f800000u) return false;
    if (magnitude == 0) b = 0;
  }
  uint64_t h = (uint64_t{bits[0]} << 32 | bits[1]) * 0x9E3779B97F4A7C15ull + bits[2] * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 31;
  *hash = h * 0xD6E8FEB86659FD93ull;
  return true;
}

bool SamePosition(const modelformat::VertexList &list, uint32_t a, uint32_t b) {
  float p[3], q[3];
  list.At(static_cast<int>(a), p);
  list.At(static_cast<int>(b), q);
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

struct Entry {
  uint32_t hash;   // the low half of the position's hash
  uint32_t index;  // in the list
};

}  // namespace

bool HoldsAPositionTwice(const modelformat::VertexList &list) {
  const uint32_t count = static_cast<uint32_t>(list.Count());
  if (count < 2) return false;
  // For 10000 vertices, 4096 and 8192 are too few and 16384 is enough: order 2, four buckets,
  // shift 30. At order 0 the shift is 32, still defined on a 64-bit value, and all go to bucket 0.
  int order = 0;  // of the number of buckets
  while (order < 8 && (uint64_t{4096} << order) < count) order++;
  const int shift = 32 - order;  // of the hash's high half
  auto bucketOf = [shift](uint64_t hash) { return static_cast<size_t>((hash >> 32) >> shift); };

  std::vector<uint32_t> start((size_t{1} << order) + 1);
  float xyz[3];
  uint64_t hash;
  for (uint32_t i = 0; i < count; i++) {
    list.At(static_cast<int>(i), xyz);
    if (HashOf(xyz, &hash)) start[bucketOf(hash) + 1]++;
  }
  size_t largest = 0;
  for (size_t b = 1; b < start.size(); b++) {
    if (start[b] > largest) largest = start[b];
    // Counts were kept one place up, so now start[b] is where bucket b begins and start[b + 1]
    // where it ends.
    start[b] += start[b - 1];
  }
  std::vector<Entry> entries(start.back());
  std::vector<uint32_t> fill(start.begin(), start.end() - 1);
  for (uint32_t i = 0; i < count; i++) {
    list.At(static_cast<int>(i), xyz);
    if (HashOf(xyz, &hash)) entries[fill[bucketOf(hash)]++] = {static_cast<uint32_t>(hash), i};
  }

  // Each bucket in an open-addressing table of its entries' numbers + 1.
  size_t slots = 16;
  while (slots < 2 * largest) slots *= 2;
  std::vector<uint32_t> table(slots);
  for (size_t b = 0; b + 1 < start.size(); b++) {
    if (start[b + 1] - start[b] < 2) continue;
    size_t mask = 16;
    while (mask < 2 * size_t{start[b + 1] - start[b]}) mask *= 2;
    mask--;
    // Clears only the part this bucket uses. It is at most half full, so probing always meets an
    // empty slot.
    memset(table.data(), 0, (mask + 1) * sizeof(uint32_t));
    for (uint32_t e = start[b]; e < start[b + 1]; e++) {
      const Entry &entry = entries[e];
      for (size_t s = entry.hash & mask;; s = (s + 1) & mask) {
        if (!table[s]) {
          table[s] = e + 1;
          break;
        }
        const Entry &other = entries[table[s] - 1];
        // The stored hash spares most reads of the list; equal hashes alone prove nothing, so the
        // coordinates decide.
        if (other.hash == entry.hash && SamePosition(list, other.index, entry.index)) return true;
      }
    }
  }
  return false;
}
