/*
 * Numbers points and files them in a hash table by grid cell, so that points equal within a
 * tolerance can be found without comparing all pairs. add stores a point under its own cell only;
 * cells_near gives a search every cell that could hold an equal point. Buckets head chains running
 * from the newest entry to the oldest, linked by index and ended by -1.
 */
#include "wdb_points.h"

#include <cmath>

namespace {

const double TOLERANCE = 1.1920928955078125e-7;  // 2^-23
// A cell is 2^-20 wide, eight tolerances, which makes BORDER a quarter of a cell. A coordinate is
// thus never near both borders.
const double CELLS_PER_UNIT = 1048576.0;          // 2^20
// A neighbouring cell is searched when a coordinate lies this close to the
// border: twice the tolerance in cell units, for rounding of differences.
const double BORDER = 2 * TOLERANCE * CELLS_PER_UNIT;
// Keeps the cast to long long, and the cell one further on, within range.
const double LARGEST_CELL = 4.0e18;
const size_t FIRST_BUCKETS = 16;

// The cell of one coordinate and whether the cells below and above may
// hold equal values.
long long cell_of(float x, bool& below, bool& above) {
  double s = static_cast<double>(x) * CELLS_PER_UNIT;
  if (!(s > -LARGEST_CELL)) s = -LARGEST_CELL;  // NaN included
  if (s > LARGEST_CELL) s = LARGEST_CELL;
  double c = std::floor(s);
  // At s = 5.1 the cell is 5 and below is set, so cell 4 matters too; at 5.5 neither flag is set.
  below = s - c <= BORDER;
  above = c + 1 - s <= BORDER;
  return static_cast<long long>(c);
}

}  // namespace

bool pnt_equal(const Point* const& a, const Point* const& b) {
  for (int i = 0; i < 3; ++i) {
    float d = (*a)[i] - (*b)[i];
    // Written as a negation so that a NaN difference counts as unequal. Equality here is not
    // transitive.
    if (!(std::fabs(static_cast<double>(d)) <= TOLERANCE)) return false;
  }
  return true;
}

// Wraps around freely, and different cells may share a key, so a matching key still needs
// pnt_equal.
unsigned long long WDB_Point_Index::cell_key(long long x, long long y, long long z) {
  unsigned long long h = static_cast<unsigned long long>(x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<unsigned long long>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<unsigned long long>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  return h;
}

unsigned int WDB_Point_Index::key_hash(unsigned long long key) {
  unsigned long long h = key ^ (key >> 29);
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<unsigned int>(h);
}

unsigned long long WDB_Point_Index::own_cell(const Point& p) {
  bool below, above;
  return cell_key(cell_of(p[0], below, above), cell_of(p[1], below, above), cell_of(p[2], below, above));
}

// Writes one to eight keys, own cell first; keys must have room for eight.
int WDB_Point_Index::cells_near(const Point& p, unsigned long long* keys) const {
  long long c[3];
  bool below[3], above[3];
  for (int i = 0; i < 3; ++i) c[i] = cell_of(p[i], below[i], above[i]);
  int n = 0;
  keys[n++] = cell_key(c[0], c[1], c[2]);
  if (!(below[0] || above[0] || below[1] || above[1] || below[2] || above[2])) return n;
  // Near a border: every combination of own and neighbouring cells.
  long long options[3][2];
  int counts[3];
  for (int i = 0; i < 3; ++i) {
    counts[i] = 1;
    options[i][0] = c[i];
    if (below[i]) options[i][counts[i]++] = c[i] - 1;
    else if (above[i]) options[i][counts[i]++] = c[i] + 1;
  }
  for (int a = 0; a < counts[0]; ++a)
    for (int b = 0; b < counts[1]; ++b)
      for (int d = 0; d < counts[2]; ++d)
        if (a + b + d > 0) keys[n++] = cell_key(options[0][a], options[1][b], options[2][d]);
  return n;
}

int WDB_Point_Index::add(const Point& p) {
  int number = static_cast<int>(entries.size());
  // Must precede taking the bucket reference, since rehash replaces the table. With 16 entries in
  // 16 buckets it grows to 32.
  if (entries.size() >= newest.size()) rehash(entries.size() + 1);
  unsigned long long cell = own_cell(p);
  int& bucket = newest[key_hash(cell) & mask()];
  entries.push_back(Entry{cell, bucket});
  bucket = number;
  return number;
}

void WDB_Point_Index::rehash(size_t count) {
  size_t buckets = newest.empty() ? FIRST_BUCKETS : newest.size();
  while (buckets < count) buckets *= 2;
  if (buckets == newest.size()) return;
  std::vector<int>(buckets, -1).swap(newest);
  // Relinking in ascending order keeps the newest entry at the head of each chain.
  for (size_t e = 0; e < entries.size(); ++e) {
    int& bucket = newest[key_hash(entries[e].cell) & mask()];
    entries[e].older = bucket;
    bucket = static_cast<int>(e);
  }
}

void WDB_Point_Index::reserve(size_t count) {
  entries.reserve(count);
  rehash(count);
}

void WDB_Point_Index::clear() {
  // Swapping with an empty vector releases the memory, which clear() would keep.
  std::vector<int>().swap(newest);
  std::vector<Entry>().swap(entries);
}
