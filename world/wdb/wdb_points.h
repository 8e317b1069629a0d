// Vertex matching of the filter passes: two positions are the same when
// every coordinate differs by at most 2^-23. The index finds the filed
// positions equal to a given one in a few probes at any scale: it files
// positions by cells of 2^-20 units and looks into a neighbouring cell only
// when a coordinate lies within the tolerance of a cell border.
//
// The index holds no positions: it files each under a number (0, 1, 2, ...
// in the order filed) and reads them back through the caller's
// position_of(number), so a caller whose positions already lie in its own
// records does not hold them twice.
#pragma once

#include <vector>

#include "Geometry.h"

// Every coordinate difference, computed in single precision, is at most
// 2^-23.
bool pnt_equal(const Point* const& a, const Point* const& b);

class WDB_Point_Index {
 public:
  // Files the position under the next number and returns that number.
  int add(const Point& p);
  int count() const { return static_cast<int>(entries.size()); }
  // Room for `count` positions, so that a large index is not copied as it grows.
  void reserve(size_t count);
  // Calls visit(number) for every filed position that equals p: the
  // positions of p's own cell first, then of each neighbouring cell, each
  // cell's in the order filed.
  template <class Position_Of, class Visit>
  void for_each_equal(const Point& p, const Position_Of& position_of, Visit visit) const;
  // The position filed under `number` lies in the same cell as p: the
  // first equal position found for p stays the first as more are filed.
  bool shares_cell(int number, const Point& p) const {
    return entries[static_cast<size_t>(number)].cell == own_cell(p);
  }
  // The first number that for_each_equal would visit, or -1.
  template <class Position_Of>
  int find_first(const Point& p, const Position_Of& position_of) const;
  void clear();

 private:
  // One filed position: the key of its cell, and the number filed before
  // it in the same bucket, or -1.
  struct Entry {
    unsigned long long cell;
    int older;
  };
  static const int MAX_CELLS = 8;

  // The keys of the cells that may hold positions equal to p; the first is
  // p's own cell.
  int cells_near(const Point& p, unsigned long long* keys) const;
  static unsigned long long own_cell(const Point& p);
  static unsigned long long cell_key(long long x, long long y, long long z);
  static unsigned int key_hash(unsigned long long key);
  // Buckets for at least `count` numbers, every number filed again.
  void rehash(size_t count);
  unsigned int mask() const { return static_cast<unsigned int>(newest.size() - 1); }

  std::vector<int> newest;  // per bucket: the number filed last in it, or -1
  std::vector<Entry> entries;
};

template <class Position_Of, class Visit>
void WDB_Point_Index::for_each_equal(const Point& p, const Position_Of& position_of, Visit visit) const {
  if (entries.empty()) return;
  unsigned long long keys[MAX_CELLS];
  int n = cells_near(p, keys);
  for (int k = 0; k < n; ++k) {
    unsigned int h = key_hash(keys[k]);
    // A bucket runs from the newest number to the oldest: the equal ones are
    // gathered, then visited oldest first.
    int found[16];
    int found_count = 0;
    std::vector<int> older_found;
    for (int e = newest[h & mask()]; e >= 0; e = entries[static_cast<size_t>(e)].older) {
      if (entries[static_cast<size_t>(e)].cell != keys[k]) continue;
      const Point* stored = &position_of(e);
      const Point* wanted = &p;
      if (!pnt_equal(stored, wanted)) continue;
      if (found_count < 16) {
        found[found_count++] = e;
      } else {
        older_found.push_back(e);
      }
    }
    for (size_t i = older_found.size(); i-- > 0;) visit(older_found[i]);
    for (int i = found_count; i-- > 0;) visit(found[i]);
  }
}

template <class Position_Of>
int WDB_Point_Index::find_first(const Point& p, const Position_Of& position_of) const {
  int first = -1;
  for_each_equal(p, position_of, [&](int number) {
    if (first < 0) first = number;
  });
  return first;
}
