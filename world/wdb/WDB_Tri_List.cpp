/*
 * Builds triangles from whatever corner data is given and keeps lists of them in blocks. The
 * triangle constructors delegate to a few that fill in what is absent: grey for colours, the face
 * normal for normals, and the normals themselves for texture coordinates. A list finds triangle i
 * by block and offset, and its last block is only as long as needed. Changes to the triangles
 * raise the stamp, against which the box records when it was computed.
 */
#include "WDB_Tri_List.h"

#include <cmath>
#include <cstring>
#include <ostream>

const Color WDB_GREY(0.5f, 0.5f, 0.5f);

// ---- triangles

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0,
                           const Vector& n1, const Vector& n2, const Color& c0, const Color& c1,
                           const Color& c2, const Point& t0, const Point& t1, const Point& t2)
    : p0(p0), p1(p1), p2(p2), n0(n0), n1(n1), n2(n2), c0(c0), c1(c1), c2(c2), t0(t0), t1(t1), t2(t2) {}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0,
                           const Vector& n1, const Vector& n2, const Color& col, const Point& t0,
                           const Point& t1, const Point& t2)
    : WDB_Triangle(p0, p1, p2, n0, n1, n2, col, col, col, t0, t1, t2) {}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0,
                           const Vector& n1, const Vector& n2, const Point& t0, const Point& t1,
                           const Point& t2)
    : WDB_Triangle(p0, p1, p2, n0, n1, n2, WDB_GREY, WDB_GREY, WDB_GREY, t0, t1, t2) {}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0,
                           const Vector& n1, const Vector& n2, const Color& c0, const Color& c1,
                           const Color& c2)
    : p0(p0), p1(p1), p2(p2), n0(n0), n1(n1), n2(n2), c0(c0), c1(c1), c2(c2) {
  // The texture coordinates are copies of the normals, so the normals must be in place first.
  set_textures_from_normals();
}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0,
                           const Vector& n1, const Vector& n2, const Color& col)
    : WDB_Triangle(p0, p1, p2, n0, n1, n2, col, col, col) {}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Vector& n0,
                           const Vector& n1, const Vector& n2)
    : WDB_Triangle(p0, p1, p2, n0, n1, n2, WDB_GREY, WDB_GREY, WDB_GREY) {}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Color& c0,
                           const Color& c1, const Color& c2, const Point& t0, const Point& t1,
                           const Point& t2)
    : p0(p0), p1(p1), p2(p2), c0(c0), c1(c1), c2(c2), t0(t0), t1(t1), t2(t2) {
  set_face_normals();
}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Color& col,
                           const Point& t0, const Point& t1, const Point& t2)
    : WDB_Triangle(p0, p1, p2, col, col, col, t0, t1, t2) {}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Point& t0,
                           const Point& t1, const Point& t2)
    : WDB_Triangle(p0, p1, p2, WDB_GREY, WDB_GREY, WDB_GREY, t0, t1, t2) {}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Color& c0,
                           const Color& c1, const Color& c2)
    : p0(p0), p1(p1), p2(p2), c0(c0), c1(c1), c2(c2) {
  // This order matters: the second call copies the normals that the first one computes.
  set_face_normals();
  set_textures_from_normals();
}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2, const Color& col)
    : WDB_Triangle(p0, p1, p2, col, col, col) {}

WDB_Triangle::WDB_Triangle(const Point& p0, const Point& p1, const Point& p2)
    : WDB_Triangle(p0, p1, p2, WDB_GREY, WDB_GREY, WDB_GREY) {}

// (p1 - p0) x (p2 - p0), of unit length unless it is zero.
void WDB_Triangle::set_face_normals() {
  Vector n = cross(p1 - p0, p2 - p0);
  float l2 = mag2(n);
  // For the corners (0,0,0), (2,0,0), (0,3,0) the product is (0,0,6) and l2 is 36, so scaling by
  // 1/6 gives (0,0,1). A degenerate triangle skips the division and keeps zero normals.
  if (l2 != 0) n *= static_cast<float>(1.0 / std::sqrt(static_cast<double>(l2)));
  n0 = n1 = n2 = n;
}

