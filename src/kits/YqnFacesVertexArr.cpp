#include "YqnFacesVertexArr.h"

#include <Inventor/SbBox.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "YqnFacesChunks.h"
#include "YqnFacesUtil.h"
#include "YqnUtil.h"
#include "YqnVecMath.h"

// ---- one vertex's faces ----------------------------------------------------------

YqnFacesVertex::YqnFacesVertex() : kind(UNCLASSIFIED), split(-1), count(0) {}

void YqnFacesVertex::addTriSlowly(int face, int reuse) {
  if (reuse)
    for (int i = 0; i < count; i++)
      if (getTri(i) == -1) {
        setTri(i, face);
        return;
      }
  setTri(count, face);
}

int YqnFacesVertex::removeTri(int face) {
  for (int i = 0; i < count; i++)
    if (getTri(i) == face) {
      setTri(i, -1);
      return 1;
    }
  return 0;
}

int YqnFacesVertex::purgeTri() {
  int first = 0;
  const int within = count < INSIDE ? count : INSIDE;
  while (first < within && inside[first] != -1) first++;
  if (first == within)
    while (first < count && getTri(first) != -1) first++;
  if (first == count) return 0;
  int kept = first;
  for (int i = first + 1; i < count; i++) {
    int face = getTri(i);
    if (face == -1) continue;
    if (kept < INSIDE) inside[kept] = face;
    else (*overflow)[kept - INSIDE] = face;
    kept++;
  }
  count = kept;
  if (overflow) {
    if (count <= INSIDE) overflow->clear();
    else overflow->resize(count - INSIDE);
  }
  return 1;
}

// ---- the array --------------------------------------------------------------------

namespace {

// The corners after and before vertex v in the face's cyclic order.
inline void otherVerts(const int32_t* index, int face, int v, int& next, int& prev) {
  // Looked up rather than branched to: v sits at any corner. The first
  // corner that is v counts, else the last; two bits a corner, the tables
  // give next and previous for v at neither, the first, the second, both.
  const int32_t* c = index + face;
  const int at = (c[0] == v) | (c[1] == v) << 1;
  next = c[(0x64 >> 2 * at) & 3];
  prev = c[(0x89 >> 2 * at) & 3];
}

// The first k below n (at most 32) with list[k] == value, else -1. The list
// has room for n rounded up to eight, set: it is compared eight at a time,
// so most fans take one step.
inline int firstMatch(const int* list, int n, int value) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(value);
  uint32_t matches = 0;
  for (int k = 0; k < n; k += 8) {
    __m128i low = _mm_loadu_si128((const __m128i*)(list + k)),
            high = _mm_loadu_si128((const __m128i*)(list + k + 4));
    uint32_t eight = (uint32_t)_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(low, wanted))) |
                     (uint32_t)_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(high, wanted))) << 4;
    matches |= eight << k;
  }
  if (n < 32) matches &= (1u << n) - 1;
  return matches ? __builtin_ctz(matches) : -1;
#else
  int j = -1;
  for (int k = n - 1; k >= 0; k--) j = list[k] == value ? k : j;
  return j;
#endif
}

// An edge between two vertices, either way round, as one number ordered as
// the pair (smaller, larger).
inline long long edgeKey(int a, int b) {
  int low = a < b ? a : b, high = a < b ? b : a;
  return (long long)low << 32 | (uint32_t)high;
}

