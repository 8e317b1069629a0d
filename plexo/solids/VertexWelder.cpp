/*
 * Open-addressing hash table from a float position to the vertex made for it. At probes linearly
 * from the hashed slot until it meets the position or a free slot, and Grow rehashes into twice
 * the slots before the table passes half full.
 */
#include "solids/VertexWelder.h"

#include <cstdint>
#include <cstring>

#include "store/Structure.h"

namespace {

size_t HashOf(float x, float y, float z) {
  uint32_t b[3];
  memcpy(&b[0], &x, 4);
  memcpy(&b[1], &y, 4);
  memcpy(&b[2], &z, 4);
  // Round numbers have empty low bits: the mix spreads every bit over all.
  uint64_t h = (uint64_t(b[0]) << 32 | b[1]) ^ (uint64_t(b[2]) * 0x9E3779B97F4A7C15ull);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return size_t(h ^ (h >> 31));
}

}  // namespace

VertexWelder::VertexWelder(size_t expected) {
  // The capacity stays a power of two, because `& mask` stands in for a modulo: 100 expected
  // corners give 256 slots.
  size_t capacity = 64;
  while (capacity < expected * 2) capacity *= 2;
  slots_.assign(capacity, Slot{0, 0, 0, nullptr});
}

void VertexWelder::Grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{0, 0, 0, nullptr});
  old.swap(slots_);
  size_t mask = slots_.size() - 1;
  for (const Slot &s : old) {
    if (!s.vertex) continue;
    size_t i = HashOf(s.x, s.y, s.z) & mask;
    while (slots_[i].vertex) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

Vertex *VertexWelder::At(const double p[3]) {
  // Done before the slot is looked up, since growing moves entries; the free slots it guarantees
  // also end the probe loop.
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  // Minus and plus zero are one position.
  float x = float(p[0]) + 0.0f, y = float(p[1]) + 0.0f, z = float(p[2]) + 0.0f;
  size_t mask = slots_.size() - 1, i = HashOf(x, y, z) & mask;
  for (; slots_[i].vertex; i = (i + 1) & mask)
    if (slots_[i].x == x && slots_[i].y == y && slots_[i].z == z) return slots_[i].vertex;
  slots_[i] = Slot{x, y, z, AddVertex(p[0], p[1], p[2])};
  ++used_;
  return slots_[i].vertex;
}
