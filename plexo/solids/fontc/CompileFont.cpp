// Compiles an outline face into the modeller's font file: for each
// character 32 to 126 its advance, the triangles that fill its outline
// (the GLU tessellator, non-zero winding) and the edges of the filled
// outline, counter-clockwise round the outside, each marked smooth when it
// comes from a curve. One em is one unit.
//
//   plexo_compile_font OUTPUT FACE [--symbol]
//
// With --symbol the Latin letters take the Greek letters (and a few
// punctuation codes the mathematical signs) at their codes.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Points are known by address: the tessellator gets and returns pointers to them, and
// CurvedSegments uses those pointers as keys. They must not be copied or moved between the two.
struct Point {
  double xyz[3];
  int smoothOut;  // the segment from this point to the next comes from a curve
  int original;   // an outline point (not made by the tessellator)
};

struct Contour {
  std::vector<int> points;  // indices into the point store
};

struct Outline {
  std::deque<Point> store;
  std::vector<Contour> contours;
  double scale = 1;
  // The end of the previous segment, in unscaled font units. FreeType's callbacks pass only the
  // new points, so the curves take their start from here.
  FT_Vector last{};
  double flatness = 0.01;  // of an em

  // `smooth` describes the segment that arrives at the new point, so it is stored in the point
  // before it. A contour must be open already, which MoveTo sees to; its first point has no
  // predecessor and sets no flag.
  int Add(double x, double y, int smooth) {
    store.push_back(Point{{x * scale, y * scale, 0}, 0, 1});
    int i = int(store.size()) - 1;
    if (!contours.empty() && !contours.back().points.empty())
      store[size_t(contours.back().points.back())].smoothOut = smooth;
    contours.back().points.push_back(i);
    return i;
  }
};

int MoveTo(const FT_Vector *to, void *user) {
  Outline *o = static_cast<Outline *>(user);
  o->contours.push_back({});
  o->Add(to->x, to->y, 0);
  o->last = *to;
  return 0;
}

int LineTo(const FT_Vector *to, void *user) {
  Outline *o = static_cast<Outline *>(user);
  o->Add(to->x, to->y, 0);
  o->last = *to;
  return 0;
}

// Pieces for a curve of the given length in font units: the root of length over flatness, rounded
// up and held between 2 and 16. A length of 0.2 em gives the root of 20, 4.47, so 5 pieces.
int Steps(Outline *o, double length) {
  int n = int(std::ceil(std::sqrt(length * o->scale / o->flatness)));
  return n < 2 ? 2 : n > 16 ? 16 : n;
}

int ConicTo(const FT_Vector *c, const FT_Vector *to, void *user) {
  Outline *o = static_cast<Outline *>(user);
  double x0 = o->last.x, y0 = o->last.y;
  // The length of the control polygon, which is never shorter than the curve itself.
  int n = Steps(o, std::hypot(c->x - x0, c->y - y0) + std::hypot(to->x - c->x, to->y - c->y));
  // Starts at 1 because the curve's first point is in the contour already. At i = n, t is exactly
  // 1 and the sum is exactly `to`, which the equality test in CloseContours relies on.
  for (int i = 1; i <= n; ++i) {
    double t = double(i) / n, u = 1 - t;
    o->Add(u * u * x0 + 2 * u * t * c->x + t * t * to->x, u * u * y0 + 2 * u * t * c->y + t * t * to->y, 1);
  }
  o->last = *to;
  return 0;
}

int CubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user) {
  Outline *o = static_cast<Outline *>(user);
  double x0 = o->last.x, y0 = o->last.y;
  int n = Steps(o, std::hypot(c1->x - x0, c1->y - y0) + std::hypot(c2->x - c1->x, c2->y - c1->y) +
                       std::hypot(to->x - c2->x, to->y - c2->y));
  for (int i = 1; i <= n; ++i) {
    double t = double(i) / n, u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
    o->Add(a * x0 + b * c1->x + cc * c2->x + d * to->x, a * y0 + b * c1->y + cc * c2->y + d * to->y, 1);
  }
  o->last = *to;
  return 0;
}

// A contour closes on itself: a last point equal to the first goes, and
// the closing segment keeps the flag of the segment that reached it.
void CloseContours(Outline *o) {
  for (Contour &c : o->contours) {
    if (c.points.size() < 2) continue;
    Point &first = o->store[size_t(c.points.front())];
    Point &last = o->store[size_t(c.points.back())];
    // Exact comparison is enough: both points come from font units multiplied by the same scale,
    // so equal positions give equal doubles.
    if (first.xyz[0] == last.xyz[0] && first.xyz[1] == last.xyz[1]) {
      Point &before = o->store[size_t(c.points[c.points.size() - 2])];
      before.smoothOut = before.smoothOut;  // reaches the first point now
      c.points.pop_back();
    } else {
      // The contour was left open, and the segment that closes it is a straight line.
      last.smoothOut = 0;
    }
  }
}

