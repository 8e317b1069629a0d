/*
 * Turns typed numbers, wheel movement and manipulator drags into field changes on a transform
 * node, with undo. getXform() picks the node: the one at the end of xformPath for an object, a
 * scratch transform for other targets. An undo step has to be recorded before the fields change,
 * because its copies are both what undo restores and the starting values of a drag. A drag runs
 * through manipStart(), manipMotion() and manipFinish(), which share that step through
 * currentStep. While the tool is active, a node sensor on the current object's transform brings
 * changes back to the window.
 */
#include "YqmTransform.h"
#include "YqmTransformPaths.h"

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

using YqmTransformPaths::pathMatrix;
using YqmTransformPaths::tailXform;

namespace {

const float kWheelStep = 0.033421f;
// Indexed by target_, so the order must stay that of the Target enum: PLANE is 1 and takes
// "Transform Plane".
const char* const kLabels[] = {"Transform Object", "Transform Plane", "Transform Light",
                               "Transform Mold Tool", "Transform Texture Map",
                               "Transform Vertex"};

// The dragger and wheel callbacks are not handed the tool, so they look it up here. The result can
// be null, and each caller checks for that.
YqmTransform* theTool() {
  return YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
}

// Transforms of this name are left out of group moves and snapping, and undoStart() records them
// without a kit. A null node counts as not internal.
bool isInternal(SoNode* node) {
  return node && !strcmp(node->getName().getString(), "Tarvo_Internal");
}

// Whole degrees for the wheel, two decimals for display (toward zero after
// adding one half, as the window always showed them).
float roundTo(float value, float scale) { return float(int(value * scale + 0.5f)) / scale; }

}  // namespace

YqmTransform::YqmTransform(SoSelection* sel)
    : YqmSelOperation(sel), target_(OBJECT), mode_(TOGETHER), hilite_(MANIP), type_(TRANSLATE),
      uniform_(1), xformPath(nullptr), invObjPath(nullptr), angles{0, 0, 0}, sceneAngles{0, 0, 0},
      manips(new YqtManipList), planeTarget(nullptr), lightTarget(nullptr),
      textureTarget(nullptr), vertexTarget_(nullptr), currentStep(nullptr),
      allowed{1, 1, 1, 1} {
  strcpy(toolName, "Transform");
  showTitle = 1;
  cancelCB = YqcTransformCancel;
  sensor = new SoNodeSensor(sensorCB, this);
  // These three transforms belong to no scene, so the tool holds its own reference to each until
  // the destructor. resetXform keeps the default values here, which reset() later hands out.
  resetXform = new SoTransform;
  resetXform->ref();
  copyXform = new SoTransform;
  copyXform->ref();
  scratch = new SoTransform;
  scratch->ref();
  // objectInverse() returns this matrix as it stands until attachManip() has supplied a path, so
  // it must start as the identity.
  invObjMatrix.makeIdentity();
  localSize.setValue(0, 0, 0);
  if (YqmResourceMgr* r = YQM_MAIN.resourceMgr) {
    // The INT settings take a pointer to int, so the enum members go in through int copies;
    // uniform_ is an int already.
    int mode = mode_, type = type_, hilite = hilite_;
    r->create("Transform.mode", resourceCB, YqmResourceMgr::INT, &mode, this, resourceUpdateCB);
    r->create("Transform.type", resourceCB, YqmResourceMgr::INT, &type, this, resourceUpdateCB);
    r->create("Transform.typeUniform", resourceCB, YqmResourceMgr::BOOLEAN, &uniform_, this,
              resourceUpdateCB);
    r->create("Transform.selectionHilite", resourceCB, YqmResourceMgr::INT, &hilite, this,
              resourceUpdateCB);
  }
}

// The order matters. Detaching uses the manipulator list and the sensor, and puts the manipulators
// it takes off into idleManips, so the list is deleted after it, the pool is released after that,
// and the sensor goes later still.
YqmTransform::~YqmTransform() {
  sensor->detach();
  detachManipFromAll();
  delete manips;
  for (SoTransformManip* idle : idleManips) idle->unref();
  delete sensor;
  if (xformPath) xformPath->unref();
  if (invObjPath) invObjPath->unref();
  if (planeTarget) planeTarget->unref();
  if (lightTarget) lightTarget->unref();
  if (textureTarget) textureTarget->unref();
  resetXform->unref();
  copyXform->unref();
  scratch->unref();
}

