// The cutting engine of the slice: clips an unpacked triangle list (four index
// entries per triangle) against a plane, keeps the part away from the plane's
// normal and, when asked, closes each opening of the cut with a cap made of
// the cut points alone, facing along the normal.
#pragma once

#include <Inventor/SbLinear.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class SoMFInt32;
class SoMFVec3f;

class YqtBooleanTool {
 public:
  // Only the plane cut is built; the others are refused (and their choices
  // are insensitive in the window).
  enum BooleanType { PLANE = 0, SPHERE = 1, ANY = 2 };

  YqtBooleanTool();
  virtual ~YqtBooleanTool();

  static int isBuildable(int type) { return type == PLANE; }

  // The fields the cut writes: the object's points and coordinate index.
  void setOutput(SoMFVec3f* points, SoMFInt32* coordIndex);
  // Takes the input lists; copies the input points into the output points.
  // Returns 0 (with "Illegal boolean type passed." on the error stream) for
  // a type that is not built.
  int initBoolean(const SoMFVec3f* points, const SoMFInt32* coordIndex, int type);
  void doBoolean(const SbPlane& plane);
  // Trims the output points, builds the caps and marks both fields changed.
  void finishBoolean();

  void setEndCaps(int on) { endCaps = on; }
  int getEndCaps() const { return endCaps; }
  int getNumAdded() const { return numAdded; }
  int getNumCapLoops() const { return numCapLoops; }

  // Clips one triangle; appends 0, 1 or 2 triangles to `out`. Returns 0 when
  // dropped, 1 when kept whole, 2 when cut.
  int triangleWithPlane(const SbPlane& plane, int32_t p0, int32_t p1, int32_t p2,
                        std::vector<int32_t>& out);

 protected:
  int32_t cutPoint(const SbPlane& plane, int32_t a, int32_t b);
  void healPolygons();
  void orientCap(SoMFInt32& index, int from) const;

  int endCaps;
  SoMFVec3f* outPoints;
  SoMFInt32* outIndex;
  const SoMFVec3f* inPoints;
  const SoMFInt32* inIndex;
  int numInput;
  int numAdded;
  int numCapLoops;
  SbPlane cutPlane;
  std::vector<SbVec3f> added;                        // points made by this cut
  std::unordered_map<uint64_t, int32_t> edgePoints;  // edge (low, high) -> point
  std::vector<int32_t> segments;                     // cut segments, two points each
};
