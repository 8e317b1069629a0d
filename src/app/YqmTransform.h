// The transform tool: keeps a transform manipulator on each selected object,
// moves several selected objects together, snaps a dragged object onto
// another one or onto the grid, records each drag as one undo step, and
// edits the translation, scale, size or rotation of the current target as
// three numbers in the Transform window.
#pragma once

#include <vector>

#include <Inventor/SbLinear.h>

#include "YqmSelOperation.h"

class SoDragger;
class SoLightKit;
class SoNodeSensor;
class SoPath;
class SoSensor;
class SoTransform;
class SoTransformManip;
class YqmXYZText;
class YqtLazyTransformerManip;
class YqtManipList;
class YqtPlaneManip;
class YqtUndoData;
class YqtUndoNode;

class YqmTransform : public YqmSelOperation {
 public:
  enum Type { TRANSLATE = 0, SCALE = 1, SIZE = 2, ROTATE = 3, SCENE_ROTATE = 4, DEFAULT = 5 };
  enum Mode { SEPARATE = 0, TOGETHER = 1, SNAP_OBJECT = 2, SNAP_ROTATE = 3, SNAP_GRID = 4 };
  enum SelectHilite { MANIP = 0, BOX = 1, NONE = 2, TRACKBALL = 3 };
  enum Target { OBJECT = 0, PLANE = 1, LIGHT = 2, MOLD = 3, TEXTURE = 4, VERTEX = 5 };

  explicit YqmTransform(SoSelection* selection);
  ~YqmTransform() override;

  int activate() override;
  int deactivate() override;
  using YqmSelOperation::deactivate;
  int selectionCallback(SoPath* path) override;
  int deselectionCallback(SoPath* path) override;
  // The window's title follows a rename of what it moves.
  void replaceName(const char* oldName, const char* newName) override;

  void setType(Type type);
  void setMode(Mode mode) { mode_ = mode; }
  void setUniform(int on);
  void setSelectHilite(SelectHilite hilite);
  Type getType() const { return type_; }
  Mode getMode() const { return mode_; }
  int getUniform() const { return uniform_; }
  SelectHilite getSelectHilite() const { return hilite_; }
  Target getTargetKind() const { return target_; }

  // A typed number, and a wheel's movement since its last report.
  void setValue(int axis, float value);
  void setValueWheel(int axis, float movement);
  static void wheelStartCB(void* data, float value);
  void reset();
  void copy();
  void paste();
  SoTransform* getXform();
  void updateUI(int valuesOnly);
  void setTypeSensitive(int translate, int rotate, int scale, int size);
  void setXYZSensitive(int x, int y, int z);
  SbVec3f getGlobalBBoxSize();

  // Targets other than objects.
  // The plane manipulator of mirror and slice.
  void setPlaneManip(YqtPlaneManip* planeManip, Type type);
  void updatePlaneManip();
  void setLight(SoLightKit* light, Type type);
  void updateLight(const SbVec3f& position, const SbVec3f& direction);
  void setTexCoordManip(SoTransformManip* manip, Type type);
  void updateTexCoordManip();
  void setVertManip(YqmXYZText* link, Type type);
  void updateVertManip(YqmXYZText* link, const SbVec3f* t, const SbRotation* r, const SbVec3f* s);
  YqmXYZText* vertexTarget() { return vertexTarget_; }
  void resetNonObj();
  void updateNonObj();
  // Records the undo step before the target (the object at the path, or a
  // light, plane or texture placement) is moved.
  void undoStart(SoPath* path);

  SoPath* getXformPath() { return xformPath; }
  SoTransformManip* attachManip(SoPath* path, SoTransformManip* manip, int addCallbacks);
  void detachManip(SoPath* path);
  void detachManip(int index);
  void attachManipToAll();
  void detachManipFromAll();
  void setXformPath(SoPath* path);
  YqtManipList* getManipList() { return manips; }

  // Dragging, also reachable for tests through the dragger callbacks.
  void manipStart(SoPath* xformPath);
  void manipMotion(SoPath* xformPath);
  void manipFinish(SoPath* xformPath);

  static void manipStartCB(void* data, SoDragger* dragger);
  static void manipMotionCB(void* data, SoDragger* dragger);
  static void manipFinishCB(void* data, SoDragger* dragger);
  static void manipUndoCB(void* data, YqtUndoData* step);
  static void nonObjUndoCB(void* data, YqtUndoData* step);
  static void sensorCB(void* data, SoSensor* sensor);
  static void resourceCB(const char* name, void* userData, void* value);
  static void resourceUpdateCB(const char* name, void* userData, char** value);

  static void getEulerXform(const SoTransform* xform, const SbMatrix* matrix, float& x, float& y,
                            float& z, int round);
  static void setEulerXform(float& x, float& y, float& z, SoTransform* xform, SbMatrix* matrix);

 private:
  Target target_;
  Mode mode_;
  SelectHilite hilite_;
  Type type_;
  int uniform_;
  SoPath* xformPath;
  SoNodeSensor* sensor;
  // The inverse of the matrix above the object last given a manipulator,
  // worked out from its path when first needed: Select All gives each
  // object one in turn, and a path copied for each would be one more in the
  // lists of every path through the nodes above the objects, searched as it
  // goes.
  SbMatrix invObjMatrix;
  SoPath* invObjPath;
  const SbMatrix& objectInverse();
  SbVec3f localSize;
  SoTransform* resetXform;
  SoTransform* copyXform;
  SoTransform* scratch;
  float angles[3];
  float sceneAngles[3];
  YqtManipList* manips;
  // Manipulators taken off deselected objects, referenced, for the next
  // selections: building one walks the scene library's name tables, which
  // grow with the scene, so a selection among many objects reuses one.
  std::vector<SoTransformManip*> idleManips;
  SoTransformManip* newManip(int trackball, int lazy);
  static void wakeCB(void* data, YqtLazyTransformerManip* manip);
  void keepIdle(SoTransformManip* manip);
  YqtPlaneManip* planeTarget;
  SoLightKit* lightTarget;
  SoTransformManip* textureTarget;
  YqmXYZText* vertexTarget_;
  YqtUndoData* currentStep;
  int allowed[4];  // translate, rotate, scale, size offered by the target

  void setTitle();
  void applyRotation(int fromDialog);
  void snapDrag(SoPath* draggedPath);
  void restoreFromStep(YqtUndoNode* step);
};