// ---- activation and selection ----------------------------------------------------

int YqmTransform::activate() {
  YqmSelOperation::activate();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  selectionCallback(manager ? manager->getSelectedPath(-1) : nullptr);
  // deactivate() detaches the sensor without clearing xformPath, and attachManip() does nothing
  // for a null path. A path kept from before therefore gets its sensor back here.
  if (xformPath && !sensor->getAttachedNode()) sensor->attach(yqnFullTail(xformPath));
  updateUI(0);
  return 1;
}

// Takes no manipulator off itself: the base version of deselectionCallback() is named outright, so
// the override below is not the one called.
int YqmTransform::deactivate() {
  sensor->detach();
  YqmTool::deactivate(0);
  YqmSelOperation::deselectionCallback(nullptr);
  return 1;
}

int YqmTransform::selectionCallback(SoPath* path) {
  attachManip(path, nullptr, 1);
  setTitle();
  return 1;
}

int YqmTransform::deselectionCallback(SoPath* path) {
  detachManip(path);
  setTitle();
  return 1;
}

void YqmTransform::setType(Type type) {
  if (type == type_) return;
  type_ = type;
  updateUI(0);
}

void YqmTransform::setUniform(int on) {
  uniform_ = on ? 1 : 0;
  updateUI(0);
}

void YqmTransform::setSelectHilite(SelectHilite hilite) {
  // Stored before attachManipToAll(), as attachManip() reads it to choose the kind of manipulator.
  // That call takes the old ones off first, so a change from MANIP to TRACKBALL replaces them.
  hilite_ = hilite;
  if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->setVisibleHighlight(hilite == BOX, hilite != NONE);
  if (hilite == MANIP || hilite == TRACKBALL)
    attachManipToAll();
  else
    detachManipFromAll();
  YqcTitleSelectInit();
}

// ---- the window ----------------------------------------------------------------------

SoTransform* YqmTransform::getXform() {
  // Null means the tool is inactive, which callers must check. An active tool with no object path
  // gets scratch, so there is still a transform to show and edit.
  if (!active) return nullptr;
  if (target_ == OBJECT) return xformPath ? tailXform(xformPath) : scratch;
  return scratch;
}

void YqmTransform::updateUI(int valuesOnly) {
  if (!active) return;
  SoTransform* xform = getXform();
  if (!xform) return;
  SbVec3f v;
  switch (type_) {
    case TRANSLATE: v = xform->translation.getValue(); break;
    case SCALE: v = xform->scaleFactor.getValue(); break;
    // A size is not a field of the transform: it is the object's box multiplied by the scale of
    // the whole path, and is zero when there is no path.
    case SIZE: v = getGlobalBBoxSize(); break;
    case ROTATE:
      getEulerXform(xform, nullptr, angles[0], angles[1], angles[2], 1);
      v.setValue(angles[0], angles[1], angles[2]);
      break;
    default: {
      // For rotation in the scene, the path's whole matrix is split up and m is rebuilt from the
      // rotation alone. Left in, scale and translation would be part of the matrix the angles are
      // read from.
      SbMatrix m = xformPath ? pathMatrix(xformPath) : SbMatrix::identity();
      SbVec3f t, s;
      SbRotation r, so;
      m.getTransform(t, r, s, so);
      r.getValue(m);
      getEulerXform(nullptr, &m, angles[0], angles[1], angles[2], 1);
      v.setValue(angles[0], angles[1], angles[2]);
      break;
    }
  }
  YqcTransformUpdateUI(v[0], v[1], v[2], valuesOnly);
}

// The order here is translate, rotate, scale, size, which is not that of the Type enum, so allowed
// must not be indexed with a Type.
void YqmTransform::setTypeSensitive(int translate, int rotate, int scale, int size) {
  allowed[0] = translate;
  allowed[1] = rotate;
  allowed[2] = scale;
  allowed[3] = size;
  YqcTransformTypeSensitive(translate, rotate, scale, size);
}

void YqmTransform::setXYZSensitive(int x, int y, int z) { YqcTransformXYZSensitive(x, y, z); }

