// A transformer manipulator that builds its dragger only when used. Until
// then it draws and is picked as the transformer's handles in their resting
// state, from one set of handle parts that every such manipulator shares,
// sized to its object by a surround scale of its own; the pointer coming
// onto its handles or a button pressed on them builds the dragger, which
// then takes the event. Selecting thousands of objects thus costs a few
// hundred bytes an object instead of a whole dragger each.
#pragma once

#include <Inventor/SbBox.h>
#include <Inventor/SbLinear.h>
#include <Inventor/manips/SoTransformManip.h>

#include "YqtRestingHandles.h"

class SoRayPickAction;
class SoSurroundScale;

class YqtLazyTransformerManip : public SoTransformManip {
  SO_NODE_HEADER(YqtLazyTransformerManip);

 public:
  typedef void (*WakeCB)(void* data, YqtLazyTransformerManip* manip);

  YqtLazyTransformerManip();
  static void initClass();

  // Called once the dragger is built, before it takes its first event.
  void setWakeCallback(WakeCB callback, void* data);
  // Builds the dragger now.
  void wake();
  int isAwake() { return getDragger() != nullptr; }
  // Takes the place of the transform at the end of the path, with its
  // values, as replaceNode does for a manipulator with its dragger.
  SbBool replaceTransform(SoPath* path);
  // The handles fit the object again at the next traversal.
  void resize();

  void doAction(SoAction* action) override;
  void callback(SoCallbackAction* action) override;
  void getMatrix(SoGetMatrixAction* action) override;
  void search(SoSearchAction* action) override;
  void GLRender(SoGLRenderAction* action) override;
  void getBoundingBox(SoGetBoundingBoxAction* action) override;
  void handleEvent(SoHandleEventAction* action) override;
  void pick(SoPickAction* action) override;

 protected:
  ~YqtLazyTransformerManip() override;
  // A copy sleeps with this node's values: a transform manipulator's copy
  // copies its dragger, which a sleeping one does not have.
  void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

 private:
  SoSurroundScale* surround;
  WakeCB wakeCallback;
  void* wakeData;
  SbBool sized;
  // The handles' box at the parts' top, for the matrix there it was worked
  // out for.
  SbBox3f handlesBox;
  SbMatrix boxMatrix;
  SbBool boxKnown;
  // The knobs' sizing for the matrix at the parts' top last met.
  YqtRestingHandles::Sizing knobSizing;
  bool rayMissesHandles(SoRayPickAction* action);
  void traverseHandles(SoAction* action);
  void sizeHandles(SoAction* action);
};
