// The transform tool on what is not an object: planes, lights, the texture
// map and vertices.
#include "YqmTransform.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/manips/SoTrackballManip.h>
#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <algorithm>
#include <unordered_set>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "YqcTransform.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolHooks.h"
#include "YqmToolMgr.h"
#include "YqmXYZText.h"
#include "YqmXt.h"
#include "YqnFullPath.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtLazyTransformerManip.h"
#include "YqtManipList.h"
#include "YqtPlaneManip.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YqxGrid.h"

// ---- targets other than objects -----------------------------------------------------------

void YqmTransform::setPlaneManip(YqtPlaneManip* manip, Type type) {
  if (planeTarget) planeTarget->unref();
  planeTarget = manip;
  // A null manip ends plane editing and puts the tool back on objects. Otherwise the tool holds
  // its own reference until the next call here or resetNonObj drops it.
  if (!manip) {
    target_ = OBJECT;
  } else {
    target_ = PLANE;
    manip->ref();
    // The type is settled before updatePlaneManip, because that call ends by refreshing the
    // window.
    type_ = type == DEFAULT ? TRANSLATE : type;
    updatePlaneManip();
  }
  setTitle();
}

// The plane's placement goes into the scratch transform; updateNonObj writes
// it back.
void YqmTransform::updatePlaneManip() {
  // While the tool is inactive the scratch transform keeps its old values.
  if (!active) return;
  if (planeTarget) planeTarget->getPlaneXform(scratch);
  updateUI(0);
}

// Unlike the plane and texture setters, this one loads no placement: position and direction arrive
// through updateLight. DEFAULT leaves the current type as it was instead of choosing one.
void YqmTransform::setLight(SoLightKit* light, Type type) {
  if (lightTarget) lightTarget->unref();
  lightTarget = light;
  if (!light) {
    target_ = OBJECT;
  } else {
    target_ = LIGHT;
    light->ref();
    if (type != DEFAULT) type_ = type;
  }
  setTitle();
}

void YqmTransform::updateLight(const SbVec3f& position, const SbVec3f& direction) {
  scratch->translation.setValue(position);
  // The light's direction is held as the rotation that carries the x axis onto it: (1, 0, 0) gives
  // no turn, (0, 1, 0) a quarter turn about z.
  scratch->rotation.setValue(SbRotation(SbVec3f(1, 0, 0), direction));
  updateUI(0);
}

void YqmTransform::setTexCoordManip(SoTransformManip* manip, Type type) {
  if (textureTarget) textureTarget->unref();
  textureTarget = manip;
  if (!manip) {
    target_ = OBJECT;
  } else {
    target_ = TEXTURE;
    manip->ref();
    // Texture placement starts in ROTATE when the caller names no type, where planes start in
    // TRANSLATE.
    type_ = type == DEFAULT ? ROTATE : type;
    updateTexCoordManip();
  }
  setTitle();
}

void YqmTransform::updateTexCoordManip() {
  // Copies from the manip into scratch; updateNonObj copies the other way once the values have
  // been edited.
  if (textureTarget) YqnUtil::copyFields(scratch, textureTarget);
  updateUI(0);
}

// The link is kept as a plain pointer without a reference, so it has to be cleared before the link
// dies; the destructor of YqmXYZText does that through a null call here. The type argument is
// ignored, since a vertex always starts in TRANSLATE.
void YqmTransform::setVertManip(YqmXYZText* link, Type) {
  vertexTarget_ = link;
  if (!link) {
    target_ = OBJECT;
  } else {
    target_ = VERTEX;
    type_ = TRANSLATE;
    setTypeSensitive(1, 0, 0, 0);
    // The axes open to editing come from the link, so an operation can hold a point to a line or
    // plane: 1, 1, 0 leaves z closed.
    setXYZSensitive(link->editable[0], link->editable[1], link->editable[2]);
  }
  setTitle();
}

void YqmTransform::updateVertManip(YqmXYZText* link, const SbVec3f* t, const SbRotation* r,
                                   const SbVec3f* s) {
  if (!active) return;
  // A link that is not the current target takes over the tool here, so an operation need not
  // select its link again before sending values.
  if (link != vertexTarget_ || target_ != VERTEX) setVertManip(link, TRANSLATE);
  // A translation sent alone moves the tool to TRANSLATE. Parts passed as null leave their scratch
  // fields untouched.
  if (t && !r && !s) type_ = TRANSLATE;
  if (t) scratch->translation.setValue(*t);
  if (r) scratch->rotation.setValue(*r);
  if (s) scratch->scaleFactor.setValue(*s);
  updateUI(0);
}

void YqmTransform::resetNonObj() {
  if (planeTarget) planeTarget->unref();
  planeTarget = nullptr;
  if (lightTarget) lightTarget->unref();
  lightTarget = nullptr;
  if (textureTarget) textureTarget->unref();
  textureTarget = nullptr;
  vertexTarget_ = nullptr;
  target_ = OBJECT;
  // Undoes the narrowing that setVertManip makes for a vertex. The flags are reset even when the
  // tool is inactive, while the window's own controls are touched just when it is active.
  allowed[0] = allowed[1] = allowed[2] = allowed[3] = 1;
  if (active) {
    YqcTransformTypeSensitive(1, 1, 1, 1);
    YqcTransformXYZSensitive(1, 1, 1);
  }
}

// Carries the edited scratch transform out to whichever target is current, then refreshes the
// window. With an object as target it returns early and does neither.
void YqmTransform::updateNonObj() {
  switch (target_) {
    case PLANE:
      if (planeTarget) planeTarget->setPlane(scratch, 1);
      break;
    case LIGHT:
      if (lightTarget && YQM_MAIN.toolMgr)
        YQU_HOOK(YqmToolHooks, setLightXform)(lightTarget, scratch);
      break;
    case TEXTURE:
      // The texture tool takes the placement into the preview's mapping.
      if (textureTarget) {
        // The manip must hold the new placement before the hook runs, as the manip is all the hook
        // is given.
        YqnUtil::copyFields(textureTarget, scratch);
        if (YQM_MAIN.toolMgr)
          YQU_HOOK(YqmToolHooks, setTexCoordManip)(textureTarget);
      }
      break;
    case VERTEX:
      // This also runs the link's change callback, which is how the operation hears of the edit.
      if (vertexTarget_) vertexTarget_->setXform(scratch);
      break;
    default:
      return;
  }
  updateUI(0);
}
