// A growable table of plain values kept in tracked memory (Allocate and
// Reallocate), for the scratch tables of the readers and tools.
#pragma once

#include <cstring>

#include "toolkit/Allocator.h"

template <typename T>
class TrackedTable {
 public:
  TrackedTable() = default;
  ~TrackedTable() { Release(); }
  TrackedTable(const TrackedTable &) = delete;
  TrackedTable &operator=(const TrackedTable &) = delete;

  // Makes room for at least `size` entries; new entries are zeroed. Returns
  // 0 when the memory could not be had (the table is unchanged).
  int Grow(unsigned size) {
    if (size <= capacity_) return 1;
    if (size > ~0u / sizeof(T)) return 0;  // more bytes than an allocation can ask for
    void *grown = Reallocate(items_, size * static_cast<unsigned>(sizeof(T)));
    if (!grown) return 0;
    items_ = static_cast<T *>(grown);
    memset(static_cast<void *>(items_ + capacity_), 0, (size - capacity_) * sizeof(T));
    capacity_ = size;
    return 1;
  }
  // Appends a value, growing by doubling.
  int Push(const T &value) {
    if (count_ == capacity_ && !Grow(capacity_ ? 2 * capacity_ : 64)) return 0;
    items_[count_++] = value;
    return 1;
  }
  T Pop() { return items_[--count_]; }
  void Clear() { count_ = 0; }
  void Release() {
    if (items_) Free(items_);
    items_ = nullptr;
    capacity_ = count_ = 0;
  }

  T &operator[](unsigned i) { return items_[i]; }
  unsigned Capacity() const { return capacity_; }
  unsigned Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  T *begin() { return items_; }
  T *end() { return items_ + capacity_; }

 private:
  T *items_ = nullptr;
  unsigned capacity_ = 0;
  unsigned count_ = 0;
};