// Fills a hole whose corners form a strictly convex polygon in the plane
// of its (Newell) normal without building a tessellator. The triangles zig-
// zag from both ends of the corner list towards its middle, so no corner
// gathers every new edge as a fan's apex would: after many removals such
// corners would be shared by dozens of faces. False for any other polygon.
bool fanIfConvex(const SoMFVec3f& coords, const std::vector<int32_t>& polygon,
                 std::vector<int32_t>& output) {
  int n = (int)polygon.size() - 1;  // the list ends with -1
  if (n < 3) return false;
  const SbVec3f* p = coords.getValues(0);
  SbVec3f normal(0, 0, 0);
  for (int i = 0; i < n; i++) {
    const SbVec3f &a = p[polygon[i]], &b = p[polygon[i + 1 < n ? i + 1 : 0]];
    normal.setValue(normal[0] + (a[1] - b[1]) * (a[2] + b[2]),
                    normal[1] + (a[2] - b[2]) * (a[0] + b[0]),
                    normal[2] + (a[0] - b[0]) * (a[1] + b[1]));
  }
  if (std::sqrt(dot3(normal, normal)) < 1e-12f) return false;  // the vector's length
  for (int i = 0; i < n; i++) {
    int j = i + 1 < n ? i + 1 : 0, k = j + 1 < n ? j + 1 : 0;
    const SbVec3f &a = p[polygon[i]], &b = p[polygon[j]], &c = p[polygon[k]];
    if (dot3(cross3(minus3(b, a), minus3(c, b)), normal) <= 1e-12f) return false;
  }
  size_t start = output.size();
  output.resize(start + 4 * (n - 2));
  int32_t* out = output.data() + start;
  for (int low = 0, high = n - 1, t = 0; high - low > 1; t++, out += 4) {
    if (t % 2 == 0) {
      out[0] = polygon[low];
      out[1] = polygon[low + 1];
      out[2] = polygon[high];
      low++;
    } else {
      out[0] = polygon[low];
      out[1] = polygon[high - 1];
      out[2] = polygon[high];
      high--;
    }
    out[3] = -1;
  }
  return true;
}

// Fills a hole with triangles appended to output: directly when it is convex,
// else with the tessellator. False when it cannot be filled.
bool fillHole(const SoMFVec3f& coords, const std::vector<int32_t>& polygon,
              std::vector<int32_t>& output) {
  if (fanIfConvex(coords, polygon, output)) return true;
  size_t before = output.size();
  if (YqnFacesUtil::triangulate(coords, polygon.data(), nullptr, 0, output, 1)) {
    output.resize(before);
    return false;
  }
  return true;
}

}  // namespace

YqnFacesVertexArr::YqnFacesVertexArr(SoShapeKit* shapeKit)
    : kit(shapeKit), size(0), faceCount(0), creaseAngle(0.5f) {
  kit->ref();
  points = &getCoords();
  vertices.resize(points->getNum());
  const int32_t* index = getIx().getValues(0);
  const int n = getIx().getNum();
  // Each thread reads the whole list and keeps the faces of its own range
  // of vertices: every fan gets its faces in the list's order.
  YqnFacesChunks::forEachChunk((int)vertices.size(), 25000, [&](int low, int high) {
    for (int p = 0; p < n;) {
      if (index[p] < 0) {
        p++;
        continue;
      }
      int start = p;
      for (; p < n && index[p] >= 0; p++)
        if (index[p] >= low && index[p] < high) vertices[index[p]].addTri(start, 0);
    }
  });
}

YqnFacesVertexArr::~YqnFacesVertexArr() { kit->unref(); }

SoMFVec3f& YqnFacesVertexArr::getCoords() {
  return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
}

SoMFInt32& YqnFacesVertexArr::getIx() {
  return ((SoIndexedShape*)kit->getPart("shape", TRUE))->coordIndex;
}

template <class Visit>
void YqnFacesVertexArr::forEachInOrder(SoMFInt32* selection, int selected, Visit visit) {
  const int n = (int)vertices.size();
  if (!selection || selection->getNum() == 0) {
    const int step = std::max(n / 10, 1);
    for (int offset = 0; offset < step; offset++)
      for (int v = offset; v < n; v += step)
        if (!visit(v)) return;
    return;
  }
  std::vector<char> marked(n, 0);
  for (int i = 0; i < selection->getNum(); i++)
    if ((*selection)[i] >= 0 && (*selection)[i] < n) marked[(*selection)[i]] = 1;
  for (int v = 0; v < n; v++)
    if ((marked[v] != 0) == (selected != 0) && !visit(v)) return;
}

void YqnFacesVertexArr::forgetGeometry(const int32_t* index, int size) {
  keptGeometryIndex = nullptr;
  geometryIndex = index;
  pointList = points->getValues(0);
  pointCount = points->getNum();
  faceShift = 2;
  for (int i = 0, corners = 0; index && i < size; i++) {
    if (index[i] >= 0) {
      corners++;
    } else {
      if (corners > 0 && corners < 3) faceShift = 0;
      corners = 0;
    }
  }
  geometry.resize(index ? (size >> faceShift) + 1 : 0);
  faceSlots = (int)geometry.size();
  for (FaceGeometry& g : geometry) g.area = -1;
}

