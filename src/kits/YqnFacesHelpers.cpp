// Small helpers on general face lists: purging, degenerate faces, areas,
// normals, point-in-polygon and flushing near-zero values.
#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoMFVec4f.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
#endif

#include "YqnFacesUtil.h"

namespace {

inline float sqrLength(const SbVec3f& v) { return v.dot(v); }

const float kEpsilon = 1e-6f;

// The point a face entry names, or the origin for a number outside the list.
SbVec3f pointAt(const SoMFVec3f& coords, int32_t number) {
  if (number < 0 || number >= coords.getNum()) return SbVec3f(0, 0, 0);
  return coords[number];
}

// Plain float arithmetic for the per-face helpers, which reduction calls
// millions of times: the vector class's operators are not inlined.
struct Point {
  float x, y, z;
};

inline Point cornerAt(const SbVec3f* points, int count, int32_t number) {
  if (number < 0 || number >= count) return {0, 0, 0};
  const float* p = points[number].getValue();
  return {p[0], p[1], p[2]};
}

inline Point minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

inline float lengthOf(const Point& a) { return sqrtf(a.x * a.x + a.y * a.y + a.z * a.z); }

inline bool nearZero(const Point& d) {
  return fabsf(d.x) < kEpsilon && fabsf(d.y) < kEpsilon && fabsf(d.z) < kEpsilon;
}

}  // namespace

void YqnFacesUtil::clean(SoMFVec3f& coords, SoMFInt32& index) {
  purgeCoords(coords, index);
  purgeIx(index);
}

void YqnFacesUtil::purgeCoords(SoMFVec3f& coords, SoMFInt32& index) {
  const int numCoords = coords.getNum(), numIndex = index.getNum();
  std::vector<char> used(numCoords, 0);
  const int32_t* entries = index.getValues(0);
  for (int i = 0; i < numIndex; i++)
    if (entries[i] >= 0 && entries[i] < numCoords) used[entries[i]] = 1;
  std::vector<int32_t> removed;
  for (int i = 0; i < numCoords; i++)
    if (!used[i]) removed.push_back(i);
  if (removed.empty()) return;
  std::vector<SbVec3f> kept;
  kept.reserve(numCoords - removed.size());
  for (int i = 0; i < numCoords; i++)
    if (used[i]) kept.push_back(coords[i]);
  coords.setNum((int)kept.size());
  if (!kept.empty()) coords.setValues(0, (int)kept.size(), kept.data());
  // Each point's new number: its own less the removed points before it
  // (all of them for a number past the list).
  std::vector<int32_t> renumbered(numCoords);
  for (int i = 0, before = 0; i < numCoords; i++) {
    renumbered[i] = i - before;
    before += used[i] ? 0 : 1;
  }
  const int32_t past = (int32_t)removed.size();
  int32_t* edited = index.startEditing();
  for (int i = 0; i < numIndex; i++) {
    if (edited[i] < 0) continue;
    edited[i] = edited[i] < numCoords ? renumbered[edited[i]] : edited[i] - past;
  }
  index.finishEditing();
}

void YqnFacesUtil::setList(SoMFInt32& field, const int32_t* values, int count) {
  SbBool notifying = field.enableNotify(FALSE);
  field.setNum(count);
  field.enableNotify(notifying);
  int32_t* to = field.startEditing();
  if (count > 0) memcpy(to, values, count * sizeof(int32_t));
  field.finishEditing();
}

void YqnFacesUtil::purgeIx(SoMFInt32& index) {
  const int n = index.getNum();
  std::vector<int32_t> out;
  out.reserve(n);
  const int32_t* entries = index.getValues(0);
  for (int i = 0; i < n; i++) {
    if (entries[i] != -1) {
      out.push_back(entries[i]);
      continue;
    }
    out.push_back(-1);
    while (i + 1 < n && entries[i + 1] == -1) i++;
  }
  if ((int)out.size() == n) return;
  setList(index, out.data(), (int)out.size());
}

int YqnFacesUtil::isDegenFace(const SoMFVec3f& coords, const int32_t* face) {
  if (face[0] == -1 || face[1] == -1 || face[2] == -1) return 0;
  SbVec3f p0 = pointAt(coords, face[0]), p1 = pointAt(coords, face[1]),
          p2 = pointAt(coords, face[2]);
  const float limit = 1e-6f;
  if (sqrLength(p1 - p0) <= limit || sqrLength(p2 - p1) <= limit ||
      sqrLength(p0 - p2) <= limit)
    return 1;
  return sqrLength((p1 - p0).cross(p2 - p1)) <= limit ? 1 : 0;
}

