// Clipping triangles against the cutting plane. Each cut point is found
// through the edge it lies on, so neighbouring triangles share it and the
// cost stays linear in the triangles.
#include "YqtBooleanTool.h"

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>

#include <algorithm>
#include <cstdio>

// Drops what lies on the normal's side of a plane, keeps what lies behind it and splits the
// triangles that straddle it. The calls go setOutput, initBoolean, doBoolean, finishBoolean: the
// second empties the buffers, the third clips triangle by triangle and writes the index, the last
// writes the points. Cut points are numbered from numInput upwards, so the index is only valid
// once finishBoolean has appended them behind the input points in the order they were made.
YqtBooleanTool::YqtBooleanTool()
    : endCaps(0),
      outPoints(nullptr),
      outIndex(nullptr),
      inPoints(nullptr),
      inIndex(nullptr),
      numInput(0),
      numAdded(0),
      numCapLoops(0) {}

YqtBooleanTool::~YqtBooleanTool() = default;

void YqtBooleanTool::setOutput(SoMFVec3f* points, SoMFInt32* coordIndex) {
  outPoints = points;
  outIndex = coordIndex;
}

int YqtBooleanTool::initBoolean(const SoMFVec3f* points, const SoMFInt32* coordIndex, int type) {
  if (!isBuildable(type)) {
    fprintf(stderr, "Illegal boolean type passed.\n");
    return 0;
  }
  inPoints = points;
  inIndex = coordIndex;
  numInput = points ? points->getNum() : 0;
  numAdded = 0;
  numCapLoops = 0;
  added.clear();
  edgePoints.clear();
  segments.clear();
  return 1;
}

int32_t YqtBooleanTool::cutPoint(const SbPlane& plane, int32_t in, int32_t out) {
  int32_t lo = std::min(in, out), hi = std::max(in, out);
  // Both directions of an edge give one key: (5, 2) and (2, 5) put 2 in the upper half and 5 in
  // the lower.
  uint64_t key = ((uint64_t)(uint32_t)lo << 32) | (uint32_t)hi;
  auto found = edgePoints.find(key);
  if (found != edgePoints.end()) return found->second;
  // Always from the lower point to the higher, so both triangles of an edge
  // compute the same point.
  const SbVec3f& a = (*inPoints)[lo];
  const SbVec3f& b = (*inPoints)[hi];
  const SbVec3f& n = plane.getNormal();
  float along = n.dot(b - a);
  // The kept end stands in when the edge runs parallel to the plane or rounding puts t outside 0
  // to 1, so no point lands beyond the edge.
  SbVec3f point = (*inPoints)[out];
  if (along != 0.0f) {
    float t = (plane.getDistanceFromOrigin() - n.dot(a)) / along;
    if (t >= 0.0f && t <= 1.0f) point = a + (b - a) * t;
  }
  int32_t index = numInput + numAdded++;
  added.push_back(point);
  edgePoints.emplace(key, index);
  return index;
}

int YqtBooleanTool::triangleWithPlane(const SbPlane& plane, int32_t p0, int32_t p1, int32_t p2,
                                      std::vector<int32_t>& out) {
  int32_t p[3] = {p0, p1, p2};
  bool in[3];
  int numIn = 0;
  for (int i = 0; i < 3; i++) {
    in[i] = plane.isInHalfSpace((*inPoints)[p[i]]) != 0;
    numIn += in[i];
  }
  if (numIn == 3) return 0;
  if (numIn == 0) {
    out.insert(out.end(), {p0, p1, p2, -1});
    return 1;
  }
  // Rotate so that the odd vertex (alone on its side) comes first; the
  // rotation keeps the winding.
  int odd = 0;
  for (int i = 0; i < 3; i++)
    if ((numIn == 1) == in[i]) odd = i;
  // If p[1] is the odd one, a, b, c are p1, p2, p0.
  int32_t a = p[odd], b = p[(odd + 1) % 3], c = p[(odd + 2) % 3];
  int32_t i1, i2;
  if (numIn == 1) {
    i1 = cutPoint(plane, a, b);
    i2 = cutPoint(plane, a, c);
    // Losing the corner a leaves the quad i1, b, c, i2, split along i1-c.
    out.insert(out.end(), {i1, b, c, -1, i1, c, i2, -1});
  } else {
    i1 = cutPoint(plane, b, a);
    i2 = cutPoint(plane, c, a);
    out.insert(out.end(), {a, i1, i2, -1});
  }
  // Recorded only while endCaps is on, so setEndCaps must come before doBoolean.
  if (endCaps) segments.insert(segments.end(), {i1, i2});
  return 2;
}

void YqtBooleanTool::doBoolean(const SbPlane& plane) {
  if (!inPoints || !inIndex || !outIndex) return;
  cutPlane = plane;
  std::vector<int32_t> out;
  out.reserve((size_t)inIndex->getNum());
  const int32_t* ix = inIndex->getValues(0);
  int num = inIndex->getNum();
  for (int i = 0; i + 2 < num; i += 4) {
    int32_t a = ix[i], b = ix[i + 1], c = ix[i + 2];
    // One bad index drops the whole triangle; the fourth entry, the separator, is stepped over
    // unread.
    if (a < 0 || b < 0 || c < 0 || a >= numInput || b >= numInput || c >= numInput) continue;
    triangleWithPlane(plane, a, b, c, out);
  }
  // The input was read to its end first, so both index fields may be the same one.
  outIndex->setNum((int)out.size());
  if (!out.empty()) outIndex->setValues(0, (int)out.size(), out.data());
}

void YqtBooleanTool::finishBoolean() {
  if (!outPoints || !outIndex || !inPoints) return;
  std::vector<SbVec3f> points(inPoints->getValues(0), inPoints->getValues(0) + numInput);
  points.insert(points.end(), added.begin(), added.end());
  outPoints->setNum((int)points.size());
  if (!points.empty()) outPoints->setValues(0, (int)points.size(), points.data());
  if (endCaps) healPolygons();
  outPoints->touch();
  outIndex->touch();
  added.clear();
  edgePoints.clear();
  segments.clear();
}
