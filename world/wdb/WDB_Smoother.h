// Smooth vertex normals for one triangle list. A triangle whose stored
// normals are still its facet normal gets at each corner a blend of the
// facet normals of the triangles meeting at that corner's position within
// the crease angle (60 degrees); other triangles keep their normals.
#pragma once

#include <cstdint>
#include <vector>

#include "Std_Obj.h"
#include "WDB_Tri_List.h"
#include "wdb_points.h"

// The crease threshold: the cosine of the single-precision pi/3, one unit
// in the last place below 0.5.
extern const float min_dot;

class WDB_Smoother : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(WDB_Smoother, "WDB_Smoother", Std_Obj)

  WDB_Smoother() {}

  // A new list, named like every new world object, with the triangles of
  // the source and smoothed normals; the source is not changed.
  WDB_Tri_List* smooth_version(const WDB_Tri_List* list);
  // The same new list made from the source's own triangles, smoothed where
  // they lie: the source is left empty. For a caller that drops the source
  // anyway, this holds the triangles once instead of twice.
  WDB_Tri_List* smooth_taking_over(WDB_Tri_List* list);

 private:
  // Puts the smoothed triangles of the source into the target, which may
  // be the source itself.
  void smooth_into(const WDB_Tri_List* source, WDB_Tri_List* target);
  // Files corner c (3 * triangle + k) under its position; returns the
  // position's number.
  int add_corner(int c);
  // Chains corner c behind the last corner at position `at`; returns `at`.
  int chain_corner(int at, int c);
  // The smooth normal under way at one corner of a triangle: the facet
  // normals of the corners at its position within the crease angle of the
  // triangle's own, added in the order recorded, each sum made unit.
  struct Blend {
    int corner;  // the next corner at the position, or -1 when done
    int triangle;
    Vector facet;  // the triangle's
    Vector sum;
  };
  // Completes the blends.
  void blend(Blend* blends, int count) const;
  // The stored normal at a corner of a triangle that keeps its normals.
  Vector kept_normal_at(const Point& position, const WDB_Triangle& triangle, const Vector& n) const;
  const Point& corner(int c) const;

  // The state of one smoothing. Corners are numbered 3 * triangle + k; the
  // corners at each position are chained in the order recorded, and each
  // position is read back from its first corner.
  const WDB_Tri_List* list = nullptr;
  WDB_Point_Index positions;
  std::vector<int> first_corner;  // per position
  std::vector<int> last_corner;   // per position
  std::vector<int> next_corner;   // per corner: the next at its position, or -1
  std::vector<Vector> facets;     // per triangle: its facet normal
  // The position numbers of exact coordinates already looked up, an open
  // hash table (position -1: empty): shared vertices are written as the same
  // numbers, so most corners skip the index.
  struct Exact {
    uint32_t bits[3];
    int position;
  };
  std::vector<Exact> exact;
  size_t exact_count = 0;
};

// The unit normal of the corner order, or zero for a degenerate triangle.
Vector facet_normal(const WDB_Triangle& t);
