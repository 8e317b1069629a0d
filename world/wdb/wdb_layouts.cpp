/*
 * Turns the text of one triangle, line or frame statement into its object. For triangles and
 * lines, the letters found in the text select a layout, a scanner reads the numbers into a flat
 * buffer, and the parts present decide how the result is built. Frames have no such selection: a
 * matrix form is tried first, then a table of fixed forms until one matches. Each attempt scans
 * from the start of the text, and the outputs are written only on success.
 */
#include "wdb_layouts.h"

#include <cmath>
#include <cstring>

#include "wdb_scan.h"

namespace {

// The numbers of one statement, by part. `ends` is 3 for a triangle and 2
// for a line; a colour part holds either a colour per end or one colour.
struct Parts {
  // Sized for a triangle, three numbers for each of three ends. A line uses the first six of each
  // array.
  float p[9], n[9], c[9], t[9];
  // How many colour numbers were read: 0 for none, 3 for one shared colour, or 3 * ends for one
  // per end.
  int colour_count;
};

// Scans the parts in the order p, n, c, t, reading only the parts asked for.
bool scan_parts(const char* text, int ends, bool with_n, int colour_count, bool with_t, Parts& out) {
  WDB_Scanner s(text);
  int k = 3 * ends;
  if (!s.expect("p") || !s.numbers(out.p, k)) return false;
  if (with_n && (!s.expect("n") || !s.numbers(out.n, k))) return false;
  if (colour_count > 0 && (!s.expect("c") || !s.numbers(out.c, colour_count))) return false;
  if (with_t && (!s.expect("t") || !s.numbers(out.t, k))) return false;
  out.colour_count = colour_count;
  return true;
}

// Tries the layouts that the letters of the text select.
bool scan_layout(const char* text, int ends, Parts& out, bool& with_n, bool& with_c, bool& with_t) {
  // Positions are required. The other letters are looked for anywhere in the text, while
  // scan_parts insists on their order.
  if (strchr(text, 'p') == nullptr) return false;
  with_n = strchr(text, 'n') != nullptr;
  with_c = strchr(text, 'c') != nullptr;
  with_t = strchr(text, 't') != nullptr;
  if (!with_c) return scan_parts(text, ends, with_n, 0, with_t, out);
  // A colour per end is tried first. Nothing here checks that the text has ended, so trying the
  // short form first could accept nine numbers as one colour and ignore the last six.
  return scan_parts(text, ends, with_n, 3 * ends, with_t, out) ||
         scan_parts(text, ends, with_n, 3, with_t, out);
}

Point point_at(const float* v, int i, float scale = 1.0f) {
  return Point(v[3 * i] * scale, v[3 * i + 1] * scale, v[3 * i + 2] * scale);
}
Vector vector_at(const float* v, int i) { return Vector(v[3 * i], v[3 * i + 1], v[3 * i + 2]); }
Color colour_at(const float* v, int i) { return Color(v[3 * i], v[3 * i + 1], v[3 * i + 2]); }

float radians(float degrees) { return static_cast<float>(degrees / 180.0 * M_PI); }

}  // namespace

bool wdb_parse_triangle(const char* text, float unit, WDB_Triangle& out, bool& coloured) {
  Parts v;
  bool n, c, t;
  if (!scan_layout(text, 3, v, n, c, t)) return false;
  // Only positions are scaled by the unit; normals and texture points are taken as written.
  Point p0 = point_at(v.p, 0, unit), p1 = point_at(v.p, 1, unit), p2 = point_at(v.p, 2, unit);
  Vector n0 = vector_at(v.n, 0), n1 = vector_at(v.n, 1), n2 = vector_at(v.n, 2);
  Point t0 = point_at(v.t, 0), t1 = point_at(v.t, 1), t2 = point_at(v.t, 2);
  // With nine numbers each corner gets its own colour; with three, c0 serves all corners.
  bool each = v.colour_count == 9;
  Color c0 = colour_at(v.c, 0), c1 = each ? colour_at(v.c, 1) : c0, c2 = each ? colour_at(v.c, 2) : c0;
  // The tests run from the most parts to the fewest, so each branch can rely on the earlier ones
  // having failed: n && t is reached only without a colour. Moving a shorter test up would drop
  // parts that were read.
  if (n && c && t && each) {
    out.p0 = p0, out.p1 = p1, out.p2 = p2;
    out.n0 = n0, out.n1 = n1, out.n2 = n2;
    out.c0 = c0, out.c1 = c1, out.c2 = c2;
    out.t0 = t0, out.t1 = t1, out.t2 = t2;
  } else if (n && c && t) {
    out = WDB_Triangle(p0, p1, p2, n0, n1, n2, c0, t0, t1, t2);
  } else if (n && t) {
    out = WDB_Triangle(p0, p1, p2, n0, n1, n2, t0, t1, t2);
  } else if (n && c && each) {
    out = WDB_Triangle(p0, p1, p2, n0, n1, n2, c0, c1, c2);
  } else if (n && c) {
    out = WDB_Triangle(p0, p1, p2, n0, n1, n2, c0);
  } else if (c && t && each) {
    out = WDB_Triangle(p0, p1, p2, c0, c1, c2, t0, t1, t2);
  } else if (c && t) {
    out = WDB_Triangle(p0, p1, p2, c0, t0, t1, t2);
  } else if (t) {
    out = WDB_Triangle(p0, p1, p2, t0, t1, t2);
  } else if (c && each) {
    out = WDB_Triangle(p0, p1, p2, c0, c1, c2);
  } else if (c) {
    out = WDB_Triangle(p0, p1, p2, c0);
  } else if (n) {
    out = WDB_Triangle(p0, p1, p2, n0, n1, n2);
  } else {
    out = WDB_Triangle(p0, p1, p2);
  }
  coloured = c;
  return true;
}