void YqmTransform::replaceName(const char* oldName, const char* newName) {
  YqmSelOperation::replaceName(oldName, newName);
  setTitle();
}

void YqmTransform::setTitle() {
  if (!active) return;
  // Text left null keeps the title that is already showing, as for a plane target that has no
  // plane.
  const char* text = nullptr;
  switch (target_) {
    case OBJECT:
      text = object && manips->getLength() > 0 ? YqnUtil::getName((SoBase*)object) : kNoObjectTitle;
      // An object can be edited in every way, so this lifts limits that another kind of target may
      // have set. The other cases leave the limits alone.
      setTypeSensitive(1, 1, 1, 1);
      setXYZSensitive(1, 1, 1);
      break;
    case PLANE: text = planeTarget ? YqnUtil::getName(planeTarget) : nullptr; break;
    case LIGHT: text = lightTarget ? YqnUtil::getName(lightTarget) : nullptr; break;
    case TEXTURE: text = textureTarget ? YqnUtil::getName(textureTarget) : nullptr; break;
    case VERTEX: text = vertexTarget_ ? vertexTarget_->label : nullptr; break;
    default: break;
  }
  if (text) YqmXt::showObjectTitle(cancelCB, text);
}

// ---- typed values and wheels -------------------------------------------------------------

void YqmTransform::applyRotation(int) {
  // Callers have already checked that getXform() is not null. The angles are taken from angles or
  // sceneAngles, which must be filled in first.
  SoTransform* xform = getXform();
  if (type_ == ROTATE) {
    setEulerXform(angles[0], angles[1], angles[2], xform, nullptr);
  } else {
    SbMatrix m;
    setEulerXform(sceneAngles[0], sceneAngles[1], sceneAngles[2], nullptr, &m);
    // Matrices here apply from left to right, so scene = local * above and local = scene *
    // inverse(above). With 30 degrees above the object and 90 wanted in the scene, about the same
    // axis, the object itself gets 60. Only the rotation is taken from the result, which leaves
    // the object's translation and scale alone.
    SbMatrix local = m * objectInverse();
    SbVec3f t, s;
    SbRotation r, so;
    local.getTransform(t, r, s, so);
    xform->rotation.setValue(r);
  }
}

void YqmTransform::setValue(int axis, float value) {
  SoTransform* xform = getXform();
  if (!xform || axis < 0 || axis > 2) return;
  // An edit that would divide by zero or flatten the object is ignored, and
  // the window shows the values again.
  if (type_ == SCALE && uniform_ && std::fabs(xform->scaleFactor.getValue()[axis]) < 1.0e-6f) {
    updateUI(0);
    return;
  }
  if (type_ == SIZE && std::fabs(getGlobalBBoxSize()[axis]) < 1.0e-6f) {
    updateUI(0);
    return;
  }
  // Recorded after the checks above, so an ignored edit leaves no undo step, and before the first
  // field changes, so the step holds the old values.
  undoStart(nullptr);
  switch (type_) {
    case TRANSLATE: {
      SbVec3f t = xform->translation.getValue();
      t[axis] = value;
      xform->translation.setValue(t);
      break;
    }
    case SCALE: {
      SbVec3f s = xform->scaleFactor.getValue();
      float old = s[axis];
      s[axis] = value;
      // The other axes keep their proportion to the edited one: typing 3 for x in a scale of (2,
      // 1, 4) gives a factor of 1.5 and a scale of (3, 1.5, 6).
      if (uniform_)
        for (int a = 0; a < 3; a++)
          if (a != axis) s[a] *= value / old;
      xform->scaleFactor.setValue(s);
      break;
    }
    case SIZE: {
      // The shown size includes scales above the object, so the object's own scale is multiplied
      // by a ratio instead of being set outright. A size of 4 typed as 6 multiplies it by 1.5.
      float factor = value / getGlobalBBoxSize()[axis];
      SbVec3f s = xform->scaleFactor.getValue();
      for (int a = 0; a < 3; a++)
        if (uniform_ || a == axis) s[a] *= factor;
      xform->scaleFactor.setValue(s);
      break;
    }
    case ROTATE:
      // The three angles make one rotation together, so they are all read from the window and the
      // value argument is not used.
      YqcTransformGetValues(angles[0], angles[1], angles[2]);
      applyRotation(1);
      break;
    default:
      // updateUI() leaves the scene angles it shows in angles, so they are copied over before the
      // window is asked for its numbers.
      sceneAngles[0] = angles[0];
      sceneAngles[1] = angles[1];
      sceneAngles[2] = angles[2];
      YqcTransformGetValues(sceneAngles[0], sceneAngles[1], sceneAngles[2]);
      applyRotation(1);
      break;
  }
  updateNonObj();
}

