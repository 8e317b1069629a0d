// Polygons (with optional interior holes) split into triangles over their
// own coordinate numbers, through the GLU polygon tessellator.
#include <GL/gl.h>
#include <GL/glu.h>
#include <Inventor/SbBox.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>

#include <vector>

#include "YqnFacesUtil.h"
#include "YqnHasher.h"
#include "YqnUtil.h"

#ifndef CALLBACK
#define CALLBACK
#endif

namespace {

inline float sqrLength(const SbVec3f& v) { return v.dot(v); }

// Tessellation state, shared by the callbacks and reset at every call.
struct TessState {
  std::vector<int32_t> triangles;
  int inTriangle = 0;      // vertices of the triangle being filled, 0 to 3
  GLenum primitive = GL_TRIANGLES;
  int stripTriangles = 0;  // triangles so far in the current strip or fan
  const char* error = nullptr;
};

TessState state;
// Three doubles per coordinate number; only grows.
std::vector<GLdouble> slots;

int numberOf(void* slot) { return (int)(((GLdouble*)slot - slots.data()) / 3); }

void CALLBACK beginCB(GLenum type) {
  state.primitive = type;
  state.inTriangle = 0;
  state.stripTriangles = 0;
}

void CALLBACK vertexCB(void* slot) {
  std::vector<int32_t>& out = state.triangles;
  if (state.inTriangle == 3) {
    size_t size = out.size();
    int32_t p0 = out[size - 3], p1 = out[size - 2], p2 = out[size - 1];
    out.push_back(-1);
    state.stripTriangles++;
    if (state.primitive == GL_TRIANGLE_FAN) {
      out.push_back(p0);
      out.push_back(p2);
      state.inTriangle = 2;
    } else if (state.primitive == GL_TRIANGLE_STRIP) {
      // The strip's second, fourth, ... triangle swaps to keep orientation.
      if (state.stripTriangles % 2 == 1) {
        out.push_back(p2);
        out.push_back(p1);
      } else {
        out.push_back(p0);
        out.push_back(p2);
      }
      state.inTriangle = 2;
    } else {
      state.inTriangle = 0;
    }
  }
  out.push_back(numberOf(slot));
  state.inTriangle++;
}

void CALLBACK endCB() {
  state.triangles.push_back(-1);
  state.inTriangle = 0;
}

void CALLBACK errorCB(GLenum code) { state.error = (const char*)gluErrorString(code); }

int cornerCount(const int32_t* polygon) {
  int n = 0;
  while (polygon[n] != -1) n++;
  return n;
}

bool isClosed(const SoMFVec3f& coords, const int32_t* polygon, int n) {
  if (n < 2) return false;
  return sqrLength(coords[polygon[n - 1]] - coords[polygon[0]]) <= 1e-6f;
}

bool validNumbers(const SoMFVec3f& coords, const int32_t* polygon, int n) {
  for (int i = 0; i < n; i++)
    if (polygon[i] < 0 || polygon[i] >= coords.getNum()) return false;
  return true;
}

// The check mode's rule: corners may only return to the latest new
// position or the one before it, and there must be three positions. Each
// corner is numbered by the first corner at exactly its position.
bool passesCheck(const SoMFVec3f& coords, const int32_t* polygon, int n) {
  const SbVec3f* p = coords.getValues(0);
  // Few corners (every hole that reduction fills): compared pairwise.
  const int FEW = 32;
  if (n <= FEW) {
    const SbVec3f* seen[FEW];
    int distinct = 0, highest = -1;
    for (int i = 0; i < n; i++) {
      const SbVec3f& corner = p[polygon[i]];
      int number = 0;
      while (number < distinct && !(*seen[number] == corner)) number++;
      if (number == distinct) seen[distinct++] = &corner;
      if (number > highest)
        highest = number;
      else if (number < highest - 1)
        return false;
    }
    return highest >= 2;
  }
  // Points are told apart exactly; the box of the polygon's own corners only
  // spreads them over the hash, so the check costs the polygon, not the
  // whole coordinate list.
  SbBox3f box;
  for (int i = 0; i < n; i++) box.extendBy(coords[polygon[i]]);
  SbVec3f low = box.getMin(), size = box.getMax() - box.getMin(), inverse;
  for (int axis = 0; axis < 3; axis++) inverse[axis] = size[axis] < 1e-6f ? 0.0f : 1.0f / size[axis];
  SoMFVec3f seen;
  YqnHasher hasher(&seen, n, low, inverse);
  int highest = -1;
  bool ok = true;
  for (int i = 0; i < n && ok; i++) {
    int number = hasher.addVector(coords[polygon[i]]);
    if (number > highest)
      highest = number;
    else if (number < highest - 1)
      ok = false;
  }
  hasher.finish();
  return ok && highest >= 2;
}

void feedContour(GLUtesselator* tess, const SoMFVec3f& coords, const int32_t* polygon, int n) {
  for (int i = 0; i < n; i++) {
    GLdouble* slot = &slots[3 * (size_t)polygon[i]];
    const SbVec3f& p = coords[polygon[i]];
    slot[0] = p[0];
    slot[1] = p[1];
    slot[2] = p[2];
    gluTessVertex(tess, slot, slot);
  }
}

}  // namespace