void YqnFacesVertexArr::measureFace(const int32_t* index, int face, FaceGeometry& g) {
  if (index != geometryIndex) {
    pointList = points->getValues(0);
    pointCount = points->getNum();
  }
  g.area = YqnFacesUtil::getFaceMeasures(pointList, pointCount, index + face, g.normal, g.centre);
}

// The faces around a vertex are linked across their shared edges: the face
// across the edge to a face's previous corner is the first one whose next
// corner that is, found by a scan of a small ring or by binary search in a
// sorted edge list of a large one, never by trying every pair of a large
// ring.
int YqnFacesVertexArr::classifyVertex(int v, const int32_t* index, float angle) {
  YqnFacesVertex& vertex = vertices[v];
  if (v < (int)measured.size()) measured[v].outcome = -1;
  vertex.purgeTri();
  const int n = vertex.getNumTri();
  vertex.kind = YqnFacesVertex::UNCLASSIFIED;
  vertex.split = -1;
  if (n == 0) return 1;
  if (angle < 0) angle = creaseAngle;
  // Fans of up to FEW faces (nearly all) are worked on the stack; larger
  // ones in scratch shared by every call, which allocates only to grow.
  const int FEW = 32;
  // (The next corners have room for eight more: set past the fan at once.)
  int faceAt[FEW], nextAt[FEW + 8], prevAt[FEW], backAt[FEW], forthAt[FEW];
  char markAt[FEW];
  int *face = faceAt, *next = nextAt, *prev = prevAt, *backward = backAt, *forward = forthAt;
  char* marked = markAt;
  // Scratch per thread: the first classification runs on several.
  if (n > FEW) {
    thread_local std::vector<int> large;
    thread_local std::vector<char> largeMarks;
    large.resize(5 * (size_t)n);
    largeMarks.resize(n);
    face = large.data();
    next = face + n;
    prev = next + n;
    backward = prev + n;
    forward = backward + n;
    marked = largeMarks.data();
  }
  vertex.getTris(face);
  // The faces' normals are read once the fan is linked: asked for from
  // memory now, alongside the corners.
  const bool measuresHere = index == geometryIndex;
  for (int i = 0; i < n; i++) {
    if (measuresHere && (unsigned)faceSlot(face[i]) < (unsigned)faceSlots)
      __builtin_prefetch(&geometry[faceSlot(face[i])]);
    otherVerts(index, face[i], v, next[i], prev[i]);
    backward[i] = forward[i] = -1;
    marked[i] = 0;
  }
  // Face i's backward neighbour is the first face whose next corner is i's
  // previous one.
  auto link = [&](int i, int j) {
    if (j >= 0 && j != i) {
      backward[i] = j;
      forward[j] = i;
    }
  };
  if (n <= FEW) {
    // The first match, from a scan of every face: no branch on where it is.
#if defined(__SSE2__)
    _mm_storeu_si128((__m128i*)(next + n), _mm_set1_epi32(-1));
    _mm_storeu_si128((__m128i*)(next + n + 4), _mm_set1_epi32(-1));
#else
    for (int i = n; i < FEW && (i & 7); i++) next[i] = -1;
#endif
    for (int i = 0; i < n; i++) link(i, firstMatch(next, n, prev[i]));
  } else {
    thread_local std::vector<std::pair<int, int>> byNext;
    byNext.resize(n);
    for (int i = 0; i < n; i++) byNext[i] = {next[i], i};
    std::sort(byNext.begin(), byNext.end());
    for (int i = 0; i < n; i++) {
      auto at = std::lower_bound(byNext.begin(), byNext.end(), std::make_pair(prev[i], -1));
      link(i, at != byNext.end() && at->first == prev[i] ? at->second : -1);
    }
  }
  // An edge is a crease when the arc cosine of its faces' normals' dot
  // product exceeds the angle: the dot product is below the angle's cosine.
  if (angle != cosineAngle) {
    cosineAngle = angle;
    cosine = std::cos(std::min(angle, (float)M_PI));
  }
  // Every edge is a crease for a negative angle, none from a half turn on
  // (or for an angle that is not a number): the dot product, held within
  // -1 and 1, is then compared with a limit it always or never passes.
  const float creaseLimit = angle < 0 ? 2.0f : angle < (float)M_PI ? cosine : -2.0f;
  // One walk back round the fan from face 0 both tells a closed fan (it
  // comes back to face 0 after visiting every face) and finds its creases,
  // each face's normal fetched once. Should it not close, what it found is
  // dropped: measuring a face meanwhile only fills its measure early.
  int kind = YqnFacesVertex::COMPLEX, start = 0, creases = 0, cur = 0;
  bool closed = false;
  {
    FaceGeometry scratch;
    const SbVec3f first = faceGeometry(index, face[0], scratch).normal;
    SbVec3f here = first;
    for (int i = 0; i < n; i++) {
      const int following = backward[cur];
      if (following == -1) break;
      if (following == 0) {
        closed = i == n - 1;
      } else if (i == n - 1) {
        break;
      }
      SbVec3f there = following == 0 ? first : faceGeometry(index, face[following], scratch).normal;
      float dot = std::max(-1.0f, std::min(1.0f, dot3(here, there)));
      if (dot < creaseLimit) {
        if (creases == 0) start = following;
        else marked[following] = 1;
        creases++;
      }
      if (following == 0) break;
      cur = following;
      here = there;
    }
  }
  if (closed) {
    kind = creases < 2 ? YqnFacesVertex::SMOOTH : creases == 2 ? YqnFacesVertex::CREASE
                                                               : YqnFacesVertex::CORNER;
    if (creases == 0) start = 0;
  } else {
    start = 0;
    if (creases > 1) memset(marked, 0, n);
  }
  if (!closed && backward[cur] == -1) {
    // The walk back stopped at one end of a fan; walk forward to the other.
    int count = 1;
    while (forward[cur] != -1 && count <= n) cur = forward[cur], count++;
    if (count == n) {
      kind = YqnFacesVertex::BOUNDARY;
      start = cur;
    }
  }
  vertex.kind = kind;
  if (kind != YqnFacesVertex::COMPLEX) {
    // The fan in order, into the free space after the faces.
    int* ordered = next;
    for (int i = 0, at = start; i < n; i++) {
      ordered[i] = face[at];
      if (marked[at]) vertex.split = i;
      at = backward[at] == -1 ? 0 : backward[at];
    }
    vertex.putTris(ordered);
  }
  return 1;
}