void YqmTransform::setValueWheel(int axis, float movement) {
  SoTransform* xform = getXform();
  if (!xform || axis < 0 || axis > 2) return;
  // Adding 0.1 before the cut to a whole number makes up for a movement just short of a step: 0.1
  // / 0.033421 is 2.992, which would otherwise count as 2 and not 3. Working on the magnitude and
  // restoring the sign treats both directions alike. No undo step is recorded here, as
  // wheelStartCB() does that once for the reports that follow.
  int steps = int(std::fabs(movement) / kWheelStep + 0.1f);
  if (movement < 0) steps = -steps;
  switch (type_) {
    case TRANSLATE: {
      SbVec3f t = xform->translation.getValue();
      t[axis] += steps * 0.05f;
      xform->translation.setValue(t);
      break;
    }
    case SCALE:
    case SIZE: {
      // One step is one percent, rounded to hundredths: 3 steps give 1.03 and -4 give 0.96.
      float factor = float(int((0.01 * steps + 1.0) * 100 + 0.5)) / 100.0f;
      // At -100 steps the factor would reach 0 and below that turn negative, which would flatten
      // or mirror the object, so the dragger's own minimum is the floor.
      factor = std::max(factor, SoDragger::getMinScale());
      SbVec3f s = xform->scaleFactor.getValue();
      for (int a = 0; a < 3; a++)
        if (uniform_ || a == axis) s[a] *= factor;
      xform->scaleFactor.setValue(s);
      break;
    }
    case ROTATE:
      YqcTransformGetValues(angles[0], angles[1], angles[2]);
      // The wheel lands on whole degrees: 12.7 and 2 steps give 14.7, then 15.2 with the half
      // added, which is cut to 15.
      angles[axis] = float(int(angles[axis] + steps + 0.5f));
      applyRotation(0);
      break;
    default:
      YqcTransformGetValues(sceneAngles[0], sceneAngles[1], sceneAngles[2]);
      sceneAngles[axis] = float(int(sceneAngles[axis] + steps + 0.5f));
      applyRotation(0);
      break;
  }
  updateNonObj();
}

void YqmTransform::wheelStartCB(void*, float) {
  YqmTransform* tool = theTool();
  if (!tool) return;
  // An object's wheel starts as a drag does, so its undo step covers the other selected objects
  // too. Other targets need only the step for scratch.
  if (tool->target_ == OBJECT) {
    if (tool->xformPath) tool->manipStart(tool->xformPath);
  } else {
    tool->undoStart(nullptr);
  }
}

void YqmTransform::reset() {
  SoTransform* xform = getXform();
  if (!xform) return;
  undoStart(nullptr);
  if (currentStep) currentStep->setLabel("Transform", currentStep->direction);
  switch (type_) {
    case TRANSLATE: xform->translation = resetXform->translation; break;
    case SCALE:
    case SIZE:
      // The factors act along the axes that scaleOrientation sets, so the two are reset together.
      xform->scaleFactor = resetXform->scaleFactor;
      xform->scaleOrientation = resetXform->scaleOrientation;
      break;
    case ROTATE: xform->rotation = resetXform->rotation; break;
    default: {
      SbMatrix m;
      resetXform->rotation.getValue().getValue(m);
      // With the inverse of the matrix above the object multiplied in, the object's matrix in the
      // scene becomes m. setMatrix() writes translation and scale as well, unlike applyRotation(),
      // which sets the rotation alone.
      xform->setMatrix(m * objectInverse());
      break;
    }
  }
  updateNonObj();
}

void YqmTransform::copy() {
  SoTransform* xform = getXform();
  if (xform) YqnUtil::copyFields(copyXform, xform);
}

