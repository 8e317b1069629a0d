// Polygon reduction by vertex decimation. For every coordinate of a Faces
// object (unpacked: one triangle of four index entries per face) the array
// keeps the faces that use it, classifies the vertex by the surface around
// it, and removes vertices whose removal changes the surface by no more
// than a tolerance, filling each hole with new triangles over the vertex's
// neighbours. Removed faces stay as empty faces until the caller cleans.
#pragma once

#include <Inventor/SbLinear.h>

#include <memory>
#include <utility>
#include <vector>

class SoMFInt32;
class SoMFVec3f;
class SoShapeKit;

// One cache line a vertex: the pass visits vertices all over the object.
class alignas(64) YqnFacesVertex {
 public:
  enum Kind { UNCLASSIFIED = 0, SMOOTH = 1, COMPLEX = 2, BOUNDARY = 3, CREASE = 4, CORNER = 5 };

  YqnFacesVertex();
  // Called in the innermost loops of reduction: kept inline.
  int setTri(int slot, int face) {
    int before = count;
    if (slot < INSIDE) {
      inside[slot] = face;
    } else {
      if (!overflow) overflow.reset(new std::vector<int>);
      if (slot - INSIDE < (int)overflow->size()) (*overflow)[slot - INSIDE] = face;
      else overflow->push_back(face);
    }
    if (slot == count) count++;
    return before;
  }
  int getTri(int slot) const { return slot < INSIDE ? inside[slot] : (*overflow)[slot - INSIDE]; }
  // All faces copied out, or overwritten in place (as many as it has).
  void getTris(int* out) const {
    for (int i = 0; i < count && i < INSIDE; i++) out[i] = inside[i];
    for (int i = INSIDE; i < count; i++) out[i] = (*overflow)[i - INSIDE];
  }
  void putTris(const int* in) {
    for (int i = 0; i < count && i < INSIDE; i++) inside[i] = in[i];
    for (int i = INSIDE; i < count; i++) (*overflow)[i - INSIDE] = in[i];
  }
  void addTri(int face, int reuse) {
    if (!reuse && count < INSIDE) inside[count++] = face;
    else addTriSlowly(face, reuse);
  }
  // Keeps, in order, the faces for which keep(face) holds.
  template <class Keep>
  void keepTris(Keep keep) {
    // Every face is written at the next free slot, which advances past the
    // kept ones only: no branch on which faces go.
    int kept = 0;
    if (count <= INSIDE) {
      // Nearly every fan: no overflow to look at.
      for (int i = 0; i < count; i++) {
        int face = inside[i];
        inside[kept] = face;
        kept += keep(face) ? 1 : 0;
      }
      count = kept;
      if (overflow) overflow->clear();
      return;
    }
    for (int i = 0; i < count; i++) {
      int face = i < INSIDE ? inside[i] : (*overflow)[i - INSIDE];
      if (kept < INSIDE) inside[kept] = face;
      else (*overflow)[kept - INSIDE] = face;
      kept += keep(face) ? 1 : 0;
    }
    count = kept;
    if (overflow) {
      if (count <= INSIDE) overflow->clear();
      else overflow->resize(count - INSIDE);
    }
  }
  int removeTri(int face);
  int purgeTri();
  // Keeps no faces.
  void clearTris() {
    count = 0;
    overflow.reset();
  }
  int getNumTri() const { return count; }

  short kind;
  int split;  // for a crease: the slot where its second side begins

 private:
  enum { INSIDE = 11 };
  void addTriSlowly(int face, int reuse);
  int count;
  int inside[INSIDE];
  std::unique_ptr<std::vector<int>> overflow;  // the faces from slot INSIDE on
};

class YqnFacesVertexArr;
// Asked after every removal with the face count; 0 stops the reduction.
typedef int YqnReduceProgressCB(YqnFacesVertexArr* array, int faceCount);

class YqnFacesVertexArr {
 public:
  explicit YqnFacesVertexArr(SoShapeKit* kit);
  virtual ~YqnFacesVertexArr();

  SoMFVec3f& getCoords();
  SoMFInt32& getIx();
  YqnFacesVertex& getVertex(int v) { return vertices[v]; }
  int getNumVertices() const { return (int)vertices.size(); }
  int getFaceCount() const { return faceCount; }

  int classifyVertex(int v, const int32_t* index, float angle);
  // A negative angle takes the crease angle of the object's shape hints.
  int classify(float angle, SoMFInt32* selection, int selected);
  // 0 when the vertex must stay; 1 for a boundary vertex, 2 otherwise.
  int canReduceVertex(int v, float tolerance, int preserveCreases, const int32_t* index);
  // Removes vertices; the threshold is a percentage of the object's size.
  // `index` is the kit's own list when null, else a copy the caller keeps
  // or drops. Returns the face count.
  int reduce(float threshold, int preserveCreases, SoMFInt32* selection, int selected,
             SoMFInt32* index, YqnReduceProgressCB* progress, int force);

 private:
  // Calls visit(v) for the vertices in the fixed order of the passes (a
  // stride through all of them, or the selected or unselected ones in
  // ascending order) until it returns false.
  template <class Visit>
  void forEachInOrder(SoMFInt32* selection, int selected, Visit visit);
  // How far removing the vertex would move the surface (measure) and what
  // canReduceVertex answers when that is within the tolerance: 0 when the
  // vertex stays whatever the tolerance.
  int removalMeasure(int v, int preserveCreases, const int32_t* index, float& measure);

