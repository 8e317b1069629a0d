// The base of the modelling operations: which object an operation takes from
// the selection, how its manipulator enters the scene, how a new object gets
// a unique name and an undoable "Create Object" step, and how an object left
// empty is dropped again. The plane operation adds the plane of mirror and
// slice.
#pragma once

#include <Inventor/SbBox.h>
#include <Inventor/SbLinear.h>

#include <string>
#include <vector>

#include "YqmSelOperation.h"

class SoMFVec3f;
class SoOneShotSensor;
class SoSensor;
class SoSeparator;
class SoTransform;
class YqmXYZText;
class YqtPlaneManip;
class YqtUndoData;
class YqnTarvoKit;

class YqmOperation : public YqmSelOperation {
 public:
  enum { BASE_NAME_SIZE = 32 };

  YqmOperation(SoSelection* selection, int needsSelection);
  ~YqmOperation() override;

  int activate() override;
  int deactivate(int keepSelection) override;
  int deactivate() override { return deactivate(0); }
  SoSeparatorKit* canEditObject(SoNode* node, int) override;
  int selectionCallback(SoPath* path) override;
  int deselectionCallback(SoPath* path) override;

  virtual int reactivate();
  virtual void activateOp(SoNode* object);
  virtual void deactivateOp(int) {}
  virtual int isEmptyObj(SoSeparatorKit* object);
  // 1 when the object has the parts its kind needs, else says which it lacks.
  static int hasItsParts(YqnTarvoKit* kit);
  virtual void geomChanged(SoNode* node);

  int create(const char* baseName, SoSeparatorKit* kit, int unique);
  const char* createObjectName(const char* baseName);
  void addRemoveManip(SoSeparator* manip, int add);
  YqmXYZText* getXYZText(int index, const char* label);
  // Undoes a step of objects made from others: the object (the data) goes,
  // the copies of the others come back.
  static void undoCB(void* data, YqtUndoData* step);

  const char* getBaseName() const { return baseName; }
  SoSeparator* getManip() { return manip; }

 protected:
  char baseName[BASE_NAME_SIZE + 1];
  struct Counter {
    std::string name;
    int next;
  };
  std::vector<Counter> counters;
  int needsSelection;
  SoSeparator* manip;
  YqmXYZText* xyzText[2];
};

class YqmPlaneOperation : public YqmOperation {
 public:
  enum positionType { FRONT = 0, RIGHT = 1, TOP = 2, BACK = 3, LEFT = 4, BOTTOM = 5 };
  typedef void (*PlaneCB)(void* userData, const SbPlane& plane);

  explicit YqmPlaneOperation(SoSelection* selection);
  ~YqmPlaneOperation() override;
  int deactivate(int keepSelection) override;
  using YqmOperation::deactivate;

  void setPlaneCB(void* userData, PlaneCB changed, PlaneCB finished);
  void setPlaneParam(SoMFVec3f* points, SoTransform* xform, float size);
  void setDefaultPosition(positionType position);
  void flipDirection();
  void update();
  SbPlane getDefaultPlane(positionType position);
  SbPlane getFlipPlane();
  SbPlane createPlaneManip(const SbPlane& plane);
  const SbPlane& getPlane() const { return plane; }
  void setAutoUpdate(int on) { autoUpdate = on; }
  YqtPlaneManip* getPlaneManip() { return planeManip; }
  // The plane manipulator's reports: a drag moves the plane, a drag ends.
  static void planeChangedCB(void* operation, YqtPlaneManip* manip);
  static void planeFinishedCB(void* operation);

 protected:
  positionType defaultPosition;
  SbBox3f box;
  SoTransform* xform;
  float size;
  int autoUpdate;
  void* userData;
  PlaneCB changedCB;
  PlaneCB finishedCB;
  SbPlane plane;  // the plane of the current manipulator
  YqtPlaneManip* planeManip;
  // While the plane is dragged the changed callback runs at most once per
  // redraw, through this sensor, and once more when the drag ends.
  SoOneShotSensor* pendingChange;
  int changePending;
  static void pendingChangeCB(void* operation, SoSensor*);
  void runPendingChange();
};
