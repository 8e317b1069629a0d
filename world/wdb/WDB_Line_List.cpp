/*
 * Provides line segments as plain values and a list that tests and bounds them. The shorter
 * constructors pass defaults along until the one taking all eight values stores them. The list
 * asks each segment for its hit and keeps the smallest fraction. Changing a segment touches the
 * list, whereas changing a drawing flag spares the box, since the end points stay put.
 */
#include "WDB_Line_List.h"

#include <cmath>
#include <ostream>

#include "WDB_Tri_List.h"

const Vector WDB_LINE_NORMAL(0, 0, -1);

// ---- lines

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1,
                   const Color& c0, const Color& c1, const Point& t0, const Point& t1)
    : p0(p0), p1(p1), n0(n0), n1(n1), c0(c0), c1(c1), t0(t0), t1(t1) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1,
                   const Color& col, const Point& t0, const Point& t1)
    : WDB_Line(p0, p1, n0, n1, col, col, t0, t1) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1,
                   const Point& t0, const Point& t1)
    : WDB_Line(p0, p1, n0, n1, WDB_GREY, WDB_GREY, t0, t1) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1,
                   const Color& c0, const Color& c1)
    : WDB_Line(p0, p1, n0, n1, c0, c1, toPoint(n0), toPoint(n1)) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1,
                   const Color& col)
    : WDB_Line(p0, p1, n0, n1, col, col) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Vector& n0, const Vector& n1)
    : WDB_Line(p0, p1, n0, n1, WDB_GREY, WDB_GREY) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Color& c0, const Color& c1,
                   const Point& t0, const Point& t1)
    : WDB_Line(p0, p1, WDB_LINE_NORMAL, WDB_LINE_NORMAL, c0, c1, t0, t1) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Color& col, const Point& t0,
                   const Point& t1)
    : WDB_Line(p0, p1, col, col, t0, t1) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Point& t0, const Point& t1)
    : WDB_Line(p0, p1, WDB_GREY, WDB_GREY, t0, t1) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Color& c0, const Color& c1)
    : WDB_Line(p0, p1, WDB_LINE_NORMAL, WDB_LINE_NORMAL, c0, c1) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1, const Color& col)
    : WDB_Line(p0, p1, col, col) {}

WDB_Line::WDB_Line(const Point& p0, const Point& p1) : WDB_Line(p0, p1, WDB_GREY, WDB_GREY) {}

// The cross product n of both directions is perpendicular to both lines, so the part of w along
// the unit n is their distance, and s and u are the places of closest approach. Take a = (0,0,0),
// b = (4,0,0) against (1,-1,0.1) to (1,1,0.1): len is 8, the distance 0.1, s = 2/8 = 0.25 and u =
// 4/8 = 0.5. With a tolerance of 0.2 the result is 0.25.
float WDB_Line::line_intersection(const Point& a, const Point& b, float tolerance) const {
  Vector d = b - a, e = p1 - p0;
  Vector n = cross(d, e);
  float n2 = mag2(n);
  float len = sqrt_in_double(n2);
  // Parallel lines and segments of no length have a zero cross product. They count as a miss, even
  // when they overlap, and the divisions by len are avoided.
  if (len == 0) return WDB_NO_HIT;
  if (n2 != 0) n *= static_cast<float>(1.0 / std::sqrt(static_cast<double>(n2)));
  Vector w = a - p0;
  float distance = std::fabs(dot(w, n));
  // Written as a negation so that a NaN distance is a miss too.
  if (!(distance <= tolerance)) return WDB_NO_HIT;
  float s = -dot(cross(w, e), n) / len;
  float u = -dot(cross(w, d), n) / len;
  double sd = s, ud = u;
  if (sd >= 0.0 && sd <= 1.0 && ud >= 0.0 && ud <= 1.0) return s;
  return WDB_NO_HIT;
}

bool operator==(const WDB_Line& a, const WDB_Line& b) {
  return a.p0 == b.p0 && a.p1 == b.p1 && a.n0 == b.n0 && a.n1 == b.n1 && a.c0 == b.c0 &&
         a.c1 == b.c1 && a.t0 == b.t0 && a.t1 == b.t1;
}

std::ostream& operator<<(std::ostream& os, const WDB_Line& l) {
  os << "Line{\n";
  os << "  p0 = " << l.p0 << "  p1 = " << l.p1;
  os << "  n0 = " << l.n0 << "  n1 = " << l.n1;
  os << "  c0 = " << l.c0 << "  c1 = " << l.c1;
  return os << "}\n";
}

// ---- line lists

WDB_Line_List::WDB_Line_List(int count)
    : lines(nullptr),
      line_count(count > 0 ? count : 0),
      with_colors(false),
      with_normals(false),
      with_textures(false) {
  // A count of zero or less leaves lines null, and the loops then run no round. No constructor
  // runs on the memory, so an entry has to be put() before it is read.
  if (line_count > 0)
    lines = static_cast<WDB_Line*>(
        std_gc_alloc(sizeof(WDB_Line) * static_cast<size_t>(line_count), GCAtomic));
}

WDB_Line_List::~WDB_Line_List() {
  std_gc_free(lines);
  lines = nullptr;
}

void WDB_Line_List::put(const WDB_Line& l, int i) {
  lines[i] = l;
  touch();
}

float WDB_Line_List::detailed_line_intersection(const Point& p0, const Point& p1,
                                                float tolerance) const {
  // A miss returns the starting value and so never replaces best. This needs WDB_NO_HIT to be
  // greater than 1, the largest fraction a hit can have.
  float best = WDB_NO_HIT;
  for (int i = 0; i < line_count; ++i) {
    float t = lines[i].line_intersection(p0, p1, tolerance);
    if (t < best) best = t;
  }
  return best;
}

void WDB_Line_List::update_bbox() {
  bbox.clear();
  for (int i = 0; i < line_count; ++i) {
    bbox.merge(lines[i].p0);
    bbox.merge(lines[i].p1);
  }
  if (line_count == 0) bbox.zero();
  // Records the stamp for which the box was computed, so this must follow the merging.
  bbox_stamp = get_stamp();
}

void WDB_Line_List::set_flag(bool& flag, bool b) {
  // Setting a flag to the value it has leaves the stamp as it is.
  if (flag == b) return;
  flag = b;
  touch_keeping_bbox();
}

void WDB_Line_List::set_with_normals(bool b) { set_flag(with_normals, b); }
void WDB_Line_List::set_with_colors(bool b) { set_flag(with_colors, b); }
void WDB_Line_List::set_with_textures(bool b) { set_flag(with_textures, b); }
