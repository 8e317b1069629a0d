// The curve kit: one array of control points, one of tessellated points and
// the list of splines that read and write windows of them. A run of splines
// that share their joint control points is a piece; a spline with isStartNew
// set begins the next piece. The set lays the windows out, tessellates,
// evaluates by a global chord-length parameter and edits the curve.
#pragma once

#include <Inventor/SbBox.h>
#include <Inventor/fields/SoSFShort.h>
#include <Inventor/nodekits/SoBaseKit.h>

#include <vector>

class SoCoordinate3;
class SoMFInt32;
class SoMFVec3f;
class YqnSplineKit;

class YqnSplineSetKit : public SoBaseKit {
  SO_KIT_HEADER(YqnSplineSetKit);
  SO_KIT_CATALOG_ENTRY_HEADER(data);
  SO_KIT_CATALOG_ENTRY_HEADER(ctrlCoordinate3);
  SO_KIT_CATALOG_ENTRY_HEADER(coordinate3);
  SO_KIT_CATALOG_ENTRY_HEADER(splineList);

 public:
  SoSFShort isJoinEnds;

  // The largest point count the 16-bit windows of the splines can address.
  enum { MAX_POINTS = 32767 };

  YqnSplineSetKit();
  // Over the given control points (shared with the caller); with makeSpline
  // one spline spans them all, straight when `linear`, else Catmull-Rom.
  YqnSplineSetKit(SoCoordinate3* ctrl, int makeSpline, int linear);
  static void initClass();

  // Lays out the windows (when `changed` is null) and tessellates; with a
  // list only the splines that hold a changed control point recompute.
  virtual void tessellate(SoMFInt32* changed);

  int getNumSplines();
  YqnSplineKit* getSpline(int n);
  void addSpline(YqnSplineKit* spline);
  void insertSpline(YqnSplineKit* spline, int position);
  void replaceSpline(YqnSplineKit* old, YqnSplineKit* spline);
  void registerSpline(YqnSplineKit* spline);
  static void registerSplineScene(SoNode* root);
  SoMFVec3f& getCtrl();

  int getNumSplinePieces();
  int getPieceIx(int piece);
  int getPieceNumCtrl(int piece);
  int getNumSteps();
  int getNumSteps1();
  void setNumSteps(int n);
  void setNumSteps1(int n);
  void setNumStepsPiece(int piece, int n);

  void delExtraPieces();
  void addSplinePiece(YqnSplineSetKit* other);
  void reverse();
  void transform(const SbVec3f& offset, float size);
  int getNearestCtrlAfterTessPt(int tessIx);
  void getCtrlInterval(float u, YqnSplineKit*& spline, int& ctrlIx);
  void evalPoint(float u, SbVec3f* point, SbVec3f* tangent);
  const SbBox3f& getBBox();
  // One chord-length parameter (0 to 1 per piece) and one unit tangent per
  // control point.
  void getCacheParam(const std::vector<float>*& params, const std::vector<SbVec3f>*& tangents);
  // Inserts the midpoint of every segment between two selected neighbours.
  int subdivide(SoMFInt32* selected);
  // Non-zero empties the Bezier nets; 0 tessellates again, rebuilding them.
  void pack(int doPack, int unused);

 protected:
  virtual ~YqnSplineSetKit();

 private:
  void layout();
  YqnSplineKit* splineOfCtrl(int ctrlIx);
  void computeCacheParam();

  SbBox3f box;
  bool boxStale;
  std::vector<float> params;
  std::vector<SbVec3f> tangents;
  bool paramStale;
};
