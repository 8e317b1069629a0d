// A Catmull-Rom spline through its control points with chord-length
// parameters, kept as cubic Bezier segments. The surface patches use its
// static net helpers too.
#pragma once

#include "YqnSplineBezKit.h"

class YqnSplineCatRomKit : public YqnSplineBezKit {
  SO_KIT_HEADER(YqnSplineCatRomKit);

 public:
  YqnSplineCatRomKit();
  static void initClass();

  virtual int pieceIsAffected(int segment, SoMFInt32* changed);
  virtual void computeBezier(int numCtrl, const SbVec3f* ctrl, SoMFInt32* changed, int numNet,
                             SbVec3f* net);

  // Control point i becomes net point i*(order-1); for order 4 the inner
  // net points follow.
  static void computeBez(int order, int numCtrl, const SbVec3f* ctrl, int numNet, SbVec3f* net);
  // The two inner points of every cubic segment from the curve points at
  // every third net point; a closed curve runs smoothly through its joint.
  static void computeBezInterior(int order, int numNet, SbVec3f* net);
  // Chord lengths between the n curve points (every third net point).
  static void computeParam(int n, const SbVec3f* net, float* lengths);
  static void computeEndTangents(int n, const SbVec3f* net, const float* lengths,
                                 SbVec3f& start, SbVec3f& end);

 protected:
  virtual ~YqnSplineCatRomKit();
};
