// One spline piece of a curve kit: where its control points and tessellated
// points start in the set's lists and how finely it is tessellated.
#pragma once

#include <Inventor/fields/SoSFShort.h>
#include <Inventor/nodekits/SoBaseKit.h>

class YqnSplineKit : public SoBaseKit {
  SO_KIT_HEADER(YqnSplineKit);

 public:
  SoSFShort startCtrlPts;
  SoSFShort numCtrlPts;
  SoSFShort startTessPts;
  SoSFShort numTessSteps;
  SoSFShort isStartNew;

  YqnSplineKit();
  static void initClass();

  // 1 when both pieces are of one class and span the same control points.
  int isSimilarType(YqnSplineKit* other);

 protected:
  virtual ~YqnSplineKit();
};
