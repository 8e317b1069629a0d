// Edits the points of one coordinate node in the views: button-2 rectangle
// selection, a transformer box around the selected points that moves them,
// and a single-vertex handle on the point under the cursor. Each drag is one
// undo step; moved points snap to the grid; an optional x/y/z panel follows.
#pragma once

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodes/SoSeparator.h>

class SoCamera;
class SoCoordinate3;
class SoDragger;
class SoGroup;
class SoHandleEventAction;
class SoPath;
class SoPickStyle;
class SoShapeKit;
class SoTransform;
class SoTransformerManip;
class YqtCoordinate3Manip;
class YqtUndoData;
class YqtXYZText;

class YqtBoxManip : public SoSeparator {
  SO_NODE_HEADER(YqtBoxManip);

 public:
  typedef void (*BoxCB)(void* userData, SoMFInt32*& selection);
  typedef void (*VertCB)(void* userData, int& index);

  YqtBoxManip(SoGroup* root = nullptr, SoCoordinate3* coords = nullptr,
              SoTransform* xform = nullptr, int shareEvents = 0, int bigMarkers = 0,
              int boxSelect = 0, void* userData = nullptr, BoxCB boxSelCB = nullptr,
              BoxCB boxValCB = nullptr, int vertexDrag = 0, VertCB vertSelCB = nullptr,
              VertCB vertValCB = nullptr, int doBoxManip = 1, int continuousCallbacks = 1,
              YqtXYZText* xyzText = nullptr);
  static void initClass();
  // The space in which the manipulators draw and take an object's points:
  // every transform from the root down to and with the object's own, as the
  // object is drawn (the own alone when it is not found under the root;
  // identity without one).
  static SbMatrix transformMatrix(SoGroup* root, SoTransform* xform);
  // Adds to `group` that matrix (when the object has a transform) and an
  // unlit light model, so that the markers added after them are drawn as the
  // box manipulator draws its own; returns the matrix.
  static SbMatrix addMarkerSpace(SoGroup* group, SoGroup* root, SoTransform* xform);
  // The event's cursor projected into the scene, in the points' own space.
  void projectMouse(SoHandleEventAction* action, SbVec3f& result) const;

  void setDoBoxManip(int on);
  void setDOF(int x, int y, int z, int applyToDragger);
  bool isDOFConstrained() const { return !dof[0] || !dof[1] || !dof[2]; }
  void getBox(SbVec2f& a, SbVec2f& b);
  void setXYZText(YqtXYZText* text);
  void resetBox(int keepSelection);
  void resetSelCoords();
  void detachVertManip();
  void reselectBox();
  void selectCoords(SoMFInt32* list, int add);
  void buildMarkers();
  void setMarkerSize(float size);

  const SoMFInt32& getSelection() const { return selection; }
  int getLocatedVertex() const { return locatedVertex; }
  int isBoxManipAttached() const { return boxManipAttached; }
  // A rectangle has been drawn and not reset; a dragger is being dragged.
  int isBoxActive() const { return boxActive; }
  int isDragging() const { return dragging; }
  SoTransformerManip* getTransformer() { return boxManip; }
  const int* getDOF() const { return dof; }

  static int _manipShiftDown;

  virtual void handleEvent(SoHandleEventAction* action);

  // Shared with tests: the selection step over points with a view volume.
  void selectCoordsInBox(SoMFVec3f& points, const SbViewVolume& volume, SoMFInt32& result,
                         int add);

 protected:
  virtual ~YqtBoxManip();

 private:
  SoGroup* root;
  SoCoordinate3* coords;
  SoTransform* xform;
  int shareEvents, bigMarkers, boxSelect, vertexDrag, doBoxManip, continuousCallbacks;
  void* userData;
  BoxCB boxSelCB, boxValCB;
  VertCB vertSelCB, vertValCB;
  YqtXYZText* xyzText;

  int dof[3];
  int boxActive, buttonDown, boxShift, dragging, boxManipAttached;
  SoMFInt32 selection;
  SoMFVec3f selPositions;
  int locatedVertex;
  SbVec2f boxStart, boxEnd;
  SoCamera* camera;
  SbMatrix dragStartMatrix;
  SbMatrix localToGlobal, globalToLocal;
  YqtUndoData* currentStep;
  SbVec3f vertStart;  // the dragged point where its drag began

  SoSeparator* rectangle;
  SoShapeKit* outline;
  SoShapeKit* markers;
  SoShapeKit* selMarkers;
  SoSeparator* vertexSep;
  SoTransformerManip* boxManip;
  YqtCoordinate3Manip* vertManip;
  SoPickStyle* unpickable;
  SoPath* boxPath;
  SoPath* coordPath;

  static SbViewVolume _lastVolume;

  void build();
  void findMatrices();
  void startBox(SoHandleEventAction* action);
  void updateBox(SoHandleEventAction* action, int start);
  void stopBox(SoHandleEventAction* action, int shift);
  void selectCoordsInBox(SoHandleEventAction* action, int add);
  void selectCoordsInBox();
  void attachBoxManip();
  void detachBoxManip();
  void createManipPaths();
  void locateVert(SoHandleEventAction* action);
  void boxMotion();
  void findCamera(SoHandleEventAction* action);
  static YqtUndoData* recorded(YqtUndoData* step);
  void dropStepIfUnmoved();

  static void boxManipStartCB(void* data, SoDragger*);
  static void boxManipValCB(void* data, SoDragger*);
  static void boxManipFinishCB(void* data, SoDragger*);
  static void vertManipStartCB(void* data, SoDragger*);
  static void vertManipValCB(void* data, SoDragger*);
  static void vertManipFinishCB(void* data, SoDragger*);
  static void xyzTextValCB(void* data, SoTransform* typed);
  static void boxManipUndoCB(void* data, YqtUndoData* step);
  static void vertManipUndoCB(void* data, YqtUndoData* step);
};