int YqnFacesVertexArr::classify(float angle, SoMFInt32* selection, int selected) {
  if (angle < 0) {
    SoShapeHints* hints = (SoShapeHints*)kit->getPart("shapeHints", FALSE);
    creaseAngle = hints ? hints->creaseAngle.getValue() : 0.5f;
  } else {
    creaseAngle = angle;
  }
  measured.clear();
  const int32_t* index = getIx().getValues(0);
  forgetGeometry(index, getIx().getNum());
  // Each vertex's kind depends on its own faces alone: the vertices go in
  // the order of their numbers, which is the order of memory.
  std::vector<char> chosen(vertices.size(), 0);
  forEachInOrder(selection, selected, [&](int v) {
    chosen[v] = 1;
    return true;
  });
  // Vertices only read the list, the points and the face measures, so
  // chunks of them go on a few threads once every face is measured (each
  // face by one thread) and the crease angle's cosine is known.
  if (creaseAngle != cosineAngle) {
    cosineAngle = creaseAngle;
    cosine = std::cos(std::min(creaseAngle, (float)M_PI));
  }
  const int entries = getIx().getNum();
  YqnFacesChunks::forEachChunk(entries, 100000, [&](int begin, int end) {
    for (int p = begin; p < end && p + 2 < entries; p++)
      if (index[p] >= 0 && (p == 0 || index[p - 1] < 0) && faceSlot(p) < (int)geometry.size())
        measureFace(index, p, geometry[faceSlot(p)]);
  });
  // One thread where a call could write: a crease angle that is not a
  // number rewrites the cache, and a last face of fewer than three corners
  // without an end mark is measured when first asked.
  int tail = entries;
  while (tail > 0 && index[tail - 1] >= 0) tail--;
  bool alone = std::isnan(creaseAngle) || (entries - tail > 0 && entries - tail < 3);
  const int least = alone ? (int)vertices.size() + 1 : 25000;
  YqnFacesChunks::forEachChunk((int)vertices.size(), least, [&](int begin, int end) {
    for (int v = begin; v < end; v++)
      if (chosen[v]) classifyVertex(v, index, creaseAngle);
  });
  classifiedList.assign(index, index + getIx().getNum());
  classifiedPoints.assign(points->getValues(0), points->getValues(0) + points->getNum());
  geometryIndex = nullptr;
  faceCount = YqnFacesUtil::getNumFaces(getIx());
  SbBox3f box;
  YqnUtil::computeBBoxCoords(getCoords(), box);
  float dx, dy, dz;
  box.getSize(dx, dy, dz);
  size = std::sqrt(dx * dx + dy * dy + dz * dz);
  return 1;
}