void YqmTransform::paste() {
  SoTransform* xform = getXform();
  if (!xform) return;
  undoStart(nullptr);
  if (currentStep) currentStep->setLabel("Transform", currentStep->direction);
  // copyXform starts with a transform's default values, so a paste before the first copy applies
  // those.
  YqnUtil::copyFields(xform, copyXform);
  updateNonObj();
}

// ---- undo ----------------------------------------------------------------------------------

void YqmTransform::undoStart(SoPath* path) {
  if (!path) path = xformPath;
  YqtUndoNode* step = nullptr;
  if (target_ == OBJECT) {
    SoNode* tail = path ? yqnFullTail(path) : nullptr;
    if (!tail) return;
    // An internal transform is recorded as the node itself, with no kit beside it and no callback
    // to run after undo.
    if (isInternal(tail)) {
      step = new YqtUndoNode(kLabels[OBJECT], tail, nullptr, nullptr, nullptr, 1, 1, 1, 1);
    } else {
      step = new YqtUndoNode(kLabels[OBJECT], nullptr, nullptr, manipUndoCB, this, 1, 1, 1, 1);
      // One step covers the whole list, so undo brings back objects that moved together in one go.
      // Each transform is paired with its kit because the transform node may be swapped for
      // another before the undo, while manipUndoCB() can still reach the current one through the
      // kit.
      for (int i = 0; i < manips->getLength(); i++) {
        YqtManipList::Entry* e = manips->get(i);
        step->addNode(yqnFullTail(e->xformPath), yqnFullTail(e->path));
      }
      // With an empty list, the step still has to hold the one transform about to change.
      if (step->nodes.getLength() == 0) step->addNode(tail, YqnTarvoKit::getTarvoKitFromTail(path, 0));
    }
  } else {
    step = new YqtUndoNode(kLabels[target_], scratch, nullptr, nonObjUndoCB, this, 1, 1, 1, 1);
  }
  // Kept for the length of a drag: manipMotion() and snapDrag() read the starting values from its
  // copies.
  currentStep = step;
  YqtUndo::set(step, 0);
}

// Writes the saved fields into whatever transform each kit holds now. Detaching a manipulator puts
// a plain transform in its place, so the node recorded in the step may no longer be the one in the
// scene.
void YqmTransform::manipUndoCB(void* data, YqtUndoData* undone) {
  YqmTransform* self = (YqmTransform*)data;
  YqtUndoNode* step = (YqtUndoNode*)undone;
  for (int i = 0; i < step->copies.getLength() && i < step->partners.getLength(); i++) {
    SoNode* partner = step->partners[i];
    if (!partner->isOfType(YqnTarvoKit::getClassTypeId())) continue;
    SoNode* part = ((YqnTarvoKit*)partner)->getPart("transform", TRUE);
    YqnUtil::copyFields(part, step->copies[i]);
  }
  SoPath* path = self->xformPath;
  if (path) {
    // setXformPath() does nothing for the path it already has, so it is cleared and set again to
    // work out the box and centre afresh. The extra reference keeps the path alive while the tool
    // lets go of it.
    path->ref();
    self->setXformPath(nullptr);
    self->setXformPath(path);
    path->unref();
  }
  // The undone step's copies must not serve as the starting values of a later motion.
  self->currentStep = nullptr;
  self->updateUI(0);
}

void YqmTransform::nonObjUndoCB(void* data, YqtUndoData*) {
  YqmTransform* self = (YqmTransform*)data;
  self->currentStep = nullptr;
  self->updateNonObj();
}

// ---- dragging --------------------------------------------------------------------------------

void YqmTransform::manipStart(SoPath* path) {
  // This comes before setXformPath(), which may recenter the transform, so that the step holds the
  // values from before that.
  undoStart(path);
  setXformPath(path);
  if (YQM_MAIN.help) {
    if (YQM_MAIN.help->isHelpMode())
      YQM_MAIN.help->onTopic("Transform");
    else
      YQM_MAIN.help->registerContext("Transform");
  }
}

namespace {

// The comparison is exact. An unchanged scale passes it, since a nonzero number divided by itself
// is exactly 1 and multiplying by 1 changes nothing.
template <class Field, class Value>
void setIfChanged(Field& field, const Value& value) {
  if (!(field.getValue() == value)) field.setValue(value);
}

}  // namespace

