// One spline of a curve kit: a window into the set's control points and
// tessellated points (first index and count in each), straight segments
// between its control points, and point evaluation on its segments. Every
// spline links its two coordinate parts to its set's own nodes.
#pragma once

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/nodekits/SoBaseKit.h>

class SoMFInt32;
class SoMFVec3f;

class YqnSplineKit : public SoBaseKit {
  SO_KIT_HEADER(YqnSplineKit);
  SO_KIT_CATALOG_ENTRY_HEADER(ctrlCoordinate3);
  SO_KIT_CATALOG_ENTRY_HEADER(coordinate3);

 public:
  SoSFShort startCtrlPts;
  SoSFShort numCtrlPts;
  SoSFShort startTessPts;
  SoSFShort numTessSteps;
  SoSFShort isStartNew;

  YqnSplineKit();
  static void initClass();

  // Fills the spline's stretch of the tessellated points; `changed` lists the
  // moved control points (set-wide indices), null for all. 0 when skipped.
  int tessellate(SoMFInt32* changed);
  int splineIsAffected(SoMFInt32* changed);

  // Number of tessellated intervals of the spline.
  virtual int getNumTessSteps();
  // Point and unit tangent at t of the segment starting at control point i.
  virtual void evalPoint(int i, float t, SbVec3f* point, SbVec3f* tangent);
  // The same at fraction s of the segment's length.
  void evalPointLen(int i, float s, SbVec3f* point, SbVec3f* tangent);
  // 1 when both splines are of one class and span the same control points.
  virtual int isSimilarType(YqnSplineKit* other);
  virtual int tessellateSpline(int numCtrl, int startCtrl, SoMFVec3f& ctrl, SoMFInt32* changed,
                               int numSteps, int startTess, SoMFVec3f& tess);

  int getLastNumTessSteps() const { return lastSteps; }

 protected:
  virtual ~YqnSplineKit();
  int lastSteps;  // the step count last computed by getNumTessSteps
};

// Shared by the curve and surface kits: a value counts as zero strictly
// within 1e-6 of it.
inline bool yqnNearZero(double v) { return v > -1e-6 && v < 1e-6; }
