// Wire geometry: a fixed-size array of segments with a normal, a colour and
// a texture coordinate at both ends. Its segment test takes a tolerance,
// since a line has no area to hit.
#pragma once

#include <iosfwd>

#include "Color.h"
#include "Geometry.h"
#include "WDB_Geometry.h"

// A plain value of eight triples. Where a constructor takes no normals the
// ends get (0, 0, -1); no colours, grey; no texture coordinates, each end's
// normal.
class WDB_Line {
 public:
  WDB_Line() {}
  WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1, const Color& c0,
           const Color& c1, const Point& t0, const Point& t1);
  WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1, const Color& col,
           const Point& t0, const Point& t1);
  WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1, const Point& t0,
           const Point& t1);
  WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1, const Color& c0,
           const Color& c1);
  WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1, const Color& col);
  WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1);
  WDB_Line(const Point& p0, const Point& p1, const Color& c0, const Color& c1, const Point& t0,
           const Point& t1);
  WDB_Line(const Point& p0, const Point& p1, const Color& col, const Point& t0, const Point& t1);
  WDB_Line(const Point& p0, const Point& p1, const Point& t0, const Point& t1);
  WDB_Line(const Point& p0, const Point& p1, const Color& c0, const Color& c1);
  WDB_Line(const Point& p0, const Point& p1, const Color& col);
  WDB_Line(const Point& p0, const Point& p1);

  // The fraction of a to b nearest to this line, when the two pass within
  // the tolerance and the nearest points lie on both; else WDB_NO_HIT.
  float line_intersection(const Point& a, const Point& b, float tolerance) const;

  Point p0, p1;
  Vector n0, n1;
  Color c0, c1;
  Point t0, t1;
};

// All 24 components equal.
bool operator==(const WDB_Line& a, const WDB_Line& b);
std::ostream& operator<<(std::ostream& os, const WDB_Line& l);

// The normal of line ends given none.
extern const Vector WDB_LINE_NORMAL;

class WDB_Line_List : public WDB_Geometry {
 public:
  STD_OBJ_IDENTITY(WDB_Line_List, "WDB_Line_List", WDB_Geometry)

  // Room for count lines, their contents unset.
  explicit WDB_Line_List(int count);
  ~WDB_Line_List() override;

  // No range checks: 0 <= i < count().
  void put(const WDB_Line& l, int i);
  const WDB_Line& operator[](int i) const { return lines[i]; }
  int count() const { return line_count; }

  bool get_with_colors() const override { return with_colors; }
  bool get_with_normals() const override { return with_normals; }
  bool get_with_textures() const override { return with_textures; }
  float detailed_line_intersection(const Point& p0, const Point& p1, float tolerance) const override;
  // An empty list gets the zero box.
  void update_bbox() override;
  // Each keeps a valid box valid.
  virtual void set_with_normals(bool b);
  virtual void set_with_colors(bool b);
  virtual void set_with_textures(bool b);

 private:
  WDB_Line_List(const WDB_Line_List&);
  WDB_Line_List& operator=(const WDB_Line_List&);
  void set_flag(bool& flag, bool b);

  WDB_Line* lines;
  int line_count;
  bool with_colors;
  bool with_normals;
  bool with_textures;
};
