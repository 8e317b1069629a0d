/*
 * Edits a spline surface through its control points, either directly with a box manipulator
 * (TWEAK) or by bending it along an axis curve (AXIS). One manipulator exists at a time, and its
 * callbacks come back here to tessellate the surface again. Changes such as new steps or joined
 * ends first record a copy of the object, while a complexity change records only the two step
 * counts. Undoing a recorded copy puts another kit in the scene, so the edit has to start again on
 * that one. Potter and primitive objects are first remade by the potter tool.
 */
#include "YqsSplineSurfer.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "YqcSplineSurfer.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXYZText.h"
#include "YqmXt.h"
#include "YqnBendKit.h"
#include "YqnFullPath.h"
#include "YqnPotterKit.h"
#include "YqnSplineSetKit.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsPotter.h"
#include "YqsSurfaceEdits.h"
#include "YqtBoxManip.h"
#include "YqtSplineManip.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"

namespace {

// Once a run, the first time the axis is shown.
int axisHintShown = 0;

bool isSurface(SoNode* node) {
  return node && YqnTarvoKit::getType(node) == YqnTarvoKit::SPLINE &&
         node->isOfType(YqnSplineSurfSetKit::getClassTypeId());
}

SoMFVec3f& ctrlOf(YqnSplineSurfSetKit* kit) {
  return ((SoCoordinate3*)kit->getPart("ctrlCoordinate3", TRUE))->point;
}

// Control points without surface points mean that the tessellation gave no result, which is how
// stepsFit notices steps that are too fine. A kit with no control points has nothing to tessellate
// and passes.
bool hasPoints(YqnSplineSurfSetKit* kit) {
  return kit->getCtrl().getNum() == 0 || ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point.getNum() > 0;
}

}  // namespace

YqsSplineSurfer::YqsSplineSurfer(SoSelection* sel)
    : YqmOperation(sel, 1), axisActive(0), bendCache(nullptr), mode(IDLE), autoUpdate(0),
      setting{"SplineSurfer.autoUpdate", &autoUpdate, 1} {
  cancelCB = YqcSplineSurferCancel;
  strcpy(toolName, "SplineSurfer");
  YqsRegisterSettings(&setting, 1);
}

YqsSplineSurfer::~YqsSplineSurfer() {
  // An edit in progress is ended first, while the manipulator and the bend cache still exist. The
  // later deleteBendCache may then find null, which delete accepts.
  if (active) deactivate(0);
  YqsRemoveSettings(&setting, 1);
  deleteBendCache();
}

// Methods that start from this result do nothing or answer 0 when there is no object or it has
// another class.
YqnSplineSurfSetKit* YqsSplineSurfer::getSurface() {
  return object && object->isOfType(YqnSplineSurfSetKit::getClassTypeId()) ? (YqnSplineSurfSetKit*)object
                                                                             : nullptr;
}

// ---- taking an object --------------------------------------------------------------------

SoSeparatorKit* YqsSplineSurfer::canEditObject(SoNode* node, int ask) {
  if (!node) return nullptr;
  if (isSurface(node)) return (SoSeparatorKit*)node;
  int type = YqnTarvoKit::getType(node);
  if (type == YqnTarvoKit::POTTER || type == YqnTarvoKit::PRIMITIVE) {
    // A mere query accepts the object as convertible and leaves it as it is.
    if (!ask) return (SoSeparatorKit*)node;
    if (!YqmError::userYesNo("If you edit the selected object, you may lose Primitive/Potter information. Ok?"))
      return nullptr;
    // The step is made while the node is unchanged, but set only after the conversion has
    // succeeded. On failure it is deleted and the undo list does not learn of it.
    YqtUndoNode* step =
        new YqtUndoNode("Spline Surfer", node, nullptr, YqmOperation::undoCB, nullptr, 1, 0, 1, 0);
    YqsPotter* potter = YqmToolMgr::toolOf<YqsPotter>(YqmToolMgr::POTTER);
    YqnPotterKit* made = potter ? potter->makePotter(node, 0) : nullptr;
    if (!made || !YQM_MAIN.projectMgr) {
      delete step;
      // A negative ask still puts the question above but suppresses this message.
      if (ask > 0) YqmError::userError("Selected object cannot be edited by \"SplineSurfer\"");
      return nullptr;
    }
    // The callback data is the new object, which did not exist when the step was made.
    step->callbackData = made;
    YqtUndo::set(step, 0);
    // makePotter can hand back the node itself, which then needs no replacing.
    if (made != node) YQM_MAIN.projectMgr->replaceObj((SoSeparatorKit*)node, made, 1);
    geomChanged(made);
    return made;
  }
  if (ask > 0) YqmError::userError("Selected object cannot be edited by \"SplineSurfer\"");
  return nullptr;
}

