// A coordinate node that carries a handle box with which the user moves one
// vertex of a coordinate field; moving the vertex moves the handle box.
#pragma once

#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>

class SoChildList;
class SoDragger;
class SoFieldSensor;
class SoSensor;

class YqtCoordinate3Manip : public SoCoordinate3 {
  SO_NODE_HEADER(YqtCoordinate3Manip);

 public:
  SoSFInt32 editIndex;

  YqtCoordinate3Manip();
  static void initClass();

  SoDragger* getDragger();
  void setDragger(SoDragger* dragger);
  // Follows vertex `index` of `field` (-1 keeps the index); a scale sizes the box.
  void attach(SoMFVec3f* field, int index, const SbVec3f* scale);
  void detach();
  int isAttached();
  SoMFVec3f* getAttachedField() { return attached; }

  virtual SoChildList* getChildren() const;
  virtual SoNode* copy(SbBool copyConnections = FALSE) const;

 protected:
  virtual ~YqtCoordinate3Manip();
  virtual void doAction(SoAction* action);
  virtual void GLRender(SoGLRenderAction* action);
  virtual void callback(SoCallbackAction* action);
  virtual void handleEvent(SoHandleEventAction* action);
  virtual void pick(SoPickAction* action);
  virtual void getMatrix(SoGetMatrixAction* action);
  virtual void getBoundingBox(SoGetBoundingBoxAction* action);

 private:
  SoFieldSensor* sensor;
  SoChildList* children;
  SoMFVec3f* attached;

  void traverseChildren(SoAction* action);
  void vertexToDragger();
  static void fieldSensorCB(void* data, SoSensor*);
  static void valueChangedCB(void* data, SoDragger* dragger);
};