int YqnFacesVertexArr::canReduceVertex(int v, float tolerance, int preserveCreases,
                                       const int32_t* index) {
  float measure = 0;
  int outcome = removalMeasure(v, preserveCreases, index, measure);
  return outcome != 0 && measure - tolerance <= 1e-6f ? outcome : 0;
}

int YqnFacesVertexArr::removalMeasure(int v, int preserveCreases, const int32_t* index,
                                      float& measure) {
  YqnFacesVertex& vertex = vertices[v];
  int kind = vertex.kind, n = vertex.getNumTri();
  if (kind == YqnFacesVertex::UNCLASSIFIED || kind == YqnFacesVertex::COMPLEX || n == 0) return 0;
  if (kind == YqnFacesVertex::CORNER && preserveCreases) return 0;
  const SoMFVec3f& coords = *points;
  const SbVec3f& point = coords[v];
  bool edgeTest = kind == YqnFacesVertex::BOUNDARY ||
                  (kind == YqnFacesVertex::CREASE && preserveCreases);
  if (!edgeTest) {
    // The distance of the point from the plane through the area-weighted
    // mean of its faces' centres along their area-weighted mean normal.
    float areaSum = 0;
    SbVec3f normals(0, 0, 0), centres(0, 0, 0);
    FaceGeometry scratch;
#if defined(__SSE2__)
    // The sums x, y, z in lanes, each added as addScaled adds it.
    __m128 normalSum = _mm_setzero_ps(), centreSum = _mm_setzero_ps();
    for (int i = 0; i < n; i++) {
      const FaceGeometry& g = faceGeometry(index, vertex.getTri(i), scratch);
      areaSum += g.area;
      const __m128 weight = _mm_set1_ps(g.area);
      const __m128 normal = _mm_loadu_ps(g.normal.getValue());  // x, y, z, area
      const float* c = g.centre.getValue();
      const __m128 centre = _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), (const __m64*)c), _mm_load_ss(c + 2));
      normalSum = _mm_add_ps(normalSum, _mm_mul_ps(normal, weight));
      centreSum = _mm_add_ps(centreSum, _mm_mul_ps(centre, weight));
    }
    float sum[4];
    _mm_storeu_ps(sum, normalSum);
    normals.setValue(sum[0], sum[1], sum[2]);
    _mm_storeu_ps(sum, centreSum);
    centres.setValue(sum[0], sum[1], sum[2]);
#else
    for (int i = 0; i < n; i++) {
      const FaceGeometry& g = faceGeometry(index, vertex.getTri(i), scratch);
      areaSum += g.area;
      addScaled(normals, g.normal, g.area);
      addScaled(centres, g.centre, g.area);
    }
#endif
    float inverse = areaSum > -1e-6f && areaSum < 1e-6f ? 0.0f : 1.0f / areaSum;
    SbVec3f centre(centres[0] * inverse, centres[1] * inverse, centres[2] * inverse);
    // As the vector class normalizes: by the inverse of the length.
    float length = std::sqrt(dot3(normals, normals));
    if (length == 0) {
      normals.setValue(0, 0, 0);
    } else {
      float scale = 1.0f / length;
      normals.setValue(normals[0] * scale, normals[1] * scale, normals[2] * scale);
    }
    measure = std::fabs(dot3(normals, minus3(point, centre)));
    return 2;
  }
  int next0, prev0;
  otherVerts(index, vertex.getTri(0), v, next0, prev0);
  int k = kind == YqnFacesVertex::CREASE ? vertex.split : n;
  if (k < 1 || k > n) return 0;
  int nextK, prevK;
  otherVerts(index, vertex.getTri(k - 1), v, nextK, prevK);
  SbLine line(coords[next0], coords[prevK]);
  SbVec3f d = line.getClosestPoint(point) - point;
  measure = d.length();
  if (kind == YqnFacesVertex::BOUNDARY) {
    for (int i = 0; i + 1 < n; i++) {
      int next, prev;
      otherVerts(index, vertex.getTri(i), v, next, prev);
      SbVec3f e = line.getClosestPoint(coords[prev]) - coords[prev];
      if (d.dot(e) > 0 && e.length() < d.length()) return 0;
    }
    return 1;
  }
  return 2;
}

