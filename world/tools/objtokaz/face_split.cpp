#include "face_split.h"

#include <GL/glu.h>

#include <cmath>

namespace {

// The face's normal by Newell's method.
vec3 newell_normal(const std::vector<corner>& c) {
  vec3 n{0, 0, 0};
  for (size_t i = 0; i < c.size(); ++i) {
    const vec3& a = c[i].p;
    const vec3& b = c[(i + 1) % c.size()].p;
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

// Every turn of the outline bends the same way around the normal.
bool is_convex(const std::vector<corner>& c, const vec3& normal) {
  const size_t n = c.size();
  for (size_t i = 0; i < n; ++i) {
    const vec3& a = c[i].p;
    const vec3& b = c[(i + 1) % n].p;
    const vec3& d = c[(i + 2) % n].p;
    vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{d.x - b.x, d.y - b.y, d.z - b.z};
    double turn = normal.x * (u.y * v.z - u.z * v.y) + normal.y * (u.z * v.x - u.x * v.z) +
                  normal.z * (u.x * v.y - u.y * v.x);
    if (turn < 0) return false;
  }
  return true;
}

struct Tessellation {
  std::vector<corner>* corners;
  std::vector<int>* triangles;
  std::vector<int> pending;
  bool failed = false;
};

void on_begin(GLenum, void*) {}

void on_edge_flag(GLboolean, void*) {}  // asks for separate triangles only

void on_vertex(void* vertex, void* data) {
  Tessellation* t = static_cast<Tessellation*>(data);
  t->pending.push_back(static_cast<int>(reinterpret_cast<intptr_t>(vertex)));
  if (t->pending.size() == 3) {
    t->triangles->insert(t->triangles->end(), t->pending.begin(), t->pending.end());
    t->pending.clear();
  }
}

void on_combine(GLdouble coords[3], void* sources[4], GLfloat weights[4], void** out, void* data) {
  Tessellation* t = static_cast<Tessellation*>(data);
  corner made{{coords[0], coords[1], coords[2]}, {0, 0, 0}, {0, 0, 0}, MADE_CORNER, MADE_CORNER, MADE_CORNER};
  for (int k = 0; k < 4; ++k) {
    if (sources[k] == nullptr) continue;
    const corner& s = (*t->corners)[static_cast<size_t>(reinterpret_cast<intptr_t>(sources[k]))];
    made.n.x += weights[k] * s.n.x, made.n.y += weights[k] * s.n.y, made.n.z += weights[k] * s.n.z;
    made.t.x += weights[k] * s.t.x, made.t.y += weights[k] * s.t.y, made.t.z += weights[k] * s.t.z;
  }
  normalize_vec(&made.n);
  t->corners->push_back(made);
  *out = reinterpret_cast<void*>(static_cast<intptr_t>(t->corners->size() - 1));
}

void on_error(GLenum, void* data) { static_cast<Tessellation*>(data)->failed = true; }

typedef void (*Callback)();

}  // namespace

void split_face(std::vector<corner>& corners, std::vector<int>& triangles) {
  const int n = static_cast<int>(corners.size());
  if (n == 3) {
    triangles.insert(triangles.end(), {0, 1, 2});
    return;
  }
  vec3 normal = newell_normal(corners);
  if (is_convex(corners, normal)) {
    for (int i = 0; i + 2 < n; ++i) triangles.insert(triangles.end(), {0, i + 1, i + 2});
    return;
  }

  static GLUtesselator* tess = nullptr;
  if (tess == nullptr) {
    tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(on_begin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(on_edge_flag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(on_vertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(on_combine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(on_error));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  }
  Tessellation t;
  t.corners = &corners;
  std::vector<int> made;
  t.triangles = &made;
  // The coordinates must stay put while the tessellator runs.
  std::vector<GLdouble> coords(static_cast<size_t>(n) * 3);
  gluTessNormal(tess, normal.x, normal.y, normal.z);
  gluTessBeginPolygon(tess, &t);
  gluTessBeginContour(tess);
  for (int i = 0; i < n; ++i) {
    GLdouble* c = &coords[static_cast<size_t>(i) * 3];
    c[0] = corners[static_cast<size_t>(i)].p.x;
    c[1] = corners[static_cast<size_t>(i)].p.y;
    c[2] = corners[static_cast<size_t>(i)].p.z;
    gluTessVertex(tess, c, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
  }
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  if (t.failed || made.empty()) {
    // A face the tessellator cannot take (all corners on a line, say) is fanned.
    for (int i = 0; i + 2 < n; ++i) triangles.insert(triangles.end(), {0, i + 1, i + 2});
    return;
  }
  triangles.insert(triangles.end(), made.begin(), made.end());
}