void YqmTransform::manipMotion(SoPath* path) {
  setXformPath(path);
  SoTransform* dragged = tailXform(path);
  if (mode_ != TOGETHER || manips->getLength() < 2 || !dragged || isInternal(dragged)) return;
  YqtUndoNode* step = (YqtUndoNode*)currentStep;
  if (!step) return;
  // nodes and copies run in parallel, so the dragged node's place also finds its starting values.
  // Without a copy there is nothing to measure the drag against.
  int at = step->nodes.find(dragged);
  if (at < 0 || at >= step->copies.getLength()) return;
  SoTransform* start = (SoTransform*)step->copies[at];
  // Each report is measured from the start of the drag and not from the last report, so rounding
  // errors do not build up. If the dragged object goes from x = 2 to x = 5, one that started at 10
  // is put at 13 however many reports came between.
  SbVec3f move = dragged->translation.getValue() - start->translation.getValue();
  SbVec3f s0 = start->scaleFactor.getValue(), s1 = dragged->scaleFactor.getValue(), ratio;
  // Scale carries over as a ratio: 1 to 2 on the dragged object takes another from 3 to 6. A
  // starting scale near zero gives a ratio of 0 instead of an infinite one.
  for (int a = 0; a < 3; a++) ratio[a] = std::fabs(s0[a]) < 1.0e-6f ? 0.0f : s1[a] / s0[a];
  // The product applies its left side first, so turn is what has to follow the starting rotation
  // to reach the present one. From 30 to 50 degrees it is 20, and an object at 90 about the same
  // axis goes to 110.
  SbRotation turn = start->rotation.getValue().inverse() * dragged->rotation.getValue();
  for (int i = 0; i < step->nodes.getLength() && i < step->copies.getLength(); i++) {
    SoNode* node = step->nodes[i];
    if (node == dragged || !node->isOfType(SoTransformManip::getClassTypeId())) continue;
    // attachManip() gives this name to the manipulators it adds callbacks to; one that loses the
    // name stops following the drag.
    if (strcmp(node->getName().getString(), "Tarvo_Manip") != 0) continue;
    SoTransform* other = (SoTransform*)node;
    SoTransform* snap = (SoTransform*)step->copies[i];
    // Each field set notifies the scene above the object: a field that keeps
    // its value (the scale and turn of a move) is left as it is.
    SbVec3f s = snap->scaleFactor.getValue();
    setIfChanged(other->translation, snap->translation.getValue() + move);
    setIfChanged(other->scaleFactor, SbVec3f(s[0] * ratio[0], s[1] * ratio[1], s[2] * ratio[2]));
    setIfChanged(other->rotation, snap->rotation.getValue() * turn);
  }
}

void YqmTransform::manipFinish(SoPath* path) { snapDrag(path); }

// The data is the list entry's xformPath, as registered with the dragger. detachManip() must
// remove the callbacks with that same pointer before it drops the entry.
void YqmTransform::manipStartCB(void* data, SoDragger*) {
  if (YqmTransform* tool = theTool()) tool->manipStart((SoPath*)data);
}

void YqmTransform::manipMotionCB(void* data, SoDragger*) {
  if (YqmTransform* tool = theTool()) tool->manipMotion((SoPath*)data);
}

void YqmTransform::manipFinishCB(void* data, SoDragger*) {
  if (YqmTransform* tool = theTool()) tool->manipFinish((SoPath*)data);
}

// Runs when the watched transform changes, by a drag or by a typed value, which is why setValue()
// does not refresh the window after an edit to an object.
void YqmTransform::sensorCB(void* data, SoSensor*) { ((YqmTransform*)data)->updateUI(1); }

