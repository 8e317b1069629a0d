// Smooth vertex normals for one triangle list. A triangle whose stored
// normals are still its facet normal gets at each corner a blend of the
// facet normals of the triangles meeting at that corner's position within
// the crease angle (60 degrees); other triangles keep their normals.
#pragma once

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
  // Records that the triangle has a corner at the position; returns the
  // position's number.
  int add_triangle(const Point* position, const WDB_Triangle* triangle);
  WDB_Triangle smooth_triangle(const WDB_Triangle* triangle) const;
  // The new normal of the triangle at one of its corner positions.
  Vector smooth_normal(const Point& position, const WDB_Triangle* triangle) const;

 private:
  // The triangles at each position, in the order they were recorded: links
  // to the recorded triangles, each held once with its facet normal.
  struct Facet {
    const WDB_Triangle* triangle;
    Vector normal;
  };
  struct Link {
    int facet;
    int next;
  };
  // Puts the smoothed triangles of the source into the target, which may
  // be the source itself.
  void smooth_into(const WDB_Tri_List* source, WDB_Tri_List* target);
  // The normal at a corner whose position has the number `at`.
  Vector smooth_normal_at(int at, const Point& position, const WDB_Triangle* triangle,
                          const Vector& facet) const;

  WDB_Point_Index positions;  // position -> its number
  std::vector<int> first_link;
  std::vector<int> last_link;
  std::vector<Link> links;
  std::vector<Facet> facets;
};

// The unit normal of the corner order, or zero for a degenerate triangle.
Vector facet_normal(const WDB_Triangle& t);