  // Measures kept between passes over one face list: a vertex whose faces
  // did not change is not measured again at a larger threshold. Classifying
  // a vertex forgets its measure; between passes neither the coordinates nor
  // the list may change but through reduce.
  // A pass decides from this alone whether a vertex needs a look.
  struct Measure {
    float value = 0;
    signed char outcome = -1;  // -1: not measured yet
    char stale = 0;            // its faces changed since it was classified
  };
  std::vector<Measure> measured;
  int measuredPreserving = -1;
  const SoMFInt32* measuredList = nullptr;
  bool edgeExists(int a, int b, const int32_t* index);

  // The steps of a reduce pass. Measures stay from the last pass over the
  // same list with the same crease rule (true), else start afresh.
  bool keepOrResetMeasures(const SoMFInt32& index, int preserveCreases);
  // Face measures stay from the last pass or from classify when they still
  // hold, else are forgotten.
  void reuseOrForgetGeometry(const int32_t* index, int entries, bool sameList);
  // Whether the vertex's faces are as they were measured, which keeps it:
  // most vertices of a pass, told apart without a call.
  static bool staysAsMeasured(const Measure& m, float tolerance, int force) {
    return !m.stale && !force &&
           (m.outcome == 0 || (m.outcome > 0 && !(m.value - tolerance <= 1e-6f)));
  }
  // Reclassifies a vertex whose faces changed and measures it when needed
  // (one staysAsMeasured does not keep): true when its removal is within
  // the tolerance (or forced) and its kind allows one.
  bool worthTrying(int v, const int32_t* index, float tolerance, int preserveCreases, int force);
  // The vertex's neighbours in fan order into ring, its fan's outer edges
  // into rim (and their other ends into across).
  void gatherRing(int v, const int32_t* index);
  // New triangles over the ring into triangles: false when the hole cannot
  // be filled with fewer faces than the fan has.
  bool fillRingHole(const YqnFacesVertex& vertex, int preserveCreases);
  // Whether a new triangle's inner edge exists already elsewhere.
  bool foldsSurface(const int32_t* index);
  // The same for a small ring (1 or 0), -1 when it cannot tell.
  int foldsAmongCorners(const int32_t* index);
  // The new triangles into the fan's faces' places in the list and in the
  // neighbours' fans; the faces left over are emptied, the vertex keeps none.
  void replaceFan(int v, int32_t* index);
  // Classifies and measures the vertices whose faces changed after the
  // pass passed them.
  void reclassifyStale(const int32_t* index, int preserveCreases);

  // Each face's normal and area, computed once while one index list is
  // worked on (classify or reduce) and forgotten when reduction rewrites the
  // face; other lists are measured afresh. An area below 0 marks a face not
  // measured yet. Faces are kept compactly, since the fixed vertex order
  // visits them all over the object: when every face of the list has three
  // corners or more, face starts are at least four entries apart and start
  // / 4 numbers them.
  struct FaceGeometry {
    SbVec3f normal;
    float area;
    SbVec3f centre;  // the mean of its corners
  };
  std::vector<FaceGeometry> geometry;
  int faceSlots = 0;  // its size
  int faceShift = 0;
  int faceSlot(int face) const { return face >> faceShift; }
  const int32_t* geometryIndex = nullptr;
  // What classify measured: the face list and the points as they were, so
  // that a first pass over a copy of that list keeps the measures.
  std::vector<int32_t> classifiedList;
  std::vector<SbVec3f> classifiedPoints;
  // The list whose measures the last reduce pass left, for the next pass.
  const int32_t* keptGeometryIndex = nullptr;
  int keptGeometrySize = 0;
  std::vector<char> dropped;  // per face slot, all 0 between removals
  std::vector<int32_t> polygon, second, triangles;  // a removal's scratch
  std::vector<int> ring, faces;
  std::vector<int> across;  // each fan face's corner before the vertex
  std::vector<long long> rim, checked;  // edges as edgeKey gives them
  std::vector<signed char> placeOf;  // per vertex: its place on the ring, else -1
  const SbVec3f* pointList = nullptr;  // the coordinates while measuring
  int pointCount = 0;
  void forgetGeometry(const int32_t* index, int size);
  const FaceGeometry& faceGeometry(const int32_t* index, int face, FaceGeometry& scratch) {
    if (index == geometryIndex && face >= 0 && faceSlot(face) < faceSlots) {
      FaceGeometry& g = geometry[faceSlot(face)];
      if (g.area < 0) measureFace(index, face, g);
      return g;
    }
    measureFace(index, face, scratch);
    return scratch;
  }
  void measureFace(const int32_t* index, int face, FaceGeometry& g);
  void forgetFace(int face) {
    if (face >= 0 && faceSlot(face) < faceSlots) geometry[faceSlot(face)].area = -1;
  }

  SoShapeKit* kit;
  SoMFVec3f* points;  // the kit's coordinates, looked up once
  std::vector<YqnFacesVertex> vertices;
  float size;
  int faceCount;
  float creaseAngle;
  float cosineAngle = -2, cosine = 0;  // the last crease angle and its cosine
};