namespace {

// The first or last hit of a ray through the kit that is not on a dragger.
bool castRay(YqnTarvoKit* kit, const SbVec3f& start, const SbVec3f& direction, bool last,
             bool grid, SbVec3f& point, SbVec3f& normal) {
  // A drag that only turned or scaled the object has no direction of travel, so there is no ray to
  // cast.
  if (direction.length() < 1.0e-9f) return false;
  SbViewportRegion viewport(100, 100);
  auto pick = [&](SoNode* root) -> bool {
    SoRayPickAction action(viewport);
    action.setRay(start, direction);
    // The nearest hit may be on a manipulator, and the last hit may be the one wanted, so the
    // whole list is needed. It is sorted from near to far.
    action.setPickAll(TRUE);
    action.apply(root);
    const SoPickedPointList& hits = action.getPickedPointList();
    int found = -1;
    for (int i = 0; i < hits.getLength(); i++) {
      const SoPath* p = hits[i]->getPath();
      bool onManip = false;
      for (int k = 0; k < yqnFullLength(p); k++)
        if (p->getNode(k)->isOfType(SoTransformManip::getClassTypeId())) onManip = true;
      if (onManip) continue;
      found = i;
      if (!last) break;
    }
    if (found < 0) return false;
    point = hits[found]->getPoint();
    normal = hits[found]->getNormal();
    return true;
  };
  // The kit's own pick style is switched for the box pick and put back at once, so the object
  // stays pickable as it was.
  SoPickStyle* style = (SoPickStyle*)kit->getPart("pickStyle", TRUE);
  int oldStyle = style->style.getValue();
  auto boxPick = [&]() {
    style->style = SoPickStyle::BOUNDING_BOX;
    bool hit = pick(kit);
    style->style = oldStyle;
    return hit;
  };
  // The grid uses the object's box alone. Otherwise the real surface is tried first, and the box
  // stands in when the ray misses it.
  bool hit = grid ? boxPick() : (pick(kit) || boxPick());
  if (hit) return true;
  SbBox3f box = YqnUtil::computeBBox(kit);
  if (box.isEmpty()) return false;
  SbVec3f size = box.getMax() - box.getMin();
  // Only an object thinner than 0.05 along some axis gets the padded box below; for a thicker one,
  // the miss stands.
  if (size[0] >= 0.05f && size[1] >= 0.05f && size[2] >= 0.05f) return false;
  SoSeparator* temp = new SoSeparator;
  // Referenced before the pick, because applying an action to a node nobody holds can delete it.
  temp->ref();
  SoTranslation* at = new SoTranslation;
  at->translation.setValue(box.getCenter());
  SoCube* cube = new SoCube;
  // A flat 2 by 0 by 2 object is picked as a 2 by 0.05 by 2 cube.
  cube->width = std::max(size[0], 0.05f);
  cube->height = std::max(size[1], 0.05f);
  cube->depth = std::max(size[2], 0.05f);
  temp->addChild(at);
  temp->addChild(cube);
  hit = pick(temp);
  temp->unref();
  return hit;
}

}  // namespace

