// Edits a Faces object (an indexed strip set of one triangle per strip) in
// the views: faces are selected by clicking or by rectangle, new faces are
// built by clicking their corners while Ctrl is held, and the selected faces
// are deleted, flipped or split. Points move through the box manipulator it
// holds. Each change of the object is one undo step and is reported to the
// owner with a change code; each change of the face selection through the
// selection callback.
#pragma once

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodes/SoSeparator.h>

class SoCoordinate3;
class SoGroup;
class SoIndexedTriangleStripSet;
class SoMatrixTransform;
class SoOneShotSensor;
class SoSensor;
class SoShapeKit;
class YqtBoxManip;
class YqtUndoData;
class YqtXYZText;

class YqtFacesManip : public SoSeparator {
  SO_NODE_HEADER(YqtFacesManip);

 public:
  enum Mode { BUILD = 0, SELECT = 1, OFF = 2 };
  enum ChangeType { NONE = 0, VERTEX_MOVED = 1, POINTS_MOVED = 2, FACES_ADDED = 3,
                    FACES_DELETED = 4, MODE_REQUESTED = 7, UNDONE = 8 };
  typedef void (*ChangedCB)(void* userData, YqtFacesManip* manip);

  YqtFacesManip(SoGroup* root = nullptr, SoShapeKit* kit = nullptr, int maxVerts = -1,
                int showEdges = 1, int startSelect = 1, void* userData = nullptr,
                ChangedCB changedCB = nullptr, ChangedCB selectionCB = nullptr,
                YqtXYZText* xyzText = nullptr);
  static void initClass();

  void setMode(Mode mode, int notify);
  Mode getMode() const { return mode; }
  int getChangeType() const { return changeType; }
  void setDoEdges(int on);
  void setDoBoxManip(int on);
  int getDoBoxManip() const { return doBoxManip; }
  void setMaxVerts(int count) { maxVerts = count; }

  // The strip set holding exactly the selected faces.
  SoIndexedTriangleStripSet* getSelFaces() { return highlight; }
  // Ascending coordinate-index positions where the selected faces begin.
  const SoMFInt32& getSelFaceStarts() const { return selFaces; }
  // The box manipulator's point selection, or null when it is empty.
  SoMFInt32* getSelCoordsIx();
  YqtBoxManip* getBoxManip() { return boxManip; }
  SoShapeKit* getKit() { return kit; }
  const SoMFInt32& getNewIndices() const { return newIndices; }

  void reselect();
  void deselectFaces(int resetBox);
  void selectFace(int face, int add);
  void selectFaces(SoMFInt32* points, int add);
  void deleteSelFaces();
  void flipSelFaces();
  void splitSelFaces();
  void addFace(const SoMFVec3f* points, const SoMFInt32* indices);

  virtual void handleEvent(SoHandleEventAction* action);

 protected:
  virtual ~YqtFacesManip();

 private:
  SoGroup* root;
  SoShapeKit* kit;
  SoCoordinate3* coords;
  SoIndexedTriangleStripSet* shape;
  int maxVerts;
  void* userData;
  ChangedCB changedCB, selectionCB;
  Mode mode;
  int changeType;
  int doBoxManip;

  SoMFInt32 selFaces;
  SoMFInt32 newIndices;
  SoMFVec3f newPoints;
  SbVec3f cursorPoint;

  YqtBoxManip* boxManip;
  SoShapeKit* rubber;
  SoShapeKit* highlightKit;
  SoIndexedTriangleStripSet* highlight;
  SoShapeKit* edges;
  SoOneShotSensor* modeSensor;

  SoMFVec3f& rubberPoints();
  void setRubberDrawn(int count);
  void rebuildHighlight();
  void notifySelection();
  int faceStart(int face, int& count) const;
  void selectPart(SoHandleEventAction* action);
  void locateVert(SoHandleEventAction* action);
  void createVert(SoHandleEventAction* action);
  void removeVert();
  void addNewVert(int index, const SbVec3f& position);
  void projectMouse(SoHandleEventAction* action, SbVec3f& result);
  void dataChanged(int code);
  void resetLineCoords();
  void setUndo(const char* label);

  static void undoCB(void* data, YqtUndoData* step);
  static void boxSelectionCB(void* data, SoMFInt32*& selection);
  static void boxValueChangedCB(void* data, SoMFInt32*& selection);
  static void vertValueChangedCB(void* data, int& index);
  static void setModeCB(void* data, SoSensor* sensor);
};
