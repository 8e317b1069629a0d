// Finds the last index at which an exactly equal vector was recorded: the
// result of scanning a vector field from its end, in constant time.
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
  int find(const SbVec3f& v) const {
    if (!comparable(v)) return -1;
    Key key(v);
    if (!slots_) {
      for (int i = 0; i < few_; i++)
        if (first_[i].key == key) return first_[i].index();
      return -1;
    }
    for (size_t i = key.hash() & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.empty()) return -1;
      if (s.key == key) return s.index();
    }
  }
  // Records the vector at the index; a later index of an equal vector wins.
  void add(const SbVec3f& v, int index) {
    if (Slot* slot = slotFor(v, index)) slot->setIndex(index);
  }
  // find(v) when the vector was recorded; else records it at `index` and
  // gives -1 (one search of the table where find and add make two).
  int findOrAdd(const SbVec3f& v, int index) {
    Slot* slot = slotFor(v, index);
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
    size_t hash() const {
      uint64_t h = bits[0] * 0x9E3779B97F4A7C15ull;
      h ^= (h >> 29) + bits[1] * 0xBF58476D1CE4E5B9ull;
      h ^= (h >> 31) + bits[2] * 0x94D049BB133111EBull;
      return (size_t)(h ^ (h >> 32));
    }
  };
  // Zeroed memory is an empty table: a slot holds its index plus one.
  struct Slot {
    Key key;
    uint32_t stored = 0;
    bool empty() const { return stored == 0; }
    int index() const { return int(stored - 1); }
    void setIndex(int index) { stored = uint32_t(index) + 1; }
  };

  // The slot of the vector when it was recorded; else (and for a vector
  // that cannot be recorded) null, after recording it at `index`.
  Slot* slotFor(const SbVec3f& v, int index) {
    if (!comparable(v)) return nullptr;
    Key key(v);
    if (!slots_) {
      for (int i = 0; i < few_; i++)
        if (first_[i].key == key) return &first_[i];
      if (few_ < kFew) {
        first_[few_].key = key;
        first_[few_++].setIndex(index);
        return nullptr;
      }
    }
    if (2 * (used_ + 1) > size_) grow();
    for (size_t i = key.hash() & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.empty()) {
        s.key = key;
        s.setIndex(index);
        used_++;
        return nullptr;
      }
      if (s.key == key) return &s;
    }
  }

  void grow() {
    Slot* old = slots_;
    size_t oldSize = size_;
    size_ = old ? oldSize * 2 : 64;
    slots_ = allocate(size_);
    mask_ = size_ - 1;
    used_ = 0;
    for (size_t i = 0; i < oldSize; i++)
      if (!old[i].empty()) reinsert(old[i]);
    if (!old)
      for (int i = 0; i < few_; i++) reinsert(first_[i]);
    release(old, oldSize);
  }
  void reinsert(const Slot& slot) {
    for (size_t i = slot.key.hash() & mask_;; i = (i + 1) & mask_)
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