// An edge between two hole corners that some other face already has would
// make a fold (three faces on one edge): such a vertex stays.
bool YqnFacesVertexArr::edgeExists(int a, int b, const int32_t* index) {
  const YqnFacesVertex& vertex = vertices[a];
  for (int i = 0; i < vertex.getNumTri(); i++) {
    int face = vertex.getTri(i);
    if (face < 0 || index[face] < 0) continue;
    for (int c = 0; c < 3; c++)
      if (index[face + c] == b) return true;
  }
  return false;
}

bool YqnFacesVertexArr::keepOrResetMeasures(const SoMFInt32& index, int preserveCreases) {
  bool sameList = measured.size() == vertices.size() && preserveCreases == measuredPreserving &&
                  &index == measuredList;
  if (!sameList) {
    measured.assign(vertices.size(), Measure());
    measuredPreserving = preserveCreases;
    measuredList = &index;
  }
  return sameList;
}

void YqnFacesVertexArr::reuseOrForgetGeometry(const int32_t* index, int entries, bool sameList) {
  // The faces measured by the last pass over this list are still good.
  // So are those classify measured, on a list of the same faces.
  bool asClassified = !classifiedList.empty() && (int)classifiedList.size() == entries &&
                      memcmp(index, classifiedList.data(), entries * sizeof(int32_t)) == 0 &&
                      (int)classifiedPoints.size() == points->getNum() &&
                      memcmp(classifiedPoints.data(), points->getValues(0),
                             classifiedPoints.size() * sizeof(SbVec3f)) == 0;
  classifiedList.clear();
  classifiedPoints.clear();
  if ((sameList && index == keptGeometryIndex && entries == keptGeometrySize) || asClassified) {
    keptGeometryIndex = nullptr;
    geometryIndex = index;
    pointList = points->getValues(0);
    pointCount = points->getNum();
  } else {
    forgetGeometry(index, entries);
  }
  // Marks the removed vertex's faces while its neighbours drop them.
  if (dropped.size() != geometry.size()) dropped.assign(geometry.size(), 0);
}

bool YqnFacesVertexArr::worthTrying(int v, const int32_t* index, float tolerance,
                                    int preserveCreases, int force) {
  Measure& m = measured[v];
  if (m.stale) {
    m.stale = 0;
    classifyVertex(v, index, creaseAngle);
  }
  if (vertices[v].getNumTri() == 0) return false;
  if (!force) {
    if (m.outcome < 0) {
      float measure = 0;
      m.outcome = (signed char)removalMeasure(v, preserveCreases, index, measure);
      m.value = measure;
    }
    if (m.outcome == 0 || !(m.value - tolerance <= 1e-6f)) return false;
  }
  const int kind = vertices[v].kind;
  return kind != YqnFacesVertex::COMPLEX && kind != YqnFacesVertex::UNCLASSIFIED;
}

void YqnFacesVertexArr::gatherRing(int v, const int32_t* index) {
  // The ring of neighbours a0 ... a(n-1), closed by the last face's
  // previous corner for an open fan; rim holds the fan's outer edges.
  // Lists sized once and written by hand: this runs for every removal.
  const YqnFacesVertex& fan = vertices[v];
  const int n = fan.getNumTri();
  ring.resize(n + 1);
  rim.resize(n);
  across.resize(n);
  int corners = n;
  int* r = ring.data();
  long long* edges = rim.data();
  for (int i = 0; i < n; i++) {
    int next, prev;
    otherVerts(index, fan.getTri(i), v, next, prev);
    // The fold test and the removal read the neighbours' fans: fetched
    // from memory while the hole is filled.
    __builtin_prefetch(&vertices[next]);
    r[i] = next;
    across[i] = prev;
    edges[i] = edgeKey(next, prev);
    if (i == n - 1 && fan.kind == YqnFacesVertex::BOUNDARY && prev != r[0]) r[corners++] = prev;
  }
  ring.resize(corners);
  if (n > 16) std::sort(rim.begin(), rim.end());
}

