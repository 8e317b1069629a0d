// A plane the user places in the views: a two-point line dragged through a
// line manipulator, whose first point lies on the plane and whose direction is
// the plane's normal, drawn as a translucent slab with an arrow head. Dragging
// the base moves the plane; dragging the tip turns it and changes its size.
#pragma once

#include <Inventor/SbLinear.h>
#include <Inventor/nodes/SoSeparator.h>

class SoCoordinate3;
class SoMatrixTransform;
class SoSelection;
class SoShapeKit;
class SoTransform;
class YqtSplineManip;

class YqtPlaneManip : public SoSeparator {
  SO_NODE_HEADER(YqtPlaneManip);

 public:
  typedef void (*ChangeCB)(void* userData, YqtPlaneManip* manip);
  typedef void (*FinishCB)(void* userData);

  YqtPlaneManip(SoSelection* selection = nullptr, SbPlane* plane = nullptr,
                SoTransform* xform = nullptr, ChangeCB changed = nullptr,
                FinishCB finished = nullptr, void* userData = nullptr);
  static void initClass();

  void setPlane(const SbPlane& plane, int notify);
  void setPlane(SoTransform* xform, int notify);
  void getPlaneXform(SoTransform* xform);
  const SbPlane& getPlane() const { return plane; }
  SoCoordinate3* getLine() { return line; }
  YqtSplineManip* getLineManip() { return lineManip; }
  SoTransform* getPlaneTransform() { return planeXform; }

  static void lineChangedCB(void* data, YqtSplineManip* manip);
  void lineChanged();
  void updatePlane();

 protected:
  virtual ~YqtPlaneManip();

 private:
  SoSelection* selection;
  SoMatrixTransform* matrixXform;
  SbMatrix accumMatrix, accumInverse;
  SoCoordinate3* line;
  YqtSplineManip* lineManip;
  SoShapeKit* arrowHead;
  SoTransform* planeXform;
  ChangeCB changeCB;
  FinishCB finishCB;
  void* userData;
  SbPlane plane;
  // The line as the plane last took it, and whether a drag moved the plane.
  SbVec3f lastBase, lastTip;
  int movedInDrag;

  void placeLine(const SbVec3f& base, const SbVec3f& tip);
  static void dragFinishedCB(void* data);
};