void YqnFacesUtil::removeDegen(const SoMFVec3f& coords, SoMFInt32& index, int purge) {
  const int n = index.getNum();
  int32_t* entries = index.startEditing();
  for (int i = 0; i < n;) {
    int end = i;
    while (end < n && entries[end] != -1) end++;
    // Only faces of three or more entries can be judged.
    if (end - i >= 3 && isDegenFace(coords, entries + i))
      for (int k = i; k < end; k++) entries[k] = -1;
    i = end + 1;
  }
  index.finishEditing();
  if (purge) purgeIx(index);
}

float YqnFacesUtil::getFaceArea(const SoMFVec3f& coords, const int32_t* face) {
  return getFaceArea(coords.getValues(0), coords.getNum(), face);
}

void YqnFacesUtil::getFaceNormal(const SoMFVec3f& coords, const int32_t* face, SbVec3f& normal,
                                 SbVec3f* centre) {
  getFaceNormal(coords.getValues(0), coords.getNum(), face, normal, centre);
}

namespace {

// Heron's formula on the side lengths.
inline float areaOf(const Point& p0, const Point& p1, const Point& p2) {
  float a = lengthOf(minus(p0, p1)), b = lengthOf(minus(p1, p2)), c = lengthOf(minus(p2, p0));
  float s = (a + b + c) * 0.5f;
  float product = s * (s - a) * (s - b) * (s - c);
  return product > 0 ? sqrtf(product) : 0.0f;
}

inline void centreOf(const Point& p0, const Point& p1, const Point& p2, SbVec3f& centre) {
  centre.setValue((p0.x + p1.x + p2.x) * 0.33333334f, (p0.y + p1.y + p2.y) * 0.33333334f,
                  (p0.z + p1.z + p2.z) * 0.33333334f);
}

inline void normalOf(const Point& p0, const Point& p1, const Point& p2, SbVec3f& normal) {
  Point u = minus(p1, p0), v = minus(p2, p0);
  if (nearZero(u) || nearZero(minus(p2, p1)) || nearZero(v)) {
    normal.setValue(0, 0, 0);
    return;
  }
  Point n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  float length = lengthOf(n);
  if (nearZero(n) || length == 0) {
    normal.setValue(0, 0, 0);
    return;
  }
  float inverse = 1.0f / length;
  normal.setValue(n.x * inverse, n.y * inverse, n.z * inverse);
}

}  // namespace

float YqnFacesUtil::getFaceArea(const SbVec3f* points, int count, const int32_t* face) {
  return areaOf(cornerAt(points, count, face[0]), cornerAt(points, count, face[1]),
                cornerAt(points, count, face[2]));
}

void YqnFacesUtil::getFaceNormal(const SbVec3f* points, int count, const int32_t* face,
                                 SbVec3f& normal, SbVec3f* centre) {
  Point p0 = cornerAt(points, count, face[0]), p1 = cornerAt(points, count, face[1]),
        p2 = cornerAt(points, count, face[2]);
  if (centre) centreOf(p0, p1, p2, *centre);
  normalOf(p0, p1, p2, normal);
}

#if defined(__SSE2__)
namespace {

// A corner as x, y, z, 0 (the origin for a number outside the list).
inline __m128 cornerVector(const SbVec3f* points, int count, int32_t number) {
  if (number < 0 || number >= count) return _mm_setzero_ps();
  const float* p = points[number].getValue();
  return _mm_setr_ps(p[0], p[1], p[2], 0.0f);
}

}  // namespace
#endif

