// A spline of Bezier segments of a given order (degree + 1, 2 to 6). Its own
// net of Bezier control points lies in `bezierCoordinate3`, segments end to
// end: segment s uses net points s*(order-1) ... s*(order-1)+order-1.
#pragma once

#include "YqnSplineKit.h"

class YqnSplineBezKit : public YqnSplineKit {
  SO_KIT_HEADER(YqnSplineBezKit);
  SO_KIT_CATALOG_ENTRY_HEADER(bezierCoordinate3);

 public:
  SoSFShort order;

  YqnSplineBezKit();
  static void initClass();

  virtual int getNumTessSteps();
  virtual void evalPoint(int i, float t, SbVec3f* point, SbVec3f* tangent);
  virtual int isSimilarType(YqnSplineKit* other);
  virtual int tessellateSpline(int numCtrl, int startCtrl, SoMFVec3f& ctrl, SoMFInt32* changed,
                               int numSteps, int startTess, SoMFVec3f& tess);
  // 1 when segment `segment` must be tessellated again.
  virtual int pieceIsAffected(int segment, SoMFInt32* changed);
  // Fills the net from the control points; a plain Bezier spline keeps its net.
  virtual void computeBezier(int numCtrl, const SbVec3f* ctrl, SoMFInt32* changed, int numNet,
                             SbVec3f* net);

  // One segment of n net points into steps + 1 points.
  static void tessellateBezier(int n, const SbVec3f* net, int steps, SbVec3f* out);
  static void tessellateHornBez(int n, const SbVec3f* net, int steps, SbVec3f* out);
  static void evalHornBez(int n, const SbVec3f* net, float t, SbVec3f& out);
  // Differences of neighbouring net points: a direction, without the degree.
  static void computeDeriv(int n, const SbVec3f* net, SbVec3f* out);
  static void computeBinom();
  // Row n (0 ... 5) of the binomial table.
  static const float* getBinomRow(int n);
  // The largest order the binomial table serves.
  enum { MAX_ORDER = 6 };

 protected:
  virtual ~YqnSplineBezKit();
};