bool YqnFacesVertexArr::fillRingHole(const YqnFacesVertex& vertex, int preserveCreases) {
  // A crease kept sharp splits the hole in two along it.
  const int n = vertex.getNumTri(), corners = (int)ring.size();
  bool split = preserveCreases && vertex.kind == YqnFacesVertex::CREASE && vertex.split > 0 &&
               vertex.split < n;
  if (split) {
    int s = vertex.split;
    polygon.assign(ring.begin(), ring.begin() + s + 1);
    second.resize(corners - s + 2);
    second[0] = ring[0];
    std::copy(ring.begin() + s, ring.end(), second.begin() + 1);
    second.back() = -1;
  } else {
    polygon.assign(ring.begin(), ring.end());
  }
  polygon.push_back(-1);
  triangles.clear();
  if (!fillHole(*points, polygon, triangles) || (split && !fillHole(*points, second, triangles)))
    return false;
  // The new faces take the old ones' places: there must be fewer of them.
  int made = (int)triangles.size() / 4;
  return n - made > 0 && made <= n;
}

int YqnFacesVertexArr::foldsAmongCorners(const int32_t* index) {
  // Edges as pairs of places on the ring, a bit mask of the other ends for
  // each place: a table lookup where the rim would be searched. Needs a
  // small ring of distinct corners holding every corner of the triangles.
  // Each corner's place is looked up by its number (placeOf), set for the
  // ring's corners during the call and emptied before it returns.
  const int corners = (int)ring.size(), n = (int)rim.size(), made = (int)triangles.size() / 4;
  if (corners > 32) return -1;
  const int numbers = (int)vertices.size();
  if ((int)placeOf.size() != numbers) placeOf.assign(numbers, -1);
  signed char* places = placeOf.data();
  auto placeAt = [&](int corner) { return corner >= 0 && corner < numbers ? places[corner] : -1; };
  auto forget = [&](int upTo) {
    for (int i = 0; i < upTo; i++) places[ring[i]] = -1;
  };
  for (int i = 0; i < corners; i++) {
    const int corner = ring[i];
    if (corner < 0 || corner >= numbers || places[corner] >= 0) {
      forget(i);
      return -1;
    }
    places[corner] = (signed char)i;
  }
  uint32_t onRim[32], tested[32];
  for (int i = 0; i < corners; i++) onRim[i] = tested[i] = 0;
  for (int i = 0; i < n; i++) {
    // Face i runs from ring[i] to across[i]; an end off the ring is on no
    // new triangle.
    int q = placeAt(across[i]);
    if (q < 0) continue;
    onRim[i] |= 1u << q;
    onRim[q] |= 1u << i;
  }
  int folds = 0;
  for (int t = 0; t < made && folds == 0; t++) {
    const int32_t* corner = &triangles[4 * t];
    int at[3];
    for (int c = 0; c < 3 && folds == 0; c++)
      if ((at[c] = placeAt(corner[c])) < 0) folds = -1;
    for (int c = 0; c < 3 && folds == 0; c++) {
      int d = c == 2 ? 0 : c + 1, p = at[c], q = at[d];
      if ((onRim[p] | tested[p]) >> q & 1) continue;
      tested[p] |= 1u << q;
      tested[q] |= 1u << p;
      if (edgeExists(corner[c], corner[d], index)) folds = 1;
    }
  }
  forget(corners);
  return folds;
}

