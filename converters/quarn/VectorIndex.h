// Finds the last index at which an exactly equal vector was recorded: the
// result of scanning a vector field from its end, in constant time.
#pragma once

#include <Inventor/SbLinear.h>

#include <cstdint>
#include <cstring>
#include <vector>

class VectorIndex {
 public:
  // The last index recorded for the vector, or -1.
  int find(const SbVec3f& v) const {
    if (!comparable(v)) return -1;
    Key key(v);
    if (slots_.empty()) {
      for (int i = 0; i < few_; i++)
        if (first_[i].key == key) return first_[i].index;
      return -1;
    }
    for (size_t i = key.hash() & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.index < 0) return -1;
      if (s.key == key) return s.index;
    }
  }
  // Records the vector at the index; a later index of an equal vector wins.
  void add(const SbVec3f& v, int index) {
    if (int* slot = slotFor(v, index)) *slot = index;
  }
  // find(v) when the vector was recorded; else records it at `index` and
  // gives -1 (one search of the table where find and add make two).
  int findOrAdd(const SbVec3f& v, int index) {
    int* slot = slotFor(v, index);
    return slot ? *slot : -1;
  }
  void clear() {
    slots_.clear();
    used_ = 0;
    few_ = 0;
  }

 private:
  // A vector holding a NaN equals no other, so it is never found.
  static bool comparable(const SbVec3f& v) { return v[0] == v[0] && v[1] == v[1] && v[2] == v[2]; }

  struct Key {
    uint32_t bits[3] = {0, 0, 0};
    Key() = default;
    explicit Key(const SbVec3f& v) {
      for (int i = 0; i < 3; i++) {
        float f = v[i] == 0.0f ? 0.0f : v[i];  // -0 equals +0
        std::memcpy(&bits[i], &f, 4);
      }
    }
    bool operator==(const Key& o) const { return bits[0] == o.bits[0] && bits[1] == o.bits[1] && bits[2] == o.bits[2]; }
    size_t hash() const {
      uint64_t h = bits[0] * 0x9E3779B97F4A7C15ull;
      h ^= (h >> 29) + bits[1] * 0xBF58476D1CE4E5B9ull;
      h ^= (h >> 31) + bits[2] * 0x94D049BB133111EBull;
      return (size_t)(h ^ (h >> 32));
    }
  };
  struct Slot {
    Key key;
    int index = -1;
  };

  // The index slot of the vector when it was recorded; else (and for a
  // vector that cannot be recorded) null, after recording it at `index`.
  int* slotFor(const SbVec3f& v, int index) {
    if (!comparable(v)) return nullptr;
    Key key(v);
    if (slots_.empty()) {
      for (int i = 0; i < few_; i++)
        if (first_[i].key == key) return &first_[i].index;
      if (few_ < kFew) {
        first_[few_++] = Slot{key, index};
        return nullptr;
      }
    }
    if (2 * (used_ + 1) > slots_.size()) grow();
    for (size_t i = key.hash() & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.index < 0) {
        s.key = key;
        s.index = index;
        used_++;
        return nullptr;
      }
      if (s.key == key) return &s.index;
    }
  }

  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 64 : old.size() * 2);
    mask_ = slots_.size() - 1;
    used_ = 0;
    for (const Slot& s : old)
      if (s.index >= 0) reinsert(s);
    if (old.empty())
      for (int i = 0; i < few_; i++) reinsert(first_[i]);
  }
  void reinsert(const Slot& slot) {
    for (size_t i = slot.key.hash() & mask_;; i = (i + 1) & mask_)
      if (slots_[i].index < 0) {
        slots_[i] = slot;
        used_++;
        return;
      }
  }

  // The first few vectors are scanned, which is quicker than a table for the
  // many small face sets of a drawing; past them all move into the table.
  static const int kFew = 8;
  Slot first_[kFew];
  int few_ = 0;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
};
