// Finds the last index at which an exactly equal vector was recorded: the
// result of scanning a vector field from its end, in constant time.
// The vectors stay in the caller's array, which every call is given (it may
// have moved since): the table keeps only an index and hash bits, 8 bytes a
// vector, and compares a candidate with the array. points[i] must hold the
// vector recorded at i for as long as it stays recorded.
#pragma once

#include <Inventor/SbLinear.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tv_bulkmem.h"

class VectorIndex {
 public:
  VectorIndex() = default;
  VectorIndex(const VectorIndex&) = delete;
  VectorIndex& operator=(const VectorIndex&) = delete;
  ~VectorIndex() { release(slots_, size_); }

  // The last index recorded for the vector, or -1.
  int find(const SbVec3f& v, const SbVec3f* points) const {
    if (!comparable(v)) return -1;
    Key key(v);
    if (!slots_) {
      for (int i = 0; i < few_; i++)
        if (first_[i].holds(key, points)) return first_[i].index();
      return -1;
    }
    uint32_t hash = key.hash();
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.empty()) return -1;
      if (s.holds(key, hash, points)) return s.index();
    }
  }
  // Records the vector at the index; a later index of an equal vector wins.
  void add(const SbVec3f& v, int index, const SbVec3f* points) {
    if (!comparable(v)) return;
    if (Slot* slot = slotFor(Key(v), index, points)) slot->setIndex(index);
  }
  // find(v) when the vector was recorded; else records it at `index` (where
  // the caller puts it next) and gives -1: one search of the table where
  // find and add make two.
  int findOrAdd(const SbVec3f& v, int index, const SbVec3f* points) {
    if (!comparable(v)) return -1;
    Slot* slot = slotFor(Key(v), index, points);
    return slot ? slot->index() : -1;
  }
  void clear() {
    release(slots_, size_);
    slots_ = nullptr;
    size_ = mask_ = used_ = 0;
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
    uint32_t hash() const {
      uint64_t h = bits[0] * 0x9E3779B97F4A7C15ull;
      h ^= (h >> 29) + bits[1] * 0xBF58476D1CE4E5B9ull;
      h ^= (h >> 31) + bits[2] * 0x94D049BB133111EBull;
      return uint32_t(h ^ (h >> 32));
    }
  };
  // Zeroed memory is an empty table: a slot holds its index plus one, and
  // the hash of its vector, which places it again when the table grows and
  // spares most comparisons with the array. (The first few vectors are
  // compared without their hash, which they get when the table is made.)
  struct Slot {
    uint32_t stored = 0;
    uint32_t hash = 0;
    bool empty() const { return stored == 0; }
    int index() const { return int(stored - 1); }
    void setIndex(int index) { stored = uint32_t(index) + 1; }
    bool holds(const Key& key, const SbVec3f* points) const { return Key(points[index()]) == key; }
    bool holds(const Key& key, uint32_t keyHash, const SbVec3f* points) const {
      return hash == keyHash && holds(key, points);
    }
  };

  // The slot of the (comparable) vector when it was recorded; else null,
  // after recording it at `index`.
  Slot* slotFor(const Key& key, int index, const SbVec3f* points) {
    if (!slots_) {
      for (int i = 0; i < few_; i++)
        if (first_[i].holds(key, points)) return &first_[i];
      if (few_ < kFew) {
        first_[few_++].setIndex(index);
        return nullptr;
      }
    }
    if (2 * (used_ + 1) > size_) grow(points);
    uint32_t hash = key.hash();
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.empty()) {
        s.hash = hash;
        s.setIndex(index);
        used_++;
        return nullptr;
      }
      if (s.holds(key, hash, points)) return &s;
    }
  }

  void grow(const SbVec3f* points) {
    Slot* old = slots_;
    size_t oldSize = size_;
    size_ = old ? oldSize * 2 : 64;
    slots_ = allocate(size_);
    mask_ = size_ - 1;
    used_ = 0;
    for (size_t i = 0; i < oldSize; i++)
      if (!old[i].empty()) reinsert(old[i]);
    if (!old)
      for (int i = 0; i < few_; i++) {
        first_[i].hash = Key(points[first_[i].index()]).hash();
        reinsert(first_[i]);
      }
    release(old, oldSize);
  }
  void reinsert(const Slot& slot) {
    for (size_t i = slot.hash & mask_;; i = (i + 1) & mask_)
      if (slots_[i].empty()) {
        slots_[i] = slot;
        used_++;
        return;
      }
  }

  // A slot is looked up at random: a large table lies in huge pages, where
  // 4 KiB pages would cost a missed address translation for most look-ups.
  static Slot* allocate(size_t count) {
    void* memory = count * sizeof(Slot) >= kLarge ? tvmem::mapZeroed(count * sizeof(Slot))
                                                   : std::calloc(count, sizeof(Slot));
    if (!memory) throw std::bad_alloc();
    return static_cast<Slot*>(memory);
  }
  static void release(Slot* slots, size_t count) {
    if (count * sizeof(Slot) >= kLarge)
      tvmem::unmapZeroed(slots, count * sizeof(Slot));
    else
      std::free(slots);
  }
  static const size_t kLarge = size_t(2) << 20;

  // The first few vectors are scanned, which is quicker than a table for the
  // many small face sets of a drawing; past them all move into the table.
  static const int kFew = 8;
  Slot first_[kFew];
  int few_ = 0;
  Slot* slots_ = nullptr;
  size_t size_ = 0;
  size_t mask_ = 0;
  size_t used_ = 0;
};