int YqsSplineSurfer::selectionCallback(SoPath* path) {
  if (!YqmOperation::selectionCallback(path)) return 0;
  if (!isSurface(yqnFullTail(path))) return 1;
  // Opening the dialog may change the mode, so the mode is noted first and put back if the tool is
  // still active.
  int previous = mode;
  YqcSplineSurferNew(nullptr, nullptr, nullptr);
  if (active && previous != mode) setMode(previous, 0);
  YqcSplineSurferToggleInit();
  return 1;
}

void YqsSplineSurfer::activateOp(SoNode* node) {
  YqmOperation::activateOp(node);
  if (!node) return;
  object = (SoSeparatorKit*)node;
  select(object);
  // The undo list is kept here, because canEditObject may just have put the conversion step into
  // it.
  setMode(TWEAK, 0);
}

// Ends idle without selecting the object the way idle mode does: a restart
// on a newly picked surface must find that pick selected.
void YqsSplineSurfer::deactivateOp(int) {
  YqtUndo::reset(1);
  show();
  removeManip();
  mode = IDLE;
  deleteBendCache();
}

// Gives back the reference taken when the mode made the manipulator, after the manipulator has
// left the scene.
void YqsSplineSurfer::removeManip() {
  addRemoveManip(manip, 0);
  if (manip) manip->unref();
  manip = nullptr;
}

void YqsSplineSurfer::deleteBendCache() {
  delete bendCache;
  bendCache = nullptr;
}

// ---- modes ----------------------------------------------------------------------------------