void WDB_Triangle::set_textures_from_normals() {
  t0 = toPoint(n0);
  t1 = toPoint(n1);
  t2 = toPoint(n2);
}

namespace {

// The edge passes when the component of edge x (x - vertex) along the
// normal's dominant axis lies between 0 and the normal's own component.
bool edge_passes(const Vector& edge, const Point& x, const Point& vertex, int axis, float na) {
  // For a point in the triangle's plane this compares twice the area it spans with the edge to
  // twice the triangle's area. With normal z = 1 and the edge (1,0,0) from the origin, (0.25,
  // 0.25, 0) gives 0.25 and passes, (0.25, -0.5, 0) gives -0.5 and fails. Points on the edge give
  // 0 and pass.
  float c = cross(edge, x - vertex)[axis];
  if (na <= 0) return na <= c && static_cast<double>(c) <= 0.0;
  return static_cast<double>(c) >= 0.0 && c <= na;
}

}  // namespace

// Meets the triangle's plane first, then tests the point against the three edges. The result is
// the position along the segment, 0 at a and 1 at b.
float WDB_Triangle::line_intersection(const Point& a, const Point& b, float) const {
  Vector e01 = p1 - p0, e12 = p2 - p1, e20 = p0 - p2;
  Vector n = cross(e01, e12);
  Vector d = b - a;
  float den = dot(n, d);
  // The normal is not of unit length, so den grows with the triangle's area and the segment's
  // length as well as with the angle; the limit applies to that product.
  if (std::fabs(den) < 1.0e-4f) return WDB_NO_HIT;
  // For the triangle (0,0,0), (1,0,0), (0,1,0) and a segment from z = 1 to z = -1, den is -2 and t
  // is -1 / -2 = 0.5.
  float t = (pvdot(p0, n) - pvdot(a, n)) / den;
  if (static_cast<double>(t) < 0.0 || static_cast<double>(t) > 1.0) return WDB_NO_HIT;
  Point x = a + d * t;

  float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
  // The largest component of the normal. It cannot be zero, since a zero normal has already been
  // turned away by den.
  int axis = (ay < ax && az < ax) ? 0 : (az < ay ? 1 : 2);
  if (!edge_passes(e12, x, p1, axis, n[axis])) return WDB_NO_HIT;
  if (!edge_passes(e20, x, p2, axis, n[axis])) return WDB_NO_HIT;
  if (!edge_passes(e01, x, p0, axis, n[axis])) return WDB_NO_HIT;
  return t;
}

bool operator==(const WDB_Triangle& a, const WDB_Triangle& b) {
  return a.p0 == b.p0 && a.p1 == b.p1 && a.p2 == b.p2 && a.n0 == b.n0 && a.n1 == b.n1 &&
         a.n2 == b.n2 && a.c0 == b.c0 && a.c1 == b.c1 && a.c2 == b.c2 && a.t0 == b.t0 &&
         a.t1 == b.t1 && a.t2 == b.t2;
}

// The texture coordinates are not printed.
std::ostream& operator<<(std::ostream& os, const WDB_Triangle& t) {
  os << "TRIANGLE{\n";
  os << "  p0 = " << t.p0 << "  p1 = " << t.p1 << "  p2 = " << t.p2;
  os << "  n0 = " << t.n0 << "  n1 = " << t.n1 << "  n2 = " << t.n2;
  os << "  c0 = " << t.c0 << "  c1 = " << t.c1 << "  c2 = " << t.c2;
  return os << "}\n";
}

// ---- triangle lists

WDB_Triangle* WDB_Tri_List::new_block(int room) {
  // No constructor runs on this memory: a triangle has to be put before it is read.
  return static_cast<WDB_Triangle*>(std_gc_alloc(sizeof(WDB_Triangle) * size_t(room), GCAtomic));
}

