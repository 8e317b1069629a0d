// The ordered sequence of the world tools: a growable array with one movable
// gap of free slots, so that insertions and removals at the gap move nothing.
// Elements are held by value; the list owns nothing they point to.
#pragma once

#include <cstring>
#include <ostream>

#include "Std_GC.h"
#include "Std_Obj.h"

template <class T>
class Gap_List : public Std_Obj {
 public:
  STD_OBJ_PARTIAL_IDENTITY(Gap_List, "Gap_List<T>")

  typedef bool (*Equality)(const T&, const T&);

  explicit Gap_List(Equality equal = nullptr)
      : data(nullptr), capacity(0), gap_start(0), gap_size(0) {
    set_compare(equal);
  }
  // A copy has an array of its own.
  Gap_List(const Gap_List& o) : Std_Obj(o), data(nullptr), capacity(0), gap_start(0), gap_size(0) {
    set_compare(o.is_data_equal);
    for (int i = 0; i < o.count(); ++i) insert_last(o[i]);
  }
  Gap_List& operator=(const Gap_List& o) {
    if (this == &o) return *this;
    wipe_out();
    set_compare(o.is_data_equal);
    for (int i = 0; i < o.count(); ++i) insert_last(o[i]);
    return *this;
  }

  void set_compare(Equality equal) { is_data_equal = equal ? equal : &default_is_data_equal; }
  static bool default_is_data_equal(const T& a, const T& b) { return a == b; }

  int count() const { return capacity - gap_size; }
  bool is_empty() const { return capacity == gap_size; }
  int get_capacity() const { return capacity; }

  T& operator[](int i) { return data[slot_of(i)]; }
  const T& operator[](int i) const { return data[slot_of(i)]; }
  T& first() { return (*this)[0]; }
  T& last() { return (*this)[count() - 1]; }

  // x becomes element i; later elements move up by one.
  void insert(const T& x, int i) {
    if (gap_size == 0) double_size();
    if (i != gap_start) move_gap(i);
    data[i] = x;
    ++gap_start;
    --gap_size;
  }
  void insert_last(const T& x) { insert(x, count()); }

  // The position of the first element equal to x (by the list's equality)
  // among positions `from` to `to` - 1, or -1.
  int find(const T& x, int from, int to) const {
    if (from < 0) from = 0;
    if (to > count()) to = count();
    for (int i = from; i < to; ++i)
      if (is_data_equal((*this)[i], x)) return i;
    return -1;
  }
  // The same from `from` to the end.
  int find_forwards(const T& x, int from) const { return find(x, from, count()); }
  void replace(const T& x, int i) { data[slot_of(i)] = x; }

  // Element i leaves; later elements move down by one.
  void remove(int i) {
    if (i != gap_start) move_gap(i);
    ++gap_size;
    clear_slot(gap_start);
  }
  void remove_first() { remove(0); }
  void remove_last() { remove(count() - 1); }

  // Empty, keeping the capacity.
  void wipe_out() {
    for (int k = 0; k < capacity; ++k) clear_slot(k);
    gap_start = 0;
    gap_size = capacity;
  }

  void move_gap(int pos) {
    int s = gap_start, g = gap_size;
    if (s < pos) {
      for (int k = s; k < pos; ++k) data[k] = data[k + g];
    } else {
      for (int k = s + g - 1; k >= pos + g; --k) data[k] = data[k - g];
    }
    gap_start = pos;
  }

  // Only with an empty gap: 5 slots at first, then twice the capacity, the
  // gap taking the upper half.
  void double_size() {
    if (capacity == 0) {
      data = new (GC) T[5];
      capacity = 5;
      gap_start = 0;
      gap_size = 5;
      return;
    }
    int c = capacity;
    T* grown = new (GC) T[2 * c];
    for (int k = 0; k < c; ++k) grown[k] = data[k];
    std_gc_free(data);
    data = grown;
    gap_start = c;
    capacity = 2 * c;
    gap_size = c;
  }

 private:
  int slot_of(int i) const { return i < gap_start ? i : i + gap_size; }
  void clear_slot(int k) { memset(static_cast<void*>(&data[k]), 0, sizeof(T)); }

  T* data;
  int capacity;
  int gap_start;
  int gap_size;
  Equality is_data_equal;
};

// Writes the elements in order as "(a, b, c)".
template <class T>
std::ostream& operator<<(std::ostream& out, const Gap_List<T>& list) {
  out << '(';
  for (int i = 0; i < list.count(); ++i) out << (i ? ", " : "") << list[i];
  return out << ')';
}

template <class T>
std::ostream& operator<<(std::ostream& out, const Gap_List<T>* list) {
  return list ? out << *list : out << "(null)";
}