int YqsSplineSurfer::setMode(int m, int resetUndo) {
  if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->deselectAll();
  removeManip();
  if (resetUndo) YqtUndo::reset(1);
  // Must be set before the mode starts: setAxisActive makes its manipulator only when mode is
  // already AXIS.
  mode = m;
  // A mode that cannot start, for instance for want of a surface, falls back to idle. The
  // recursion ends there, since idle starts nothing that could fail.
  if ((m == TWEAK && !setModeTweak(1)) || (m == AXIS && !setModeAxis(1))) {
    setMode(IDLE, 0);
    return 0;
  }
  // The manipulator modes run with the object deselected; idle selects it again.
  if (m == IDLE && object && YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->selectObj(object);
  return 1;
}

int YqsSplineSurfer::setModeTweak(int on) {
  if (!on) {
    removeManip();
    return 1;
  }
  YqnSplineSurfSetKit* kit = getSurface();
  if (!kit) return 0;
  SoCoordinate3* ctrl = (SoCoordinate3*)kit->getPart("ctrlCoordinate3", TRUE);
  SoTransform* xform = (SoTransform*)kit->getPart("transform", TRUE);
  // The box moves the control points, not the surface points. Its two callbacks pass on the
  // changed indices so that the surface follows.
  YqtBoxManip* box = new YqtBoxManip(selection, ctrl, xform, 0, 1, 1, this, nullptr, tweakBoxValCB, 1, nullptr,
                                     tweakVertValCB, 1, 1, getXYZText(0, "Spline Surfer Points"));
  box->ref();
  manip = box;
  addRemoveManip(manip, 1);
  return 1;
}

int YqsSplineSurfer::setModeAxis(int on) {
  removeManip();
  if (!on) return 1;
  YqnSplineSurfSetKit* kit = getSurface();
  if (!kit) return 0;
  // The cache survives a change to another mode and is reused on return. resetAxis and
  // deactivation delete it, and the next start builds it from the kit's axis.
  if (!bendCache) bendCache = new YqnBendKit(&ctrlOf(kit), kit->getAxis());
  setAxisActive(1);
  if (!axisHintShown && YQM_MAIN.info) {
    YQM_MAIN.info->info("To ensure trouble-free interaction, first move cursor over an end-point of the axis "
                        "before doing anything else.");
    axisHintShown = 1;
  }
  // setAxisActive returns nothing and may leave early, so the manipulator itself shows whether the
  // mode has started.
  return manip ? 1 : 0;
}

void YqsSplineSurfer::setAxisActive(int on) {
  // While this flag is 0, computeAxis returns at once, so the axis can be moved without bending
  // the surface.
  axisActive = on;
  YqnSplineSurfSetKit* kit = getSurface();
  if (mode != AXIS || !kit || !bendCache) return;
  // Turning the axis on computes the cache anew, so that bending starts from the axis and the
  // points as they are now.
  if (on) bendCache->computeCache();
  removeManip();
  YqtSplineManip* axis = new YqtSplineManip(selection, bendCache->getAxisCurve(),
                                            (SoTransform*)kit->getPart("transform", TRUE), 1, 1, 0, 1, 1, 1, 0, -1,
                                            axisValCB, this, autoUpdate, 0, nullptr);
  axis->ref();
  axis->setLineWidth(3);
  // The manipulator is rebuilt on a switch, and its colour shows the state: red bends the surface,
  // cyan moves the axis alone.
  axis->setLineMaterial(on ? "diffuseColor 1.0 0.0 0.0" : "diffuseColor 0.0 1.0 1.0");
  manip = axis;
  addRemoveManip(manip, 1);
}

void YqsSplineSurfer::resetAxis() {
  YqnSplineSurfSetKit* kit = getSurface();
  if (!kit) return;
  setUndo("New Axis");
  // The mode value stays AXIS throughout, as setModeAxis(0) only removes the manipulator;
  // setModeAxis(1) depends on that.
  int inAxis = mode == AXIS;
  setModeAxis(0);
  kit->setPart("axis", nullptr);
  // The cache must go along with the axis part, or setModeAxis would reuse the one built for the
  // old axis.
  deleteBendCache();
  if (inAxis) setModeAxis(1);
}

void YqsSplineSurfer::computeAxis(float factor, int) {
  YqnSplineSurfSetKit* kit = getSurface();
  if (!axisActive || !bendCache || !kit) return;
  YqmXt::setCursor(YqmXt::BUSY);
  // A factor of 1 is a plain axis move and records no step here. A factor of 1.5 changes the
  // section size and is recorded before the points change.
  if (std::fabs(factor - 1.0f) >= 1.0e-6f) setUndo("Section Size");
  bendCache->compute(factor);
  kit->tessellate(nullptr);
  YqmXt::setCursor(YqmXt::NORMAL);
}

void YqsSplineSurfer::update() {
  if (mode == AXIS) computeAxis(1.0f, 0);
}

void YqsSplineSurfer::setAutoUpdate(int on) {
  autoUpdate = on ? 1 : 0;
  if (mode == AXIS && manip) ((YqtSplineManip*)manip)->setContinuousNotify(autoUpdate);
  // Runs after switching off as well, so in axis mode the surface catches up with the axis at
  // once.
  update();
}

void YqsSplineSurfer::axisValCB(void* data, YqtSplineManip*) { ((YqsSplineSurfer*)data)->computeAxis(1.0f, 0); }

void YqsSplineSurfer::tweakBoxValCB(void* data, SoMFInt32*& list) {
  if (YqnSplineSurfSetKit* kit = ((YqsSplineSurfer*)data)->getSurface()) kit->tessellate(list);
}

// Wraps the single index in a list of one, so that both callbacks share one path. The list lives
// only for the duration of the call.
void YqsSplineSurfer::tweakVertValCB(void* data, int& index) {
  SoMFInt32 one;
  one.setValue(index);
  SoMFInt32* list = &one;
  tweakBoxValCB(data, list);
}

// ---- regions ------------------------------------------------------------------------------

int YqsSplineSurfer::subdivide() {
  YqnSplineSurfSetKit* kit = getSurface();
  if (mode != TWEAK || !kit || !manip) return 0;
  // Copied because the list belongs to the manipulator, which setMode below replaces.
  SoMFInt32 chosen;
  chosen.copyFrom(((YqtBoxManip*)manip)->getSelection());
  setUndo("Finer Region");
  kit->subdivide(&chosen, 1, 1);
  // The old box was made for the old control points, so entering the mode again builds one for the
  // finer set.
  setMode(TWEAK, 0);
  return 1;
}

void YqsSplineSurfer::hideRegion(int hide) {
  if (!hide)
    if (YqnSplineSurfSetKit* kit = getSurface()) kit->showRegion(nullptr);
}

int YqsSplineSurfer::isHidden() {
  YqnSplineSurfSetKit* kit = getSurface();
  SoNode* shape = kit ? kit->getPart("shape", FALSE) : nullptr;
  // kit cannot be null at this point, since a shape was found in it.
  return shape && kit->getAlternate(shape->getTypeId(), 0) ? 1 : 0;
}

// ---- steps, closing, parts ----------------------------------------------------------------

int YqsSplineSurfer::getSplineSteps(int direction) {
  YqnSplineSurfSetKit* kit = getSurface();
  return kit ? kit->getTessSteps(direction) : 0;
}

// The steps are applied first and judged by the result. On 0 the kit already holds the refused
// steps, and the caller must set the former ones again.
int YqsSplineSurfer::stepsFit(YqnSplineSurfSetKit* kit, int u, int v) {
  kit->setTessSteps(u, 1);
  kit->setTessSteps(v, 0);
  return hasPoints(kit) ? 1 : 0;
}

void YqsSplineSurfer::setSplineSteps(int steps, int direction) {
  YqnSplineSurfSetKit* kit = getSurface();
  if (!kit) return;
  // Steps are held within 1 to 51, so 0 becomes 1 and 80 becomes 51. The comparison below uses the
  // limited value: asking for 80 when the steps are 51 records nothing.
  steps = steps < 1 ? 1 : steps > 51 ? 51 : steps;
  int u = kit->getTessSteps(1), v = kit->getTessSteps(0);
  if ((direction ? u : v) == steps) return;
  setUndo("Spline Steps");
  if (stepsFit(kit, direction ? steps : u, direction ? v : steps)) return;
  stepsFit(kit, u, v);
  char text[160];
  snprintf(text, sizeof text, "The surface would have more than %d points with %d steps; the steps stay at %d.",
           (int)YqnSplineSetKit::MAX_POINTS, steps, direction ? u : v);
  YqmError::userError(text);
}

void YqsSplineSurfer::getJoinEnds(int& u, int& v) {
  YqnSplineSurfSetKit* kit = getSurface();
  u = kit ? kit->isJoinEndsU.getValue() : 0;
  v = kit ? kit->isJoinEndsV.getValue() : 0;
}

void YqsSplineSurfer::setJoinEnds(int u, int v) {
  YqnSplineSurfSetKit* kit = getSurface();
  if (!kit) return;
  // Recorded before the fields change, so that the copy keeps the former settings.
  setUndo("Join Ends");
  kit->isJoinEndsU = u ? 1 : 0;
  kit->isJoinEndsV = v ? 1 : 0;
  kit->tessellate(nullptr);
}

int YqsSplineSurfer::getPart(int part) { return YqsGetSurfacePart(getSurface(), part); }

void YqsSplineSurfer::setPart(int part, int on) {
  YqnSplineSurfSetKit* kit = getSurface();
  if (YqsSetSurfacePart(kit, part, on)) kit->tessellate(nullptr);
}

// ---- complexity -----------------------------------------------------------------------------

int YqsSplineSurfer::changeComplexity(YqnSplineSurfSetKit* kit, float factor) {
  if (!kit || !kit->getSplineSurf(0, 0, 0)) return 0;
  int u = kit->getTessSteps(1), v = kit->getTessSteps(0);
  // A surface of one step each way is left alone, whatever the factor.
  if (u == 1 && v == 1) return 0;
  int newU = u, newV = v;
  YqsScaleSteps(u, v, factor, newU, newV);
  int packed = kit->isPacked();
  // The kit is unpacked for the whole change, so both triangle counts are taken in the same form;
  // it is packed again afterwards.
  if (packed) kit->pack(0);
  int before = YqnUtil::getNumTriangles(kit);
  SoInfo* old = new SoInfo;
  char text[32];
  // The u steps come first and the v steps second, for example "8 4"; undoComplexityCB reads them
  // in that order.
  snprintf(text, sizeof text, "%d %d", u, v);
  old->string = text;
  YqtUndo::set(new YqtUndoNode("Change Complexity", old, kit, undoComplexityCB, this, 1, 0, 0, 0), 0);
  if (!stepsFit(kit, newU, newV)) {
    stepsFit(kit, u, v);
    YqsReportStepsKept(kit);
  }
  int after = YqnUtil::getNumTriangles(kit);
  if (packed) kit->pack(1);
  // The kit need not be the one being edited, and the dialog shows only that one.
  if (kit == object) YqcSplineSurferStepsInit();
  // The triangle counts decide the answer, not whether other steps were asked for.
  return before != after ? 1 : 0;
}

void YqsSplineSurfer::undoComplexityCB(void* data, YqtUndoData* undone) {
  YqtUndoNode* step = (YqtUndoNode*)undone;
  if (!step || step->nodes.getLength() == 0 || step->partners.getLength() == 0) return;
  YqnSplineSurfSetKit* kit = (YqnSplineSurfSetKit*)step->partners[0];
  int u = 0, v = 0;
  // Text that does not give two numbers leaves the surface and the redo step alone.
  if (sscanf(((SoInfo*)step->nodes[0])->string.getValue().getString(), "%d %d", &u, &v) != 2) return;
  // Redo takes the steps the surface has now.
  SoInfo* now = new SoInfo;
  char text[32];
  snprintf(text, sizeof text, "%d %d", kit->getTessSteps(1), kit->getTessSteps(0));
  now->string = text;
  // The inverse is set before the steps change and has the same form, so redo runs through this
  // function too.
  YqtUndo::setInverse(YqtUndoNode::swapBack(step, now, kit, nullptr));
  int packed = kit->isPacked();
  if (packed) kit->pack(0);
  stepsFit(kit, u, v);
  if (packed) kit->pack(1);
  if (kit == ((YqsSplineSurfer*)data)->object) YqcSplineSurferStepsInit();
}

// ---- undo -----------------------------------------------------------------------------------

void YqsSplineSurfer::setUndo(const char* label) {
  if (!object) return;
  YqtUndo::reset(1);
  // The object is also given as partner. That is how undoSplineSurferCB tells a change of the
  // surface from a step without partner, for which it cancels the edit.
  YqtUndo::set(new YqtUndoNode(label, object, object, undoSplineSurferCB, this, 1, 0, 1, 0), 0);
}

void YqsSplineSurfer::undoSplineSurferCB(void* data, YqtUndoData* undone) {
  YqsSplineSurfer* self = (YqsSplineSurfer*)data;
  YqtUndoNode* step = (YqtUndoNode*)undone;
  if (!self || !step || step->copies.getLength() == 0) return;
  if (step->partners.getLength() == 0) {
    self->cancel(nullptr);
    return;
  }
  SoSeparatorKit* current = (SoSeparatorKit*)step->nodes[0];
  SoSeparatorKit* copy = (SoSeparatorKit*)step->copies[0];
  // The roles are swapped: the copy becomes the step's object, and the present kit is what redo
  // brings back.
  YqtUndo::setInverse(YqtUndoNode::swapBack(step, copy, copy, current));
  // The edit ends before the exchange, because its manipulator is tied to parts of the kit that is
  // about to leave the scene.
  if (self->active) self->deactivate(1);
  if (!YQM_MAIN.projectMgr) return;
  YQM_MAIN.projectMgr->replaceObj(current, copy, 1);
  YqnTarvoKit::geomChanged(copy);
  YQM_MAIN.projectMgr->deselectAll();
  // The restored kit is a different node, so it must be selected before the edit starts again,
  // through the dialog if there is one and directly otherwise.
  YQM_MAIN.projectMgr->selectObj(copy);
  if (YqcSplineSurferGetDialog())
    YqcSplineSurferInit();
  else
    self->activate();
}