// ---- Tessellation ----------------------------------------------------------------
struct Tess {
  Outline *outline;
  std::vector<Point *> vertices;  // of the primitive being read
  GLenum mode = 0;
  std::vector<std::vector<Point *>> triangles;
  std::vector<std::vector<Point *>> loops;
  // Points the tessellator asks for in Combine. A deque leaves the addresses of its elements valid
  // as it grows; in a vector a later point could move those already handed out.
  std::deque<Point> made;
};

void GLAPIENTRY Begin(GLenum mode, void *data) {
  Tess *t = static_cast<Tess *>(data);
  t->mode = mode;
  t->vertices.clear();
}

void GLAPIENTRY VertexData(void *vertex, void *data) {
  static_cast<Tess *>(data)->vertices.push_back(static_cast<Point *>(vertex));
}

void GLAPIENTRY End(void *data) {
  Tess *t = static_cast<Tess *>(data);
  // The filling run yields triangles and the boundary run line loops; another kind of primitive is
  // dropped.
  if (t->mode == GL_TRIANGLES) {
    for (size_t i = 0; i + 2 < t->vertices.size(); i += 3)
      t->triangles.push_back({t->vertices[i], t->vertices[i + 1], t->vertices[i + 2]});
  } else if (t->mode == GL_LINE_LOOP) {
    t->loops.push_back(t->vertices);
  }
}

// Empty but needed: while an edge flag callback is registered, GLU sends separate triangles only.
// Without it strips and fans would come too, and End would drop them.
void GLAPIENTRY EdgeFlag(GLboolean, void *) {}

// Called where contours cross or points coincide. The new point is marked as not original, so
// Smooth does not take a flag from it.
void GLAPIENTRY Combine(GLdouble coords[3], void *[4], GLfloat[4], void **out, void *data) {
  Tess *t = static_cast<Tess *>(data);
  t->made.push_back(Point{{coords[0], coords[1], 0}, 0, 0});
  *out = &t->made.back();
}

void GLAPIENTRY Error(GLenum code) { fprintf(stderr, "tessellation: %s\n", gluErrorString(code)); }

void Tessellate(Outline *o, Tess *t, bool boundary) {
  GLUtesselator *tess = gluNewTess();
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(Begin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(VertexData));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(End));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(EdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(Combine));
  gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(Error));
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, boundary ? GL_TRUE : GL_FALSE);
  // A given normal saves GLU from working one out from the points, so "counter-clockwise" means
  // the same for every glyph.
  gluTessNormal(tess, 0, 0, 1);
  gluTessBeginPolygon(tess, t);
  for (Contour &c : o->contours) {
    // Fewer than three points enclose no area.
    if (c.points.size() < 3) continue;
    gluTessBeginContour(tess);
    for (int i : c.points) {
      Point &p = o->store[size_t(i)];
      gluTessVertex(tess, p.xyz, &p);
    }
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
}