void YqmTransform::snapDrag(SoPath* path) {
  if (mode_ == SEPARATE || mode_ == TOGETHER) return;
  if ((mode_ == SNAP_OBJECT || mode_ == SNAP_ROTATE) && manips->getLength() < 2) return;
  SoTransform* T = tailXform(path);
  if (!T || isInternal(T)) return;
  int index = manips->find(path, 0);
  int dragged = -1;
  for (int i = 0; i < manips->getLength(); i++)
    if (manips->get(i)->xformPath == path || yqnFullTail(manips->get(i)->xformPath) == T)
      dragged = i;
  (void)index;
  if (dragged < 0) return;
  YqnTarvoKit* A = YqnTarvoKit::getTarvoKitFromTail(manips->get(dragged)->path, 0);
  if (!A) return;
  YqtUndoNode* step = (YqtUndoNode*)currentStep;
  // The direction of the drag comes from the step's copy of the transform, so without that copy
  // there is no snap.
  int at = step ? step->nodes.find(T) : -1;
  if (at < 0 || at >= step->copies.getLength()) return;
  SoTransform* start = (SoTransform*)step->copies[at];
  // The centre stays put under the transform's own rotation and scale, so it lies at translation
  // plus center in the space around the object.
  SbVec3f P = T->translation.getValue() + T->center.getValue();
  SbVec3f D = T->translation.getValue() - start->translation.getValue();
  SbVec3f Q, N;
  // The last hit along the direction of travel is the far side of the object as seen from its
  // centre, the side that leads the movement.
  if (!castRay(A, P, D, true, mode_ == SNAP_GRID, Q, N)) return;
  SbVec3f target;
  if (mode_ == SNAP_GRID) {
    YqxGrid::snap(Q, target, 1);
  } else {
    YqnTarvoKit* B = nullptr;
    // With more than two objects in the list, the one nearest its end, other than the dragged one,
    // is the one to snap to.
    for (int i = manips->getLength() - 1; i >= 0 && !B; i--)
      if (i != dragged) B = YqnTarvoKit::getTarvoKitFromTail(manips->get(i)->path, 0);
    if (!B || !YQM_MAIN.projectMgr) return;
    SbMatrix M;
    YqnUtil::getUpDownMatrix(YQM_MAIN.projectMgr->getSelection(), A, B, M);
    SbVec3f mp, md, R, NB;
    // The ray has to be in B's space to be cast through B; the first hit there is brought back
    // with the inverse before it is compared with Q.
    M.multVecMatrix(P, mp);
    M.multDirMatrix(D, md);
    if (!castRay(B, mp, md, false, false, R, NB)) return;
    SbMatrix inv = M.inverse();
    inv.multVecMatrix(R, target);
    if (mode_ == SNAP_ROTATE) {
      SbVec3f nb;
      inv.multDirMatrix(NB, nb);
      // Surfaces that touch face opposite ways, so the dragged object's normal is turned onto the
      // reverse of the other's.
      nb.negate();
      SbMatrix tm;
      tm.setTransform(T->translation.getValue(), T->rotation.getValue(),
                      T->scaleFactor.getValue(), T->scaleOrientation.getValue(),
                      T->center.getValue());
      // The turn moves the contact point, so it is kept in the object's own coordinates and worked
      // out again afterwards. With the old Q, the final move would miss the target.
      SbVec3f localQ;
      tm.inverse().multVecMatrix(Q, localQ);
      T->rotation.setValue(T->rotation.getValue() * SbRotation(N, nb));
      tm.setTransform(T->translation.getValue(), T->rotation.getValue(),
                      T->scaleFactor.getValue(), T->scaleOrientation.getValue(),
                      T->center.getValue());
      tm.multVecMatrix(localQ, Q);
    }
  }
  // Shifts the object by the gap between the two points: with Q at x = 4 and the target at x = 7,
  // it moves by 3. No new undo step is made, so the snap is undone along with the drag.
  T->translation.setValue(T->translation.getValue() + target - Q);
}

// ---- settings and angles --------------------------------------------------------------------

void YqmTransform::resourceCB(const char* name, void* userData, void* value) {
  YqmTransform* self = (YqmTransform*)userData;
  if (!self || !value) return;
  // The value comes as text, and text that is not a number reads as 0, the first entry of each
  // enum. The members are set directly and not through the setters, so no window or manipulator is
  // touched.
  int v = atoi((const char*)value);
  if (!strcmp(name, "Transform.mode"))
    self->mode_ = (Mode)v;
  else if (!strcmp(name, "Transform.type"))
    self->type_ = (Type)v;
  else if (!strcmp(name, "Transform.typeUniform"))
    self->uniform_ = v ? 1 : 0;
  else if (!strcmp(name, "Transform.selectionHilite"))
    self->hilite_ = (SelectHilite)v;
}

void YqmTransform::resourceUpdateCB(const char* name, void* userData, char** value) {
  YqmTransform* self = (YqmTransform*)userData;
  // *value must point to at least VALUE_SIZE bytes. Enum settings are written as their numbers, so
  // renumbering an enum changes what saved settings mean.
  if (!self || !value || !*value) return;
  if (!strcmp(name, "Transform.mode"))
    snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%d", (int)self->mode_);
  else if (!strcmp(name, "Transform.type"))
    snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%d", (int)self->type_);
  else if (!strcmp(name, "Transform.typeUniform"))
    snprintf(*value, YqmResourceMgr::VALUE_SIZE, "%d", self->uniform_);
}

void YqmTransform::getEulerXform(const SoTransform* xform, const SbMatrix* matrix, float& x,
                                 float& y, float& z, int round) {
  importValuesFromInventor(xform, matrix, x, y, z);
  // Rounding serves the display: 12.346 becomes 12.35. Callers that need the full precision pass
  // 0.
  if (!round) return;
  x = roundTo(x, 100);
  y = roundTo(y, 100);
  z = roundTo(z, 100);
}

void YqmTransform::setEulerXform(float& x, float& y, float& z, SoTransform* xform,
                                 SbMatrix* matrix) {
  exportValuesToInventor(x, y, z, xform, matrix);
}
