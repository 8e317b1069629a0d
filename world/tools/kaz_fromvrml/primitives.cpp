// Cube, cone and cylinder as triangle lists with texture coordinates (and
// normals for cones and cylinders). Untextured primitives share one unit
// shape per kind and parts value, their size moved into the Node frame.
#include <cmath>
#include <cstdio>
#include <string>

#include "fromvrml.h"
#include "gl_matrix.h"

namespace {

const float kTwoPi = static_cast<float>(2 * 3.141592653589793);

// Whether the shared unit cube has been written, and its list number, which is meaningful only
// once the flag is set.
int default_cube_generated = 0;
int default_cube_index = -1;

// The list numbers of one shared unit shape at its four levels; first and last are -1 until
// generated is set.
struct Cached_Lists {
  int parts;
  int generated;
  int first;
  int last;
};
// A parts value from 1 to 7 is found at index parts - 1.
Cached_Lists default_cones[7];
Cached_Lists default_cylinders[7];

void print_points(const char* head, const float* a, const float* b, const float* c) {
  printf("%s%f %f %f %f %f %f %f %f %f \\\n", head, a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
}

void print_triangle(const float* a, const float* b, const float* c) { print_points("\ttriangle p ", a, b, c); }

// A vector of length 0 stays as it is, which avoids a division by zero, for example for the side
// normals of a cylinder of radius 0.
void unit(float v[3]) {
  float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0.0f)
    for (int k = 0; k < 3; ++k) v[k] /= length;
}

void texture_line(float u0, float v0, float u1, float v1, float u2, float v2, const MH3D_Matrix T) {
  float t[3][3] = {{u0, v0, 0.0f}, {u1, v1, 0.0f}, {u2, v2, 0.0f}};
  PrintTextureLine(t, T);
}

// The material and texture blocks, M and T, as for every primitive.
bool begin_primitive(QvState* state, MH3D_Matrix M, MH3D_Matrix T) {
  // The result decides whether the caller may use a shared shape. M and T are filled either way,
  // and the texture and material blocks are written ahead of the geometry and Node that follow.
  bool textured = !state->isEmpty(QvState::Texture2Index);
  if (textured) PrintTexture(state);
  print_shape_material(state);
  AnalyseMatrixStack(state, M);
  AnalyseTexture2Transform(state, T);
  return textured;
}

// Supplies the closing brace that PrintNodeCommon leaves to its caller.
void end_primitive(QvState* state, const MH3D_Matrix M, const char* kind, int first, int last) {
  std::string prefix = fileprefix + "_" + kind + "_";
  PrintNodeCommon(state, M, prefix.c_str(), first, last);
  printf("}\n\n");
}

// M = scale x M.
void scale_into(MH3D_Matrix M, float x, float y, float z) {
  MH3D_Matrix S;
  // The scale is the left factor, so it acts on the shape before M places it; on the right it
  // would also stretch M's translation.
  MH3D_gl_scale(x, y, z, S);
  MH3D_mul(M, S, M);
}

typedef void (*Print_Round)(const char* name, int segments, float r, float h, int parts, const MH3D_Matrix T);

// The four levels of a cone or cylinder; the number of the first list.
int print_levels(const char* kind, Print_Round print, float r, float h, int parts, const MH3D_Matrix T) {
  // Writes levels of 6, 12, 18 and 24 segments under consecutive numbers. With trilist_count at 10
  // they become 11 to 14, and 11 is returned.
  int first = trilist_count + 1;
  for (int segments = 6; segments <= 24; segments += 6) {
    ++trilist_count;
    std::string name = fileprefix + "_" + kind + "_" + std::to_string(trilist_count);
    print(name.c_str(), segments, r, h, parts, T);
  }
  return first;
}

// Draws a cone or cylinder: its own lists when textured or of a parts value
// outside the cache, else the cached unit shape of its parts value.
void draw_round(QvState* state, const char* kind, Print_Round print, Cached_Lists* cache, int parts,
                float r, float half_height) {
  MH3D_Matrix M, T;
  bool textured = begin_primitive(state, M, T);
  // Textured shapes need their own lists because T is worked into the written coordinates. Other
  // parts values would index outside the seven cache entries.
  if (textured || parts < 1 || parts > 7) {
    int first = print_levels(kind, print, r, half_height, parts, T);
    // The last number is passed as the first, so the Node names its levels from the finest to the
    // coarsest, such as 14 13 12 11.
    return end_primitive(state, M, kind, trilist_count, first);
  }
  Cached_Lists& entry = cache[parts - 1];
  if (!entry.generated) {
    MH3D_Matrix identity;
    MH3D_identity(identity);
    print_levels(kind, print, 1.0f, 1.0f, parts, identity);
    entry.generated = 1;
    // trilist_count now stands at the last of the four new lists, so the first is three below it.
    entry.first = trilist_count - 3;
    entry.last = trilist_count;
  }
  // The shared shape has radius 1 and reaches from -1 to 1 in height. Radius 2 and height 6
  // therefore give the scale (2, 3, 2).
  scale_into(M, r, half_height, r);
  end_primitive(state, M, kind, entry.last, entry.first);
}

}  // namespace

