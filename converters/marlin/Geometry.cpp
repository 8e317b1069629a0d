// The PNTS and POLS chunks: the object's points, and its polygons sorted into
// the face set or line set of their surface.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
    // LightWave is left-handed, Inventor right-handed: z is mirrored here
    // (never a negative scale in the scene, which would turn the faces'
    // fronts away from the viewer), and a zero stays 0.
    points[i].setValue(x, y, z == 0 ? 0.0f : -z);
  }
  coords->point.finishEditing();
}

namespace {

// A point's place, as Inventor compares places: -0 and 0 are the same, and a
// place with a NaN is like no other. Whether two corners share a coordinate
// is a coin toss, so the comparison takes no branch.
#ifdef __SSE2__
using Place = __m128;
// x, y and z in the first three lanes, from exactly the point's 12 bytes.
Place placeOf(const SbVec3f& point) {
  const float* v = point.getValue();
  double xy;  // x and y as one 8-byte load; a point is only 4-byte aligned
  std::memcpy(&xy, v, sizeof xy);
  return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(xy)), _mm_load_ss(v + 2));
}
bool samePlace(Place a, Place b) { return (_mm_movemask_ps(_mm_cmpeq_ps(a, b)) & 7) == 7; }
#else
using Place = const SbVec3f*;
Place placeOf(const SbVec3f& point) { return &point; }
bool samePlace(Place a, Place b) { return ((*a)[0] == (*b)[0]) & ((*a)[1] == (*b)[1]) & ((*a)[2] == (*b)[2]); }
#endif

// Whether two corners of a quad are at the same place, each corner's place
// taken once.
inline bool quadIsLine(const int32_t* quad, const SbVec3f* points) {
  Place a = placeOf(points[quad[0]]), b = placeOf(points[quad[1]]);
  Place c = placeOf(points[quad[2]]), d = placeOf(points[quad[3]]);
  return samePlace(a, b) | samePlace(a, c) | samePlace(a, d) | samePlace(b, c) | samePlace(b, d) |
         samePlace(c, d);
}

// A polygon that cannot be a face: fewer than three corners, or two corners
// at the same place.
bool isLine(const int32_t* polygon, unsigned corners, const SbVec3f* points) {
  if (corners < 3) return true;
  if (corners == 3) {
    Place a = placeOf(points[polygon[0]]), b = placeOf(points[polygon[1]]), c = placeOf(points[polygon[2]]);
    return samePlace(a, b) | samePlace(a, c) | samePlace(b, c);
  }
  if (corners == 4) return quadIsLine(polygon, points);
  for (unsigned i = 0; i + 1 < corners; i++) {
    Place a = placeOf(points[polygon[i]]);
    bool same = false;
    for (unsigned j = i + 1; j < corners; j++) same |= samePlace(a, placeOf(points[polygon[j]]));
    if (same) return true;
  }
  return false;
}

// Appends to a coordinate index in place: the field's own values grow by
// doubling, so the indices are written once, where they stay.
class IndexAppender {
 public:
  explicit IndexAppender(SoMFInt32& field) : field_(&field) {}

  // Room for `count` more values; add() then counts those written.
  int32_t* room(size_t count) {
    if (capacity_ - used_ < count) grow(count);
    return values_ + used_;
  }
  void add(size_t count) { used_ += count; }

  // Trims the field to the values written; their number.
  int finish() {
    field_->setNum(static_cast<int>(used_));
    field_->finishEditing();
    return static_cast<int>(used_);
  }

 private:
  void grow(size_t count) {
    size_t wanted = used_ + count;
    capacity_ = capacity_ ? capacity_ * 2 : 1024;
    while (capacity_ < wanted) capacity_ *= 2;
    // A field counts in int; a chunk of at most 4 GiB holds fewer entries.
    capacity_ = std::min<size_t>(capacity_, INT_MAX);
    field_->setNum(static_cast<int>(capacity_));
    values_ = field_->startEditing();
    if (!values_) error("Not enough memory for the polygons");
  }

  SoMFInt32* field_;
  int32_t* values_ = nullptr;
  size_t used_ = 0;
  size_t capacity_ = 0;
};

// The polygons' bytes: a corner count, the corners' point indices, the
// surface number and, when that is negative, a count of detail polygons;
// all 16-bit big-endian numbers.
class PolygonReader {
 public:
  PolygonReader(int pointCount, const SbVec3f* points) : pointCount_(pointCount), points_(points) {
    faces_.reserve(nSrfs);
    lines_.reserve(nSrfs);
    for (int s = 0; s < nSrfs; s++) {
      faces_.emplace_back(faces[s]->coordIndex);
      lines_.emplace_back(lines[s]->coordIndex);
    }
  }