float YqnFacesUtil::getFaceMeasures(const SbVec3f* points, int count, const int32_t* face,
                                    SbVec3f& normal, SbVec3f& centre) {
#if defined(__SSE2__)
  // The same operations in the same order as the plain helpers above, four
  // lanes at a time: the three side lengths and the normal's length come
  // from one square root, so reduction's many calls cost a third.
  const __m128 p0 = cornerVector(points, count, face[0]), p1 = cornerVector(points, count, face[1]),
               p2 = cornerVector(points, count, face[2]);
  float c[4];
  _mm_storeu_ps(c, _mm_mul_ps(_mm_add_ps(_mm_add_ps(p0, p1), p2), _mm_set1_ps(0.33333334f)));
  centre.setValue(c[0], c[1], c[2]);
  const __m128 u = _mm_sub_ps(p1, p0), v = _mm_sub_ps(p2, p0), w = _mm_sub_ps(p2, p1);
  // n = u x v, lane by lane as normalOf writes it.
  const __m128 uYZX = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 0, 2, 1)),
               uZXY = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 1, 0, 2)),
               vYZX = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1)),
               vZXY = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 0, 2));
  const __m128 n = _mm_sub_ps(_mm_mul_ps(uYZX, vZXY), _mm_mul_ps(uZXY, vYZX));
  // Sides p0 - p1, p1 - p2, p2 - p0 (as long as u, w and v) and n, their
  // squared lengths as x * x + y * y + z * z in lanes.
  __m128 a = _mm_sub_ps(p0, p1), b = _mm_sub_ps(p1, p2), d = _mm_sub_ps(p2, p0), e = n;
  _MM_TRANSPOSE4_PS(a, b, d, e);
  const __m128 lengths =
      _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a, a), _mm_mul_ps(b, b)), _mm_mul_ps(d, d)));
  float length[4];
  _mm_storeu_ps(length, lengths);
  // Whether any of x, y, z of u, w, v and n is not near zero (as nearZero:
  // a coordinate that is not a number is not near zero).
  const __m128 limit = _mm_set1_ps(kEpsilon), magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  auto notSmall = [&](__m128 x) { return _mm_movemask_ps(_mm_cmpnlt_ps(_mm_and_ps(x, magnitude), limit)) & 7; };
  if (!notSmall(u) || !notSmall(w) || !notSmall(v) || !notSmall(n) || length[3] == 0) {
    normal.setValue(0, 0, 0);
  } else {
    float inverse = 1.0f / length[3], out[4];
    _mm_storeu_ps(out, _mm_mul_ps(n, _mm_set1_ps(inverse)));
    normal.setValue(out[0], out[1], out[2]);
  }
  float s = (length[0] + length[1] + length[2]) * 0.5f;
  float product = s * (s - length[0]) * (s - length[1]) * (s - length[2]);
  return product > 0 ? sqrtf(product) : 0.0f;
#else
  Point p0 = cornerAt(points, count, face[0]), p1 = cornerAt(points, count, face[1]),
        p2 = cornerAt(points, count, face[2]);
  centreOf(p0, p1, p2, centre);
  normalOf(p0, p1, p2, normal);
  return areaOf(p0, p1, p2);
#endif
}

int YqnFacesUtil::isPtInConvexPolygon(const SbVec3f& point, int count, const int32_t* polygon,
                                      const SoMFVec3f& coords) {
  if (count < 3) return 0;
  SbVec3f p0 = pointAt(coords, polygon[0]);
  SbVec3f direction = point - p0;
  int crossings = 0;
  for (int k = 1; k <= count - 2; k++) {
    SbVec3f a = pointAt(coords, polygon[k]), b = pointAt(coords, polygon[k + 1]);
    SbVec3f edge = b - a;
    // The point of the line P0 + s * direction closest to the edge's line.
    SbVec3f w = p0 - a;
    float dd = direction.dot(direction), de = direction.dot(edge), ee = edge.dot(edge);
    float denominator = dd * ee - de * de;
    if (fabsf(denominator) < 1e-12f) continue;  // parallel lines
    float s = (de * edge.dot(w) - ee * direction.dot(w)) / denominator;
    SbVec3f r = p0 + direction * s;
    if ((r - a).dot(b - r) > -kEpsilon && (r - point).dot(point - p0) > -kEpsilon) crossings++;
  }
  return crossings & 1;
}

void YqnFacesUtil::cleanZero(SoField* field) {
  if (!field) return;
  float* values = nullptr;
  int count = 0;
  SoType kind = field->getTypeId();
  if (kind == SoMFFloat::getClassTypeId()) {
    count = ((SoMFFloat*)field)->getNum();
    values = (float*)((SoMFFloat*)field)->getValues(0);
  } else if (kind == SoMFVec2f::getClassTypeId()) {
    count = 2 * ((SoMFVec2f*)field)->getNum();
    values = (float*)((SoMFVec2f*)field)->getValues(0);
  } else if (kind == SoMFVec3f::getClassTypeId()) {
    count = 3 * ((SoMFVec3f*)field)->getNum();
    values = (float*)((SoMFVec3f*)field)->getValues(0);
  } else if (kind == SoMFVec4f::getClassTypeId()) {
    count = 4 * ((SoMFVec4f*)field)->getNum();
    values = (float*)((SoMFVec4f*)field)->getValues(0);
  }
  for (int i = 0; i < count; i++)
    if (values[i] > -kEpsilon && values[i] < kEpsilon) values[i] = 0.0f;
}