// ---- Output ------------------------------------------------------------------------
void Float(FILE *f, double value) {
  float v = float(value);
  uint32_t bits;
  memcpy(&bits, &v, 4);
  // The bytes are written highest first whatever the machine's own order: 1.0 becomes 3F 80 00 00.
  unsigned char b[4] = {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
  fwrite(b, 1, 4, f);
}

// The signed area, positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1) gives 0.5.
double Area(const Point *a, const Point *b, const Point *c) {
  return ((b->xyz[0] - a->xyz[0]) * (c->xyz[1] - a->xyz[1]) -
          (c->xyz[0] - a->xyz[0]) * (b->xyz[1] - a->xyz[1])) /
         2;
}

// The segments of the outline that came from curves, by their end points.
std::map<std::pair<const Point *, const Point *>, int> CurvedSegments(Outline *o) {
  std::map<std::pair<const Point *, const Point *>, int> curved;
  for (Contour &c : o->contours)
    for (size_t i = 0; i < c.points.size(); ++i) {
      const Point *a = &o->store[size_t(c.points[i])];
      const Point *b = &o->store[size_t(c.points[(i + 1) % c.points.size()])];
      // Entered in both directions, because a boundary loop may run against the direction in which
      // the face draws its contour.
      curved[{a, b}] = curved[{b, a}] = a->smoothOut;
    }
  return curved;
}

int Smooth(const std::map<std::pair<const Point *, const Point *>, int> &curved, const Point *a,
           const Point *b) {
  auto it = curved.find({a, b});
  if (it != curved.end()) return it->second;
  // A piece of an outline segment cut where outlines cross: the flag of
  // the segment leaving its outline point.
  if (a->original) return a->smoothOut;
  if (b->original) return b->smoothOut;
  // Both ends are crossings, so neither knows its outline segment; the edge counts as sharp.
  return 0;
}

void WriteGlyph(FILE *f, int code, FT_Face face, FT_ULong character, double em) {
  FT_UInt index = FT_Get_Char_Index(face, character);
  // A character that the face lacks leaves no record at all, except that the space goes on
  // regardless.
  if (!index && code != ' ') return;
  // Unscaled loading gives font units, so dividing by em makes one em one unit: an advance of 1024
  // in an em of 2048 is written as 0.5.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return;
  // The first byte of each record gives its kind: 0 a character with its code and advance, 1 a
  // triangle of six floats, 2 an edge of four floats and a smooth byte, 3 the end. Triangles and
  // edges belong to the last character before them.
  fputc(0, f);
  fputc(code, f);
  Float(f, face->glyph->advance.x / em);
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
  Outline o;
  o.scale = 1 / em;
  FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &o);
  CloseContours(&o);
  Tess fill{&o, {}, 0, {}, {}, {}};
  Tessellate(&o, &fill, false);
  for (auto &t : fill.triangles) {
    double a = Area(t[0], t[1], t[2]);
    // Slivers go before the orientation is looked at, since the sign of so small an area means
    // little. A triangle with negative area then has two corners swapped, so those written run
    // counter-clockwise.
    if (std::fabs(a) < 1e-12) continue;
    if (a < 0) std::swap(t[1], t[2]);
    fputc(1, f);
    for (const Point *p : t) {
      Float(f, p->xyz[0]);
      Float(f, p->xyz[1]);
    }
  }
  // A second run is needed because the boundary-only setting yields loops in place of triangles.
  Tess edges{&o, {}, 0, {}, {}, {}};
  Tessellate(&o, &edges, true);
  auto curved = CurvedSegments(&o);
  for (auto &loop : edges.loops)
    for (size_t i = 0; i < loop.size(); ++i) {
      const Point *a = loop[i], *b = loop[(i + 1) % loop.size()];
      // Compared as floats because floats are written: two points that differ only as doubles
      // would make an edge of no length in the file.
      if (float(a->xyz[0]) == float(b->xyz[0]) && float(a->xyz[1]) == float(b->xyz[1])) continue;
      fputc(2, f);
      Float(f, a->xyz[0]);
      Float(f, a->xyz[1]);
      Float(f, b->xyz[0]);
      Float(f, b->xyz[1]);
      fputc(Smooth(curved, a, b) ? 1 : 0, f);
    }
}

// The Greek letters (and signs) of a symbol font on the Latin codes.
FT_ULong SymbolCharacter(int code) {
  static const char32_t upper[26] = {U'Α', U'Β', U'Χ', U'Δ', U'Ε', U'Φ', U'Γ', U'Η', U'Ι',
                                     U'ϑ', U'Κ', U'Λ', U'Μ', U'Ν', U'Ο', U'Π', U'Θ', U'Ρ',
                                     U'Σ', U'Τ', U'Υ', U'ς', U'Ω', U'Ξ', U'Ψ', U'Ζ'};
  static const char32_t lower[26] = {U'α', U'β', U'χ', U'δ', U'ε', U'φ', U'γ', U'η', U'ι',
                                     U'ϕ', U'κ', U'λ', U'μ', U'ν', U'ο', U'π', U'θ', U'ρ',
                                     U'σ', U'τ', U'υ', U'ϖ', U'ω', U'ξ', U'ψ', U'ζ'};
  // The tables are in the order of the Latin letters: 'Q' - 'A' is 16, which gives the capital
  // theta.
  if (code >= 'A' && code <= 'Z') return upper[code - 'A'];
  if (code >= 'a' && code <= 'z') return lower[code - 'a'];
  switch (code) {
    case '"':
      return U'∀';
    case '$':
      return U'∃';
    case '\'':
      return U'∋';
    case '*':
      return U'∗';
    case '-':
      return U'−';
    case '@':
      return U'≅';
    case '\\':
      return U'∴';
    case '^':
      return U'⊥';
    case '~':
      return U'∼';
    default:
      return FT_ULong(code);
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s OUTPUT FACE [--symbol]\n", argv[0]);
    return 2;
  }
  bool symbol = argc > 3 && strcmp(argv[3], "--symbol") == 0;
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[2], 0, &face)) {
    fprintf(stderr, "%s: cannot read the face %s\n", argv[0], argv[2]);
    return 1;
  }
  // WriteGlyph looks characters up by their Unicode values, so the face has to use that map.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // Written beside the output and renamed only after a successful close, so a run that fails on
  // the way leaves an existing font file as it was.
  std::string temporary = std::string(argv[1]) + ".part";
  FILE *f = fopen(temporary.c_str(), "wb");
  if (!f) {
    perror(temporary.c_str());
    return 1;
  }
  double em = face->units_per_EM;
  for (int code = 32; code <= 126; ++code)
    WriteGlyph(f, code, face, symbol ? SymbolCharacter(code) : FT_ULong(code), em);
  fputc(3, f);
  // Buffered data may reach the disk only here, so a full disk can first show as a failed close.
  bool ok = fclose(f) == 0;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!ok || rename(temporary.c_str(), argv[1]) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
