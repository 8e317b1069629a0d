// Surface geometry: a fixed-size array of self-contained triangles, each
// with a normal, a colour and a texture coordinate at every corner.
#pragma once

#include <iosfwd>

#include "Color.h"
#include "Geometry.h"
#include "WDB_Geometry.h"

// A plain value of twelve triples. Where a constructor takes no normals the
// corners get the face normal; no colours, grey (0.5, 0.5, 0.5); no texture
// coordinates, each corner's normal.
class WDB_Triangle {
 public:
  WDB_Triangle() {}
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0, const Vector& n1,
               const Vector& n2, const Color& c0, const Color& c1, const Color& c2, const Point& t0,
               const Point& t1, const Point& t2);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0, const Vector& n1,
               const Vector& n2, const Color& col, const Point& t0, const Point& t1, const Point& t2);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0, const Vector& n1,
               const Vector& n2, const Point& t0, const Point& t1, const Point& t2);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0, const Vector& n1,
               const Vector& n2, const Color& c0, const Color& c1, const Color& c2);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0, const Vector& n1,
               const Vector& n2, const Color& col);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0, const Vector& n1,
               const Vector& n2);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Color& c0, const Color& c1,
               const Color& c2, const Point& t0, const Point& t1, const Point& t2);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Color& col, const Point& t0,
               const Point& t1, const Point& t2);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Point& t0, const Point& t1,
               const Point& t2);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Color& c0, const Color& c1,
               const Color& c2);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Color& col);
  WDB_Triangle(const Point& p0, const Point& p1, const Point& p2);

  // The closed, two-sided segment test; the tolerance plays no part.
  float line_intersection(const Point& a, const Point& b, float tolerance) const;

  Point p0, p1, p2;
  Vector n0, n1, n2;
  Color c0, c1, c2;
  Point t0, t1, t2;

 private:
  void set_face_normals();
  void set_textures_from_normals();
};

// All 36 components equal.
bool operator==(const WDB_Triangle& a, const WDB_Triangle& b);
std::ostream& operator<<(std::ostream& os, const WDB_Triangle& t);

// The grey of corners and ends without a colour of their own.
extern const Color WDB_GREY;

class WDB_Tri_List : public WDB_Geometry {
 public:
  STD_OBJ_IDENTITY(WDB_Tri_List, "WDB_Tri_List", WDB_Geometry)

  // The triangles live in blocks of PER_BLOCK, so that a reader can fill a
  // list of unknown length without holding it twice; a list's last block
  // has room for its own triangles only, so that a short list does not hold
  // a whole block.
  static constexpr int PER_BLOCK = 8192;
  // A block of `room` triangles (at most PER_BLOCK), as the list allocates them.
  static WDB_Triangle* new_block(int room = PER_BLOCK);

  // Room for count triangles, their contents unset.
  explicit WDB_Tri_List(int count);
  // Takes over the count triangles of blocks made by new_block(), in order;
  // a last block with more room than it needs is given back.
  WDB_Tri_List(int count, WDB_Triangle* const* filled_blocks);
  ~WDB_Tri_List() override;
  // A new list that takes over this one's triangles; this one is left empty.
  WDB_Tri_List* hand_over();

  // No range checks: 0 <= i < count().
  void put(const WDB_Triangle& t, int i);
  const WDB_Triangle& operator[](int i) const { return blocks[i / PER_BLOCK][i % PER_BLOCK]; }
  int count() const { return triangle_count; }

  bool get_with_colors() const override { return with_colors; }
  bool get_with_normals() const override { return true; }
  bool get_with_textures() const override { return true; }
  float detailed_line_intersection(const Point& p0, const Point& p1, float tolerance) const override;
  // An empty list gets the zero box.
  void update_bbox() override;
  virtual void set_with_colors(bool b);

 private:
  WDB_Tri_List(const WDB_Tri_List&);
  WDB_Tri_List& operator=(const WDB_Tri_List&);

  int block_count() const { return (triangle_count + PER_BLOCK - 1) / PER_BLOCK; }
  // The triangles of the last block.
  int last_block_count() const { return triangle_count - (block_count() - 1) * PER_BLOCK; }

  WDB_Triangle** blocks;
  int triangle_count;
  bool with_colors;
};