bool YqnFacesVertexArr::foldsSurface(const int32_t* index) {
  // An edge of the new triangles that is not on the hole's rim must not
  // exist already: that would fold the surface (three faces on an edge).
  // Every face is in the fan of each of its corners, so an edge is
  // looked for once, whichever triangles share it.
  int among = foldsAmongCorners(index);
  if (among >= 0) return among == 1;
  const int made = (int)triangles.size() / 4;
  const bool fewEdges = rim.size() <= 16;
  checked.clear();
  for (int t = 0; t < made; t++)
    for (int c = 0; c < 3; c++) {
      int a = triangles[4 * t + c], b = triangles[4 * t + (c == 2 ? 0 : c + 1)];
      long long edge = edgeKey(a, b);
      // Small lists are scanned whole: no branch on where an edge is.
      bool onRim = false;
      if (fewEdges)
        for (long long e : rim) onRim |= e == edge;
      else
        onRim = std::binary_search(rim.begin(), rim.end(), edge);
      bool seen = false;
      for (long long e : checked) seen |= e == edge;
      if (onRim || seen) continue;
      checked.push_back(edge);
      if (edgeExists(a, b, index)) return true;
    }
  return false;
}

void YqnFacesVertexArr::replaceFan(int v, int32_t* index) {
  YqnFacesVertex& vertex = vertices[v];
  const int n = vertex.getNumTri(), made = (int)triangles.size() / 4;
  faces.clear();
  for (int i = 0; i < n; i++) faces.push_back(vertex.getTri(i));
  for (int face : faces) dropped[faceSlot(face)] = 1;
  for (int neighbour : ring)
    vertices[neighbour].keepTris([&](int face) { return face >= 0 && !dropped[faceSlot(face)]; });
  for (int face : faces) dropped[faceSlot(face)] = 0;
  // The new triangles take the first of the old faces' places, the rest
  // are emptied. Their corners are all on the ring, whose fans hold no
  // empty slot now: each new face goes at the end of its corners' fans.
  for (int i = 0; i < n; i++) {
    int face = faces[i];
    forgetFace(face);
    if (i < made) {
      for (int c = 0; c < 3; c++) {
        index[face + c] = triangles[4 * i + c];
        vertices[index[face + c]].setTri(vertices[index[face + c]].getNumTri(), face);
      }
    } else {
      index[face] = index[face + 1] = index[face + 2] = -1;
    }
  }
  vertex.clearTris();
  vertex.kind = YqnFacesVertex::UNCLASSIFIED;
}

void YqnFacesVertexArr::reclassifyStale(const int32_t* index, int preserveCreases) {
  // Each is measured too while its faces are at hand: the next pass, which
  // would measure it alike before anything changed it, then passes over
  // most of them without a call.
  for (int v = 0; v < (int)measured.size(); v++)
    if (measured[v].stale) {
      Measure& m = measured[v];
      m.stale = 0;
      classifyVertex(v, index, creaseAngle);
      float measure = 0;
      m.outcome = (signed char)removalMeasure(v, preserveCreases, index, measure);
      m.value = measure;
    }
}

int YqnFacesVertexArr::reduce(float threshold, int preserveCreases, SoMFInt32* selection,
                              int selected, SoMFInt32* indexList, YqnReduceProgressCB* progress,
                              int force) {
  float tolerance = threshold * (size * 0.01f);
  SoMFInt32& index = indexList ? *indexList : getIx();
  bool sameList = keepOrResetMeasures(index, preserveCreases);
  int32_t* ix = index.startEditing();
  reuseOrForgetGeometry(ix, index.getNum(), sameList);
  // A removal changes its neighbours' fans; each is classified again when
  // the pass reaches it (or at the end), not after every change around it.
  // A vertex that went keeps no faces, so it is never measured again.
  forEachInOrder(selection, selected, [&](int v) {
    if (staysAsMeasured(measured[v], tolerance, force) ||
        !worthTrying(v, ix, tolerance, preserveCreases, force))
      return true;
    gatherRing(v, ix);
    if (!fillRingHole(vertices[v], preserveCreases) || foldsSurface(ix)) {
      // Its hole cannot be filled: it stays until its faces change
      // (classifying it again forgets this), as a later pass would fail alike.
      if (!force) measured[v].outcome = 0;
      return true;
    }
    int removed = vertices[v].getNumTri() - (int)triangles.size() / 4;
    faceCount -= removed;
    if (faceCount < 1) return false;
    replaceFan(v, ix);
    if (!force) measured[v].outcome = 0;
    for (int neighbour : ring) measured[neighbour].stale = 1;
    return !progress || progress(this, faceCount);
  });
  reclassifyStale(ix, preserveCreases);
  index.finishEditing();
  keptGeometryIndex = ix;
  keptGeometrySize = index.getNum();
  geometryIndex = nullptr;
  return faceCount;
}
