// Finds the last index at which an exactly equal vector was recorded: the
// result of scanning a vector field from its end, in constant time.
#pragma once

#include <Inventor/SbLinear.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>

class VectorIndex {
 public:
  // The last index recorded for the vector, or -1.
  int find(const SbVec3f& v) const {
    if (!comparable(v)) return -1;
    auto it = indices_.find(Key(v));
    return it == indices_.end() ? -1 : it->second;
  }
  // Records the vector at the index; a later index of an equal vector wins.
  void add(const SbVec3f& v, int index) {
    if (comparable(v)) indices_[Key(v)] = index;
  }
  void clear() { indices_.clear(); }

 private:
  // A vector holding a NaN equals no other, so it is never found.
  static bool comparable(const SbVec3f& v) { return v[0] == v[0] && v[1] == v[1] && v[2] == v[2]; }

  struct Key {
    uint32_t bits[3];
    explicit Key(const SbVec3f& v) {
      for (int i = 0; i < 3; i++) {
        float f = v[i] == 0.0f ? 0.0f : v[i];  // -0 equals +0
        std::memcpy(&bits[i], &f, 4);
      }
    }
    bool operator==(const Key& o) const { return bits[0] == o.bits[0] && bits[1] == o.bits[1] && bits[2] == o.bits[2]; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = k.bits[0] * 0x9E3779B97F4A7C15ull;
      h ^= (h >> 29) + k.bits[1] * 0xBF58476D1CE4E5B9ull;
      h ^= (h >> 31) + k.bits[2] * 0x94D049BB133111EBull;
      return (size_t)(h ^ (h >> 32));
    }
  };
  std::unordered_map<Key, int, KeyHash> indices_;
};
