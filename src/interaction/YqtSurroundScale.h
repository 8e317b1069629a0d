// A surround scale that keeps nothing of what it measured. Inventor's own
// measures through two paths from the scene's head: when it finds nothing
// to surround (an object without geometry, such as a spline surface without
// patches) it returns without releasing them, and each holds, and is listed
// by, every node down to the object, which is thus never freed; and the
// action it keeps for all surround scales holds the last object measured
// until another is. This one sizes itself as Inventor's does, from an action
// of its own that lets go of both paths.
#pragma once

#include <Inventor/nodes/SoSurroundScale.h>

class SbMatrix;
class SoDragger;

class YqtSurroundScale : public SoSurroundScale {
  SO_NODE_HEADER(YqtSurroundScale);

 public:
  YqtSurroundScale();
  static void initClass();

  // Puts one of these in the place of the dragger's surround scale, with its
  // settings; a dragger without one is left as it is.
  static void takeOver(SoDragger* dragger);

  void doAction(SoAction* action) override;
  // The middle of what it surrounds, in its own space, as last measured.
  SbVec3f getMeasuredCentre() const { return cachedTranslation; }

 protected:
  ~YqtSurroundScale() override;
  void callback(SoCallbackAction* action) override;
  void GLRender(SoGLRenderAction* action) override;
  void getMatrix(SoGetMatrixAction* action) override;
  void pick(SoPickAction* action) override;

 private:
  // The scale and translation that fit the container's box, in the space
  // that `inverse` takes the world to.
  void measure(SoAction* action, const SbMatrix& inverse);
};