const char* YqnFacesUtil::triangulate(const SoMFVec3f& coords, const int32_t* polygon,
                                      const int32_t* const* holes, int numHoles,
                                      SoMFInt32& output, int check) {
  static std::vector<int32_t> triangles;
  triangles.clear();
  const char* error = triangulate(coords, polygon, holes, numHoles, triangles, check);
  if (!triangles.empty()) output.setValues(output.getNum(), (int)triangles.size(), triangles.data());
  return error;
}

const char* YqnFacesUtil::triangulate(const SoMFVec3f& coords, const int32_t* polygon,
                                      const int32_t* const* holes, int numHoles,
                                      std::vector<int32_t>& output, int check) {
  if (!polygon) return nullptr;
  int n = cornerCount(polygon);
  if (n < 2 || !validNumbers(coords, polygon, n)) return nullptr;
  bool closed = isClosed(coords, polygon, n);
  if (closed) n--;
  if (check) {
    if (closed && coords[polygon[n]] == coords[polygon[0]]) return nullptr;
    if (!passesCheck(coords, polygon, n)) return nullptr;
    if (n < 3) return nullptr;
    if (n == 3 && (!holes || numHoles <= 0)) {
      output.insert(output.end(), {polygon[0], polygon[1], polygon[2], -1});
      return nullptr;
    }
  }

  // One tessellator serves every call until it reports an error; the next
  // call then starts on a fresh one.
  static GLUtesselator* tess = nullptr;
  if (!tess) {
    tess = gluNewTess();
    if (!tess) return "Internal error: Could not allocate memory for triangulation!";
    typedef void(CALLBACK * TessFunction)();
    gluTessCallback(tess, GLU_BEGIN, (TessFunction)beginCB);
    gluTessCallback(tess, GLU_VERTEX, (TessFunction)vertexCB);
    gluTessCallback(tess, GLU_END, (TessFunction)endCB);
    gluTessCallback(tess, GLU_ERROR, (TessFunction)errorCB);
  }

  if (slots.size() < 3 * (size_t)coords.getNum()) {
    slots.clear();
    slots.shrink_to_fit();
    slots.resize(3 * (size_t)coords.getNum());
  }
  state.triangles.clear();
  state.inTriangle = 0;
  state.primitive = GL_TRIANGLES;
  state.stripTriangles = 0;
  state.error = nullptr;
  int contours = (holes && numHoles > 0 ? numHoles : 0) + 1;
  state.triangles.reserve(4 * (size_t)(n + 1) * contours);

  gluBeginPolygon(tess);
  feedContour(tess, coords, polygon, n);
  for (int h = 0; h < contours - 1; h++) {
    const int32_t* hole = holes[h];
    if (!hole) continue;
    int m = cornerCount(hole);
    if (!validNumbers(coords, hole, m)) continue;
    if (isClosed(coords, hole, m)) m--;
    if (m < 3) continue;
    gluNextContour(tess, GLU_INTERIOR);
    feedContour(tess, coords, hole, m);
  }
  gluEndPolygon(tess);

  if (state.error) {
    gluDeleteTess(tess);
    tess = nullptr;
    return state.error;
  }
  // The last triangle produced comes first.
  const std::vector<int32_t>& made = state.triangles;
  for (size_t end = made.size(); end >= 4; end -= 4)
    output.insert(output.end(), made.begin() + (end - 4), made.begin() + end);
  return nullptr;
}
