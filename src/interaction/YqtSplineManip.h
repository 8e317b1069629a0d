// Edits the control points of a curve kit in the views: shows the curve and
// its points, adds points at the ends or on the curve, deletes them, starts
// new splines and pieces, joins the ends, switches splines between straight
// and smooth, refines a region, and moves points through the box manipulator
// it contains. Every structural edit is one undo step holding a snapshot of
// the curve; every change re-tessellates it and may be reported to the owner.
#pragma once

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodes/SoSeparator.h>

class SoCoordinate3;
class SoGroup;
class SoHandleEventAction;
class SoLineSet;
class SoShapeKit;
class SoTransform;
class YqnSplineKit;
class YqnSplineSetKit;
class YqtBoxManip;
class YqtUndoData;
class YqtXYZText;

class YqtSplineManip : public SoSeparator {
  SO_NODE_HEADER(YqtSplineManip);

 public:
  enum splineType { LINE = 0, SPLINE = 1 };
  // What a report says changed; moves and joins keep the markers.
  enum changeType { MOVE_PTS = 0, ADD_PTS = 1, DEL_PTS = 2, JOIN_ENDS = 3, ALL_DATA = 4 };
  typedef void (*ChangedCB)(void* userData, YqtSplineManip* manip);
  typedef void (*FinishCB)(void* userData);

  YqtSplineManip(SoGroup* root = nullptr, YqnSplineSetKit* set = nullptr,
                 SoTransform* xform = nullptr, int boxSelect = 1, int allowAdd = 1,
                 int addEnds = 1, int bigMarkers = 1, int splineDefault = 1,
                 int allowNewSplines = 1, int allowNewPieces = 1, int maxPoints = -1,
                 ChangedCB changed = nullptr, void* userData = nullptr, int continuousNotify = 1,
                 int shareEvents = 0, YqtXYZText* xyzText = nullptr);
  static void initClass();

  void clear();
  void joinEnds(int join, int notify);
  int getJoinEnds();
  void subdivide(SoMFInt32* points);
  void moveVert(int index, const SbVec3f& position);
  void delVerts(SoMFInt32* points, int wholePieces);
  void selectVerts(SoMFInt32* points, int add, int wholePieces);
  void setSplineType(splineType type);
  void addVert(int index, const SbVec3f& position, int newSpline, int newPiece);
  void delVert(int index, int wholeSpline);
  YqnSplineKit* addSpline(splineType type, int position, int start, int count);
  YqnSplineKit* newSpline(splineType type, int start, int count);
  void delSpline(int index);
  void setLineMaterial(const char* material);
  void setLineWidth(int width);
  void setMarkerSize(float size);
  void setLineSet(SoShapeKit* object);
  void getLineSet(SoShapeKit* object);
  void setXYZText(YqtXYZText* text);
  void setDOF(int x, int y, int z, int applyToDragger);
  const int* getDOF() const;
  bool isDOFConstrained() const;
  void setAllowAdd(int on);
  SoCoordinate3* getCoords();
  int getNumSteps();
  void setNumSteps(int n);
  void dataChanged(changeType change, SoMFInt32* points, int notify);
  // Called when a drag of points ends (after its last report).
  void setFinishCallback(FinishCB callback, void* data);

  // Whether the owner hears of drags while they go on.
  void setContinuousNotify(int on) { continuousNotify = on; }
  YqnSplineSetKit* getSplineSet() { return set; }
  YqtBoxManip* getBoxManip() { return boxManip; }
  splineType getDefaultType() const { return defaultType; }
  int getInsertIndex() const { return insertIndex; }
  const SoMFInt32& getSelection() const { return selection; }
  static splineType getSplineType(YqnSplineKit* spline);
  // The last change reported, and the one control point it added or
  // deleted (-1 when it touched several or none).
  changeType getLastChange() const { return lastChange; }
  int getLastChangeIndex() const { return lastChangeIndex; }
  // Puts a step's snapshot of the curve back (the manipulator's own undo).
  static void genericUndoCB(void* data, YqtUndoData* step);

  // The highlight: piece-start markers and the rubber line.
  SoSeparator* hltBuildScene();
  void hltBuildMarkers();
  void hltLocate(SoHandleEventAction* action, int part);
  void hltClear();
  SoShapeKit* getLineKit() { return lineKit; }
  SoShapeKit* getStartMarkers() { return startMarkers; }
  SoShapeKit* getRubberLine() { return rubberLine; }

  virtual void handleEvent(SoHandleEventAction* action);

 protected:
  virtual ~YqtSplineManip();

 private:
  SoGroup* root;
  YqnSplineSetKit* set;
  SoTransform* xform;
  int boxSelect, allowAdd, addEnds, bigMarkers, allowNewSplines, allowNewPieces, maxPoints;
  ChangedCB changedCB;
  void* userData;
  int continuousNotify;
  FinishCB finishCB;
  void* finishData;

  splineType defaultType;
  int numSteps;
  int insertIndex, lineTessIndex;
  changeType lastChange;
  int lastChangeIndex, changedPoint;
  SbVec3f cursorPoint;
  SoMFInt32 selection;
  SbMatrix localToGlobal;

  YqtBoxManip* boxManip;
  SoShapeKit* lineKit;
  SoSeparator* highlight;
  SoShapeKit* startMarkers;
  SoShapeKit* rubberLine;

  SoMFVec3f& ctrl();
  int numCtrl();
  int below(int count) const { return maxPoints < 0 || count < maxPoints; }
  YqtUndoData* makeUndo(const char* label);
  void recordUndo(const char* label);
  void locateVert(SoHandleEventAction* action);
  void addVert(SoHandleEventAction* action);
  void delVert(SoHandleEventAction* action);
  int moveJoinEnds(int moved);
  int allowAddEnds();
  void projectMouse(SoHandleEventAction* action, SbVec3f& result);
  int whichPart(SoHandleEventAction* action);
  void snapToLine(SoHandleEventAction* action, const SbVec3f& a, const SbVec3f& b, SbVec3f& out);
  void updateSplineStartCtrlPts(int spline, int delta);
  int getSplineContainingVert(int vertex, int& second);
  int pieceOfSpline(int spline);
  void endOfDrag();

  static void boxSelectionCB(void* data, SoMFInt32*& list);
  static void boxValueChangedCB(void* data, SoMFInt32*& list);
  static void vertSelectionCB(void* data, int& index);
  static void vertValueChangedCB(void* data, int& index);
  void vertValueChanged(int index);
};
