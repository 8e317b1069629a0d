// The PNTS and POLS chunks: the object's points, and its polygons sorted into
// the face set or line set of their surface.
#include <cstdint>

#include "ChunkReader.h"
#include "MarlinState.h"

namespace marlin {

void read_pnts(ChunkReader& chunk) {
  int count = static_cast<int>(chunk.size() / 12);
  if (!coords) {
    coords = new SoCoordinate3;
    coords->ref();
  }
  coords->point.setNum(count);
  SbVec3f* points = coords->point.startEditing();
  for (int i = 0; i < count; i++) {
    float x = chunk.f32();
    float y = chunk.f32();
    float z = chunk.f32();
    points[i].setValue(x, y, z);
  }
  coords->point.finishEditing();
}

// Two points at exactly the same place, as Inventor compares them.
static bool samePlace(const SbVec3f& a, const SbVec3f& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// A polygon that cannot be a face: fewer than three corners, or two corners
// at exactly the same place.
static bool isLine(const std::vector<int32_t>& polygon, const SbVec3f* points) {
  if (polygon.size() < 3) return true;
  for (size_t i = 0; i < polygon.size(); i++)
    for (size_t j = i + 1; j < polygon.size(); j++)
      if (samePlace(points[polygon[i]], points[polygon[j]])) return true;
  return false;
}

void read_pols(ChunkReader& chunk) {
  if (nSrfs == 0) error("No SRFS chunk in this Lightwave file");

  releaseShapes();  // a second POLS chunk replaces the first
  faces.assign(nSrfs, nullptr);
  lines.assign(nSrfs, nullptr);
  fcnt.assign(nSrfs, 0);
  lcnt.assign(nSrfs, 0);
  std::vector<std::vector<int32_t>> faceIndex(nSrfs), lineIndex(nSrfs);

  int pointCount = coords ? coords->point.getNum() : 0;
  const SbVec3f* points = coords ? coords->point.getValues(0) : nullptr;
  std::vector<int32_t> polygon;
  while (!chunk.atEnd()) {
    // Counts and point indices are unsigned: objects may hold up to 65536 points.
    unsigned corners = chunk.u16();
    polygon.resize(corners);
    for (unsigned i = 0; i < corners; i++) {
      unsigned index = chunk.u16();
      if (index >= static_cast<unsigned>(pointCount))
        error(format("Polygon point index %u out of range (%d points)", index, pointCount));
      polygon[i] = static_cast<int32_t>(index);
    }
    int surface = chunk.i16();
    int slot = surface - 1;
    if (surface < 0) {
      slot = -surface - 1;
      chunk.u16();  // count of the detail polygons that follow as ordinary ones
    }
    if (slot < 0 || slot >= nSrfs)
      error(format("Polygon surface number %d out of range (%d surfaces)", surface, nSrfs));

    std::vector<int32_t>& target = isLine(polygon, points) ? lineIndex[slot] : faceIndex[slot];
    target.insert(target.end(), polygon.begin(), polygon.end());
    target.push_back(-1);
  }

  for (int s = 0; s < nSrfs; s++) {
    faces[s] = new SoIndexedFaceSet;
    faces[s]->ref();
    lines[s] = new SoIndexedLineSet;
    lines[s]->ref();
    fcnt[s] = static_cast<int>(faceIndex[s].size());
    lcnt[s] = static_cast<int>(lineIndex[s].size());
    faces[s]->coordIndex.setValues(0, fcnt[s], faceIndex[s].data());
    lines[s]->coordIndex.setValues(0, lcnt[s], lineIndex[s].data());
  }
}

}  // namespace marlin