  void read(ChunkReader& chunk) {
    const unsigned char* data = chunk.data();
    const size_t size = chunk.size();
    const unsigned slots = unsigned(nSrfs);
    size_t at = 0;
    while (at < size) {
      // The common polygon lies whole inside the chunk with every number in
      // range; any other is read number by number.
      size_t end = at + 4;
      unsigned corners = 0, slot = slots;
      if (end <= size) {
        corners = u16(data + at);
        end += 2 * size_t(corners);
      }
      if (end <= size) {
        int surface = int16_t(u16(data + end - 2));
        slot = unsigned(surface - 1);
        if (surface < 0) {
          slot = unsigned(-surface - 1);
          end += 2;  // the count of detail polygons, which follow as ordinary ones
        }
      }
      if (end <= size && slot < slots && appendWhole(data + at + 2, corners, slot)) {
        at = end;
      } else {
        chunk.moveTo(at);
        readChecked(chunk);
        at = chunk.position();
      }
    }
    for (int s = 0; s < nSrfs; s++) {
      fcnt[s] = faces_[s].finish();
      lcnt[s] = lines_[s].finish();
    }
  }

 private:
  static unsigned u16(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }

  // Decodes the corners' indices at `p` straight into the surface's face
  // set, or its line set; false, with nothing added, when an index is out
  // of range.
  bool appendWhole(const unsigned char* p, unsigned corners, unsigned slot) {
    IndexAppender& faces = faces_[slot];
    int32_t* out = faces.room(corners + 1);
    unsigned largest = 0;
    if (corners == 4) {
      unsigned a = u16(p), b = u16(p + 2), c = u16(p + 4), d = u16(p + 6);
      out[0] = int32_t(a), out[1] = int32_t(b), out[2] = int32_t(c), out[3] = int32_t(d);
      largest = std::max(std::max(a, b), std::max(c, d));
    } else {
      for (unsigned i = 0; i < corners; i++) {
        unsigned index = u16(p + 2 * i);
        largest = std::max(largest, index);
        out[i] = int32_t(index);
      }
    }
    if (corners && largest >= unsigned(pointCount_)) return false;
    out[corners] = -1;
    if (corners == 4 ? quadIsLine(out, points_) : isLine(out, corners, points_)) {
      IndexAppender& lines = lines_[slot];
      std::memcpy(lines.room(corners + 1), out, (corners + 1) * sizeof(int32_t));
      lines.add(corners + 1);
    } else {
      faces.add(corners + 1);
    }
    return true;
  }

  // One polygon read number by number, each checked, so that a bad one is
  // reported as the first fault met in file order.
  void readChecked(ChunkReader& chunk) {
    // Counts and point indices are unsigned: objects may hold up to 65536 points.
    unsigned corners = chunk.u16();
    polygon_.resize(corners + 1);
    for (unsigned i = 0; i < corners; i++) {
      unsigned index = chunk.u16();
      if (index >= static_cast<unsigned>(pointCount_))
        error(format("Polygon point index %u out of range (%d points)", index, pointCount_));
      polygon_[i] = static_cast<int32_t>(index);
    }
    polygon_[corners] = -1;
    int surface = chunk.i16();
    int slot = surface - 1;
    if (surface < 0) {
      slot = -surface - 1;
      chunk.u16();  // count of the detail polygons that follow as ordinary ones
    }
    if (slot < 0 || slot >= nSrfs)
      error(format("Polygon surface number %d out of range (%d surfaces)", surface, nSrfs));
    IndexAppender& target = isLine(polygon_.data(), corners, points_) ? lines_[slot] : faces_[slot];
    std::memcpy(target.room(corners + 1), polygon_.data(), (corners + 1) * sizeof(int32_t));
    target.add(corners + 1);
  }

  int pointCount_;
  const SbVec3f* points_;
  std::vector<IndexAppender> faces_, lines_;
  std::vector<int32_t> polygon_;
};

}  // namespace

void read_pols(ChunkReader& chunk) {
  if (nSrfs == 0) error("No SRFS chunk in this Lightwave file");

  releaseShapes();  // a second POLS chunk replaces the first
  faces.assign(nSrfs, nullptr);
  lines.assign(nSrfs, nullptr);
  fcnt.assign(nSrfs, 0);
  lcnt.assign(nSrfs, 0);
  for (int s = 0; s < nSrfs; s++) {
    faces[s] = new SoIndexedFaceSet;
    faces[s]->ref();
    lines[s] = new SoIndexedLineSet;
    lines[s]->ref();
  }
  PolygonReader polygons(coords ? coords->point.getNum() : 0, coords ? coords->point.getValues(0) : nullptr);
  polygons.read(chunk);
}

}  // namespace marlin
