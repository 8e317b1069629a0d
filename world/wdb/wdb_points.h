// Vertex matching of the filter passes: two positions are the same when
// every coordinate differs by at most 2^-23. The index finds the stored
// positions equal to a given one in a few probes at any scale: it files
// positions by cells of 2^-20 units and looks into a neighbouring cell only
// when a coordinate lies within the tolerance of a cell border.
#pragma once

#include <vector>

#include "Geometry.h"
#include "Hash_Table.h"

// Every coordinate difference, computed in single precision, is at most
// 2^-23.
bool pnt_equal(const Point* const& a, const Point* const& b);

class WDB_Point_Index {
 public:
  WDB_Point_Index();

  // Files the position with a value of the caller's.
  void add(const Point& p, int value);
  // Room for `count` positions, so that a large index is not copied as it grows.
  void reserve(size_t count);
  // The value of the first position filed that equals p, or -1.
  int find_first(const Point& p) const;
  // Calls visit(value) for every filed position that equals p.
  template <class Visit>
  void for_each_equal(const Point& p, Visit visit) const;
  void clear();

 private:
  struct Entry {
    Point position;
    int value;
    int next;  // the next entry of the same cell key, or -1
  };
  static const int MAX_CELLS = 8;

  // The keys of the cells that may hold positions equal to p; the first is
  // p's own cell.
  int cells_near(const Point& p, unsigned long long* keys) const;
  static unsigned long long cell_key(long long x, long long y, long long z);
  static unsigned int key_hash(const unsigned long long& key);

  Hash_Table<unsigned long long, int> first_of_cell;  // cell key -> first entry
  std::vector<int> last_of_entry_cell;                 // per entry: the last entry of its chain
  std::vector<Entry> entries;
};

template <class Visit>
void WDB_Point_Index::for_each_equal(const Point& p, Visit visit) const {
  unsigned long long keys[MAX_CELLS];
  int n = cells_near(p, keys);
  for (int k = 0; k < n; ++k) {
    if (!first_of_cell.has(keys[k])) continue;
    for (int e = first_of_cell[keys[k]]; e >= 0; e = entries[e].next) {
      const Point* stored = &entries[e].position;
      const Point* wanted = &p;
      if (pnt_equal(stored, wanted)) visit(entries[e].value);
    }
  }
}