bool wdb_parse_line(const char* text, float unit, WDB_Line& out, bool& coloured, bool& lighted,
                    bool& textured) {
  Parts v;
  bool n, c, t;
  if (!scan_layout(text, 2, v, n, c, t)) return false;
  Point p0 = point_at(v.p, 0, unit), p1 = point_at(v.p, 1, unit);
  Vector n0 = vector_at(v.n, 0), n1 = vector_at(v.n, 1);
  Point t0 = point_at(v.t, 0), t1 = point_at(v.t, 1);
  bool each = v.colour_count == 6;
  Color c0 = colour_at(v.c, 0), c1 = each ? colour_at(v.c, 1) : c0;
  if (n && c && t && each) {
    out = WDB_Line(p0, p1, n0, n1, c0, c1, t0, t1);
  } else if (n && c && t) {
    out = WDB_Line(p0, p1, n0, n1, c0, t0, t1);
  } else if (n && t) {
    out = WDB_Line(p0, p1, n0, n1, t0, t1);
  } else if (n && c && each) {
    out = WDB_Line(p0, p1, n0, n1, c0, c1);
  } else if (n && c) {
    out = WDB_Line(p0, p1, n0, n1, c0);
  } else if (c && t && each) {
    out = WDB_Line(p0, p1, c0, c1, t0, t1);
  } else if (c && t) {
    out = WDB_Line(p0, p1, c0, t0, t1);
  } else if (t) {
    // With texture points but no colour, grey is passed for both ends.
    out = WDB_Line(p0, p1, WDB_GREY, WDB_GREY, t0, t1);
  } else if (c && each) {
    // Two end colours without normals go through the constructor that takes normals as well, so
    // the standard line normal fills those places.
    out = WDB_Line(p0, p1, WDB_LINE_NORMAL, WDB_LINE_NORMAL, c0, c1);
  } else if (c) {
    out = WDB_Line(p0, p1, c0);
  } else if (n) {
    out = WDB_Line(p0, p1, n0, n1);
  } else {
    out = WDB_Line(p0, p1);
  }
  // The flags repeat which letters the text had, so the caller can tell given values from
  // filled-in ones.
  coloured = c;
  lighted = n;
  textured = t;
  return true;
}

namespace {

// One Frame form: which parts it has, in the fixed order s, sh, r, t.
struct Frame_Form {
  bool s, sh, r, t;
};

// A form that is the beginning of a longer one comes after it: r, t before r alone, and s, r, t
// before s, r. The first match wins and trailing text is not checked, so the reverse order would
// lose the later parts.
const Frame_Form FRAME_FORMS[] = {
    {true, true, true, true},   {true, false, true, true}, {false, false, true, true},
    {true, false, false, true}, {true, false, true, false}, {false, false, false, true},
    {false, false, true, false}, {true, false, false, false}, {false, true, false, false},
};

bool scan_form(const char* text, const Frame_Form& form, Frame& out) {
  WDB_Scanner s(text);
  float v[3];
  Frame f = Frame::identity();
  if (form.s) {
    if (!s.expect("s") || !s.numbers(v, 3)) return false;
    f = f * Frame::scaling(v[0], v[1], v[2]);
  }
  if (form.sh) {
    if (!s.expect("sh") || !s.numbers(v, 3)) return false;
    f = f * Frame::shear(v[0], v[1], v[2]);
  }
  if (form.r) {
    if (!s.expect("r") || !s.numbers(v, 3)) return false;
    // Angles are in degrees, written in the order of axes 0, 1, 2. Points multiply from the left,
    // so the turn about axis 2 is applied first and that about axis 0 last.
    f = f * Frame::rotation(2, radians(v[2])) * Frame::rotation(1, radians(v[1])) *
        Frame::rotation(0, radians(v[0]));
  }
  if (form.t) {
    if (!s.expect("t") || !s.numbers(v, 3)) return false;
    f = f * Frame::translation(v[0], v[1], v[2]);
  }
  out = f;
  return true;
}

}  // namespace

bool wdb_parse_frame(const char* text, HFrame& out) {
  WDB_Scanner s(text);
  float m[12];
  // Nine numbers give the three axis rows and the last three the origin: 1 0 0 0 1 0 0 0 1 5 0 0
  // is a plain move by 5 along x.
  if (s.expect("m") && s.numbers(m, 12)) {
    out = HFrame(Frame(Vector(m[0], m[1], m[2]), Vector(m[3], m[4], m[5]), Vector(m[6], m[7], m[8]),
                       Point(m[9], m[10], m[11])));
    return true;
  }
  for (const Frame_Form& form : FRAME_FORMS) {
    Frame f;
    if (scan_form(text, form, f)) {
      out = HFrame(f);
      return true;
    }
  }
  return false;
}