WDB_Tri_List::WDB_Tri_List(int count)
    : blocks(nullptr), triangle_count(count > 0 ? count : 0), with_colors(false) {
  if (triangle_count == 0) return;
  int n = block_count();
  // GC rather than GCAtomic, because this table holds the pointers through which the collector
  // reaches the blocks.
  blocks = static_cast<WDB_Triangle**>(std_gc_alloc(sizeof(WDB_Triangle*) * size_t(n), GC));
  for (int b = 0; b < n; ++b) blocks[b] = new_block(b == n - 1 ? last_block_count() : PER_BLOCK);
}

// Takes over the caller's blocks but not their table. A partly filled last block is copied to one
// of the right length and freed, so the caller must not use or free the blocks afterwards. The
// blocks before the last must be full.
WDB_Tri_List::WDB_Tri_List(int count, WDB_Triangle* const* filled_blocks)
    : blocks(nullptr), triangle_count(count > 0 ? count : 0), with_colors(false) {
  if (triangle_count == 0) return;
  int n = block_count();
  blocks = static_cast<WDB_Triangle**>(std_gc_alloc(sizeof(WDB_Triangle*) * size_t(n), GC));
  for (int b = 0; b < n; ++b) blocks[b] = filled_blocks[b];
  int last = last_block_count();
  if (last < PER_BLOCK) {
    WDB_Triangle* fitted = new_block(last);
    std::memcpy(static_cast<void*>(fitted), blocks[n - 1], sizeof(WDB_Triangle) * size_t(last));
    std_gc_free(blocks[n - 1]);
    blocks[n - 1] = fitted;
  }
}

WDB_Tri_List::~WDB_Tri_List() {
  for (int b = 0; blocks && b < block_count(); ++b) std_gc_free(blocks[b]);
  std_gc_free(blocks);
  blocks = nullptr;
}

WDB_Tri_List* WDB_Tri_List::hand_over() {
  WDB_Tri_List* taker = new WDB_Tri_List(0);
  taker->blocks = blocks;
  taker->triangle_count = triangle_count;
  // Without this the source's destructor would free the blocks that the taker now owns.
  blocks = nullptr;
  triangle_count = 0;
  touch();
  // The taker's stamp is new: touched, it brings its box up to date.
  taker->begin_editing();
  taker->touch();
  taker->set_with_colors(with_colors);
  taker->end_editing();
  return taker;
}

// i is not checked against the count. Index PER_BLOCK + 2 lands in block 1 at offset 2.
void WDB_Tri_List::put(const WDB_Triangle& t, int i) {
  blocks[i / PER_BLOCK][i % PER_BLOCK] = t;
  touch();
}

float WDB_Tri_List::detailed_line_intersection(const Point& p0, const Point& p1,
                                               float tolerance) const {
  float best = WDB_NO_HIT;
  for (int i = 0; i < triangle_count; ++i) {
    float t = (*this)[i].line_intersection(p0, p1, tolerance);
    // A miss returns WDB_NO_HIT, which is not below best, so misses and an empty list leave the
    // result at WDB_NO_HIT.
    if (t < best) best = t;
  }
  return best;
}

void WDB_Tri_List::update_bbox() {
  bbox.clear();
  for (int i = 0; i < triangle_count; ++i) {
    const WDB_Triangle& t = (*this)[i];
    bbox.merge(t.p0);
    bbox.merge(t.p1);
    bbox.merge(t.p2);
  }
  // An empty list gets the zero box instead of the cleared one, which has had nothing merged into
  // it.
  if (triangle_count == 0) bbox.zero();
  bbox_stamp = get_stamp();
}

// Colours do not move corners, so the stamp is raised without giving up the box; an unchanged
// value leaves the stamp alone.
void WDB_Tri_List::set_with_colors(bool b) {
  if (b == with_colors) return;
  with_colors = b;
  touch_keeping_bbox();
}