// Forgets which shared shapes exist, so that the next use writes them again. A stale entry would
// make a Node refer to a list number from before the reset.
void reset_primitive_caches() {
  default_cube_generated = 0;
  default_cube_index = -1;
  for (int i = 0; i < 7; ++i) {
    default_cones[i] = Cached_Lists{i + 1, 0, -1, -1};
    default_cylinders[i] = Cached_Lists{i + 1, 0, -1, -1};
  }
  reset_sphere_cache();
}

void PrintTextureLine(float t[3][3], const MH3D_Matrix T) {
  // The points are transformed in place, so the caller's array is changed.
  for (int i = 0; i < 3; ++i) MH3D_transform_point_3D(t[i], T, t[i]);
  printf("\t         t %f %f %f %f %f %f %f %f %f \n", t[0][0], t[0][1], t[0][2], t[1][0], t[1][1], t[1][2],
         t[2][0], t[2][1], t[2][2]);
}

// a, b and c are half the edge lengths, as the cube is centred on the origin. The four texture
// corners are transformed once and shared by all twelve triangles, with their third component
// forced to 0.
static void PrintCube(const char* name, float a, float b, float c, const MH3D_Matrix T) {
  printf("Trianglelist %s {\n", name);
  float corner[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
  for (auto& t : corner) {
    MH3D_transform_point_3D(t, T, t);
    t[2] = 0.0f;
  }
  // The digits are u and v before the transform and match the order of corner: C10 is entry 2,
  // which is (1, 0).
  enum { C00, C01, C10, C11 };
  struct Row {
    float v[3][3];
    int t[3];
  };
  // Two triangles per side, in the order bottom, -x, -z, top, +x, +z. Vertices run
  // counter-clockwise seen from outside, so reordering them must keep that direction and move the
  // texture corners along.
  const Row rows[12] = {
      {{{-a, -b, -c}, {a, -b, c}, {-a, -b, c}}, {C00, C11, C01}},
      {{{-a, -b, -c}, {a, -b, -c}, {a, -b, c}}, {C00, C10, C11}},
      {{{-a, -b, -c}, {-a, b, c}, {-a, b, -c}}, {C00, C11, C01}},
      {{{-a, -b, -c}, {-a, -b, c}, {-a, b, c}}, {C00, C10, C11}},
      {{{-a, -b, -c}, {a, b, -c}, {a, -b, -c}}, {C10, C01, C00}},
      {{{-a, -b, -c}, {-a, b, -c}, {a, b, -c}}, {C10, C11, C01}},
      {{{-a, b, -c}, {-a, b, c}, {a, b, c}}, {C01, C00, C10}},
      {{{-a, b, -c}, {a, b, c}, {a, b, -c}}, {C01, C10, C11}},
      {{{a, -b, -c}, {a, b, -c}, {a, b, c}}, {C10, C11, C01}},
      {{{a, -b, -c}, {a, b, c}, {a, -b, c}}, {C10, C01, C00}},
      {{{-a, -b, c}, {a, -b, c}, {a, b, c}}, {C00, C10, C11}},
      {{{-a, -b, c}, {a, b, c}, {-a, b, c}}, {C00, C11, C01}},
  };
  for (const Row& row : rows) {
    print_triangle(row.v[0], row.v[1], row.v[2]);
    const float* t0 = corner[row.t[0]];
    const float* t1 = corner[row.t[1]];
    const float* t2 = corner[row.t[2]];
    printf("\t         t %f %f %f %f %f %f %f %f %f \n", t0[0], t0[1], t0[2], t1[0], t1[1], t1[2], t2[0], t2[1], t2[2]);
  }
  printf("}\n\n");
}

// Each of the n segments gives one side triangle and one base triangle, depending on the bits of
// parts. h is half the height: the apex is at h and the base at -h.
static void PrintCone(const char* name, int n, float r, float h, int parts, const MH3D_Matrix T) {
  printf("Trianglelist %s {\n", name);
  for (int i = 0; i < n; ++i) {
    float a0 = i * kTwoPi / n, a1 = (i + 1) * kTwoPi / n;
    float B0[3] = {r * std::cos(a0), -h, r * std::sin(a0)};
    float B1[3] = {r * std::cos(a1), -h, r * std::sin(a1)};
    if (parts & QV_CONE_SIDES) {
      const float apex[3] = {0.0f, h, 0.0f};
      // The side runs from (r, -h) to (0, h) in profile, so (2h, r) is perpendicular to it. With r
      // and h both 1, this is (2, 1), or about (0.894, 0.447) after unit.
      float N0[3] = {2 * h * std::cos(a0), r, 2 * h * std::sin(a0)};
      float N1[3] = {2 * h * std::cos(a1), r, 2 * h * std::sin(a1)};
      unit(N0);
      unit(N1);
      // The apex has no single normal, so each triangle uses the mean of its two base normals,
      // brought back to length 1.
      float NA[3] = {(N0[0] + N1[0]) / 2, (N0[1] + N1[1]) / 2, (N0[2] + N1[2]) / 2};
      unit(NA);
      print_triangle(apex, B1, B0);
      print_points("\t         n  ", NA, N1, N0);
      // The image wraps once around the side. For i = 0 and n = 6 the apex has u = 1/12 and the
      // base corners have 1/6 and 0.
      texture_line((i + 0.5f) / n, 1.0f, (i + 1.0f) / n, 0.0f, static_cast<float>(i) / n, 0.0f, T);
    }
    if (parts & QV_CONE_BOTTOM) {
      const float centre[3] = {0.0f, -h, 0.0f};
      const float down[3] = {0.0f, -1.0f, 0.0f};
      print_triangle(centre, B0, B1);
      print_points("\t         n ", down, down, down);
      // Maps the base circle into the unit square around (0.5, 0.5); angle 0 lands on (1, 0.5).
      texture_line(0.5f, 0.5f, (std::cos(a0) + 1) * 0.5f, (std::sin(a0) + 1) * 0.5f, (std::cos(a1) + 1) * 0.5f,
                   (std::sin(a1) + 1) * 0.5f, T);
    }
  }
  printf("}\n");
}

static void PrintCylinder(const char* name, int n, float r, float h, int parts, const MH3D_Matrix T) {
  printf("Trianglelist %s {\n", name);
  const float half_pi = static_cast<float>(3.141592653589793 / 2);
  for (int i = 0; i < n; ++i) {
    float a0 = i * kTwoPi / n, a1 = (i + 1) * kTwoPi / n;
    float T0[3] = {r * std::cos(a0), h, r * std::sin(a0)};
    float T1[3] = {r * std::cos(a1), h, r * std::sin(a1)};
    float B0[3] = {r * std::cos(a0), -h, r * std::sin(a0)};
    float B1[3] = {r * std::cos(a1), -h, r * std::sin(a1)};
    if (parts & QV_CYLINDER_TOP) {
      const float centre[3] = {0.0f, h, 0.0f};
      const float up[3] = {0.0f, 1.0f, 0.0f};
      print_triangle(centre, T1, T0);
      print_points("\t         n ", up, up, up);
      // Adding a quarter turn makes the pair (cos a, -sin a), so v runs opposite to the bottom's:
      // a quarter turn gives (0.5, 0) here and (0.5, 1) there.
      texture_line(0.5f, 0.5f, (std::sin(a1 + half_pi) + 1) * 0.5f, (std::cos(a1 + half_pi) + 1) * 0.5f,
                   (std::sin(a0 + half_pi) + 1) * 0.5f, (std::cos(a0 + half_pi) + 1) * 0.5f, T);
    }
    if (parts & QV_CYLINDER_BOTTOM) {
      const float centre[3] = {0.0f, -h, 0.0f};
      const float down[3] = {0.0f, -1.0f, 0.0f};
      print_triangle(centre, B0, B1);
      print_points("\t         n ", down, down, down);
      texture_line(0.5f, 0.5f, (std::cos(a0) + 1) * 0.5f, (std::sin(a0) + 1) * 0.5f, (std::cos(a1) + 1) * 0.5f,
                   (std::sin(a1) + 1) * 0.5f, T);
    }
    if (parts & QV_CYLINDER_SIDES) {
      // Side normals point straight out from the axis, so neighbouring segments share them at
      // their common edge and the side shades smoothly.
      float N0[3] = {r * std::cos(a0), 0.0f, r * std::sin(a0)};
      float N1[3] = {r * std::cos(a1), 0.0f, r * std::sin(a1)};
      unit(N0);
      unit(N1);
      float u0 = static_cast<float>(i) / n, u1 = (i + 1.0f) / n;
      // Each side panel is split along the diagonal from T0 to B1. Normals and texture coordinates
      // must follow the vertex order of each triangle.
      print_triangle(T0, T1, B1);
      print_points("\t         n ", N0, N1, N1);
      texture_line(u0, 1.0f, u1, 1.0f, u1, 0.0f, T);
      print_triangle(T0, B1, B0);
      print_points("\t         n ", N0, N1, N0);
      texture_line(u0, 1.0f, u1, 0.0f, u0, 0.0f, T);
    }
  }
  printf("}\n");
}

void DrawCube(QvState* state, QvCube* node) {
  MH3D_Matrix M, T;
  float a = node->width.value / 2, b = node->height.value / 2, c = node->depth.value / 2;
  // A textured cube is written at its real size with its own texture coordinates, and needs no
  // scale in its frame.
  if (begin_primitive(state, M, T)) {
    ++trilist_count;
    std::string name = fileprefix + "_cube_" + std::to_string(trilist_count);
    PrintCube(name.c_str(), a, b, c, T);
    return end_primitive(state, M, "cube", trilist_count, trilist_count);
  }
  if (!default_cube_generated) {
    MH3D_Matrix identity;
    MH3D_identity(identity);
    ++trilist_count;
    std::string name = fileprefix + "_cube_" + std::to_string(trilist_count);
    PrintCube(name.c_str(), 1.0f, 1.0f, 1.0f, identity);
    default_cube_generated = 1;
    default_cube_index = trilist_count;
  }
  // The shared cube reaches from -1 to 1, so half the size is the scale: a width of 4 gives 2.
  scale_into(M, a, b, c);
  end_primitive(state, M, "cube", default_cube_index, default_cube_index);
}

void DrawCone(QvState* state, QvCone* node) {
  // draw_round expects half the height, because the shapes extend by h on both sides of the
  // origin.
  draw_round(state, "cone", PrintCone, default_cones, node->parts.value, node->bottomRadius.value,
             node->height.value / 2);
}

void DrawCylinder(QvState* state, QvCylinder* node) {
  draw_round(state, "cylinder", PrintCylinder, default_cylinders, node->parts.value, node->radius.value,
             node->height.value / 2);
}
