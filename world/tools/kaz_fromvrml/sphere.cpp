// Spheres as four levels of a subdivided octahedron (8, 32, 128 and 512
// triangles), with normals and texture coordinates.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "fromvrml.h"
#include "gl_matrix.h"

namespace {

struct point {
  float x, y, z;
};
struct triangle {
  point pt[3];
  point tex[3];
};
struct object {
  std::vector<triangle> poly;
};

int default_sphere_generated = 0;
int default_sphere_minimum_index = -1;
int default_sphere_maximum_index = -1;

const triangle kOctahedron[8] = {
    {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0.75f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.625f, 1, 0}}},
    {{{0, 1, 0}, {0, 0, 1}, {-1, 0, 0}}, {{0.375f, 1, 0}, {0.5f, 0.5f, 0}, {0.25f, 0.5f, 0}}},
    {{{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {{0.25f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.375f, 0, 0}}},
    {{{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0.625f, 0, 0}, {0.5f, 0.5f, 0}, {0.75f, 0.5f, 0}}},
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{0.75f, 0.5f, 0}, {0.875f, 1, 0}, {1, 0.5f, 0}}},
    {{{0, 1, 0}, {-1, 0, 0}, {0, 0, -1}}, {{0.125f, 1, 0}, {0.25f, 0.5f, 0}, {0, 0.5f, 0}}},
    {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{0.25f, 0.5f, 0}, {0.125f, 0, 0}, {0, 0.5f, 0}}},
    {{{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0.875f, 0, 0}, {0.75f, 0.5f, 0}, {1, 0.5f, 0}}},
};

point unit_mid(const point& a, const point& b) {
  point m{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  float squared = m.x * m.x + m.y * m.y + m.z * m.z;
  if (squared != 0.0f) {
    float length = std::sqrt(squared);
    m.x /= length, m.y /= length, m.z /= length;
  }
  return m;
}

bool is_pole(const point& t) { return t.y == 0.0f || t.y == 1.0f; }

point tex_mid(const point& s, const point& t) {
  point m{0.0f, (s.y + t.y) / 2, 0.0f};
  if (is_pole(s)) m.x = t.x;
  else if (is_pole(t)) m.x = s.x;
  else m.x = (s.x + t.x) / 2;
  return m;
}

object subdivided(int level) {
  object o;
  o.poly.assign(kOctahedron, kOctahedron + 8);
  for (triangle& t : o.poly) {
    std::swap(t.pt[0], t.pt[2]);
    std::swap(t.tex[0], t.tex[2]);
  }
  for (int reached = 1; reached < level; ++reached) {
    object finer;
    try {
      finer.poly.reserve(o.poly.size() * 4);
    } catch (const std::bad_alloc&) {
      fprintf(stderr, "%d: Out of memory on subdivision level %d\n", level, reached);
      fflush(stdout);
      exit(1);
    }
    for (const triangle& t : o.poly) {
      const point &p0 = t.pt[0], &p1 = t.pt[1], &p2 = t.pt[2];
      const point &t0 = t.tex[0], &t1 = t.tex[1], &t2 = t.tex[2];
      point a = unit_mid(p0, p2), b = unit_mid(p0, p1), c = unit_mid(p1, p2);
      point ta = tex_mid(t0, t2), tb = tex_mid(t0, t1), tc = tex_mid(t1, t2);
      finer.poly.push_back({{p0, b, a}, {t0, tb, ta}});
      finer.poly.push_back({{b, p1, c}, {tb, t1, tc}});
      finer.poly.push_back({{a, b, c}, {ta, tb, tc}});
      finer.poly.push_back({{a, c, p2}, {ta, tc, t2}});
    }
    o.poly.swap(finer.poly);
  }
  return o;
}

void PrintSphere(int level, float radius, const MH3D_Matrix T) {
  if (level < 1) {
    fprintf(stderr, "%d: # of levels must be >= 1\n", level);
    fflush(stdout);
    exit(1);
  }
  object o = subdivided(level);
  ++trilist_count;
  printf("Trianglelist %s_sphere_%d {\n", fileprefix.c_str(), trilist_count);
  for (const triangle& t : o.poly) {
    const point &a = t.pt[0], &b = t.pt[1], &c = t.pt[2];
    printf("\ttriangle p %f %f %f %f %f %f %f %f %f \\\n", a.x * radius, a.y * radius, a.z * radius,
           b.x * radius, b.y * radius, b.z * radius, c.x * radius, c.y * radius, c.z * radius);
    printf("\t         n %f %f %f %f %f %f %f %f %f \\\n", a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
    float tex[3][3] = {{t.tex[0].x, t.tex[0].y, 0.0f}, {t.tex[1].x, t.tex[1].y, 0.0f}, {t.tex[2].x, t.tex[2].y, 0.0f}};
    PrintTextureLine(tex, T);
  }
  printf("}\n");
}

}  // namespace

void reset_sphere_cache() {
  default_sphere_generated = 0;
  default_sphere_minimum_index = -1;
  default_sphere_maximum_index = -1;
}

void DrawSphere(QvState* state, QvSphere* node) {
  bool textured = !state->isEmpty(QvState::Texture2Index);
  if (textured) PrintTexture(state);
  print_shape_material(state);
  MH3D_Matrix M, T;
  AnalyseMatrixStack(state, M);
  AnalyseTexture2Transform(state, T);
  std::string prefix = fileprefix + "_sphere_";
  float r = node->radius.value;
  if (textured) {
    int first = trilist_count + 1;
    for (int level = 1; level <= 4; ++level) PrintSphere(level, r, T);
    PrintNodeCommon(state, M, prefix.c_str(), trilist_count, first);
  } else {
    if (!default_sphere_generated) {
      default_sphere_minimum_index = trilist_count + 1;
      for (int level = 1; level <= 4; ++level) PrintSphere(level, 1.0f, T);
      default_sphere_maximum_index = trilist_count;
      default_sphere_generated = 1;
    }
    MH3D_Matrix S;
    MH3D_gl_scale(r, r, r, S);
    MH3D_mul(M, S, M);
    PrintNodeCommon(state, M, prefix.c_str(), default_sphere_maximum_index, default_sphere_minimum_index);
  }
  printf("}\n\n");
}
