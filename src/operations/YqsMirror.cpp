/*
 * Keeps a mirrored copy of an object in step with a plane the user moves. The plane operation
 * reports every change to mirrorChangedCB, and computeMirrorImage then derives the copy's
 * transform and points from the source. The source is referenced from activateOp to deactivateOp,
 * while object stays null until the first change that is not a default placement. deactivate wraps
 * the base version to record the copy for undo.
 */
#include "YqsMirror.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoIndexedShape.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoTransform.h>

#include <string>

#include "YqcPlaneDialogs.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqsFacesConvert.h"
#include "YqnNormTexKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YqmObjectsStep.h"

#include <cstring>
#include "YqsMirrorMath.h"

YqsMirror::YqsMirror(SoSelection* sel)
    : YqmPlaneOperation(sel),
      source(nullptr),
      sourceConverted(0),
      positioning(0),
      settings{{"Mirror.autoUpdate", &autoUpdate, 1}, {"Mirror.defaultPosition", (int*)&defaultPosition, 0}} {
  cancelCB = YqcChiselCancelMirror;
  strcpy(baseName, "Mirror");
  setPlaneCB(this, mirrorChangedCB, nullptr);
  autoUpdate = 1;
  YqsRegisterSettings(settings, 2);
}

YqsMirror::~YqsMirror() {
  YqsRemoveSettings(settings, 2);
  // deactivateOp clears the pointer, so a reference is left to drop here just when no deactivation
  // has run.
  if (source) source->unref();
}

SoSeparatorKit* YqsMirror::canEditObject(SoNode* node, int ask) {
  if (!node) return nullptr;
  short type = YqnTarvoKit::getType(node);
  // This test relies on the order of the type constants: everything from FACES to TEXT3D is
  // accepted as one range.
  if (type < YqnTarvoKit::FACES || type > YqnTarvoKit::TEXT3D) {
    if (ask) YqmError::userError("Selected object cannot be mirrored because \nI can't get at the vertices!");
    return nullptr;
  }
  return (SoSeparatorKit*)node;
}

void YqsMirror::activateOp(SoNode* node) {
  YqmOperation::activateOp(node);
  if (!node) return;
  short type = YqnTarvoKit::getType(node);
  sourceConverted = type == YqnTarvoKit::PRIMITIVE || type == YqnTarvoKit::TEXT3D;
  // Primitives and 3D text are mirrored through a Faces form made for the session. The reference
  // below keeps that form alive, as it is not in the scene.
  source = sourceConverted ? YqsFacesOf((SoSeparatorKit*)node) : (SoSeparatorKit*)node;
  source->ref();
  select((SoSeparatorKit*)node);
  if (selection) selection->deselectAll();
  SoCoordinate3* coords = (SoCoordinate3*)source->getPart("coordinate3", TRUE);
  setPlaneParam(&coords->point, (SoTransform*)source->getPart("transform", TRUE), 0.75f);
  // Placed through this class's own version, so that opening the tool does not already create a
  // copy.
  setDefaultPosition(defaultPosition);
  if (YQM_MAIN.info)
    YQM_MAIN.info->info(
        "To ensure trouble-free interaction, first move cursor over the base of the arrow before doing "
        "anything else\n");
}

void YqsMirror::makeCopy() {
  SoSeparatorKit* copy = (SoSeparatorKit*)YqnUtil::copyNode(source);
  if (!copy) return;
  if (copy->isOfType(SoShapeKit::getClassTypeId())) YqnUtil::replaceManip((SoShapeKit*)copy);
  const char* name = YqnUtil::getName(source);
  YqnUtil::setName(copy, (std::string(name ? name : "") + "_M").c_str());
  copy->ref();
  object = copy;
  // A converted source is not in the scene: its copy goes to the top level.
  if (YqmProjectMgr* manager = YQM_MAIN.projectMgr) {
    if (sourceConverted)
      manager->addObj(copy, YqnUtil::getName(copy), nullptr);
    else
      manager->addObjToSameParent(copy, source, 1);
  }
  YqnTarvoKit::setCache(copy, 0, 1);
  select(copy);
  if (selection) selection->deselectAll();
  YqcMirrorShowName();
}

void YqsMirror::setDefaultPosition(positionType position) {
  // While the flag is set, a plane change may move an existing copy but does not make a new one.
  positioning = 1;
  YqmPlaneOperation::setDefaultPosition(position);
  positioning = 0;
}

int YqsMirror::deactivate(int keepSelection) {
  // The copy is noted and referenced before the base class ends the session, because object may be
  // cleared by then. A cancelled session leaves this null and records nothing.
  SoSeparatorKit* copy = active && !cancelled ? object : nullptr;
  if (copy) copy->ref();
  int result = YqmPlaneOperation::deactivate(keepSelection);
  if (copy) {
    // Kept unless it was empty: undoing the session takes it away again.
    YqmProjectMgr* manager = YQM_MAIN.projectMgr;
    SoSearchAction search;
    search.setNode(copy);
    search.setSearchingAll(TRUE);
    if (manager) search.apply(manager->getSelection());
    // The undo step is recorded for a copy that is still in the scene after deactivation; one that
    // has been taken out needs none.
    if (search.getPath()) {
      YqmObjectsStep* step = new YqmObjectsStep("Mirror");
      SoNodeList made;
      made.append(copy);
      step->keepHoldersOf(made);
      step->leaveOut(copy);
      YqtUndo::set(step, 0);
    }
    copy->unref();
  }
  return result;
}

void YqsMirror::deactivateOp(int) {
  if (!source) return;
  YqnTarvoKit::setCache(source, 1, 1);
  source->unref();
  source = nullptr;
}

// Textures mirror in u; a bend axis follows the mirrored points.
void YqsMirror::computeMirrorTarvo(const SbMatrix& residual) {
  YqnNormTexKit* normTex = (YqnNormTexKit*)object->getPart("normTex", TRUE);
  normTex->isMirrorU = 1;
  normTex->isMirrorV = 0;
  YqnSplineSetKit* axis = (YqnSplineSetKit*)object->getPart("axis", FALSE);
  YqnSplineSetKit* sourceAxis = (YqnSplineSetKit*)source->getPart("axis", FALSE);
  if (!axis || !sourceAxis) return;
  SoMFVec3f& to = ((SoCoordinate3*)axis->getPart("ctrlCoordinate3", TRUE))->point;
  const SoMFVec3f& from = ((SoCoordinate3*)sourceAxis->getPart("ctrlCoordinate3", TRUE))->point;
  YqsMirrorMath::computeMirrorCoords(residual, to.getNum(), 0, from, to);
  // The curve is computed from its control points, so it is rebuilt after they have been mirrored.
  axis->tessellate(nullptr);
}

void YqsMirror::mirrorChangedCB(void* mirror, const SbPlane& plane) {
  ((YqsMirror*)mirror)->computeMirrorImage(plane);
}

void YqsMirror::computeMirrorImage(const SbPlane& plane) {
  if (!source) return;
  if (!object && !positioning) makeCopy();
  if (!object) return;
  SbMatrix residual;
  // The copy is derived from the source on every call and not from its own last state, so a long
  // drag adds up no rounding errors and no repeated reflections.
  YqsMirrorMath::computeMirrorTransform(plane, *(SoTransform*)source->getPart("transform", TRUE),
                                        *(SoTransform*)object->getPart("transform", TRUE), residual);
  if (object->isOfType(YqnTarvoKit::getClassTypeId())) computeMirrorTarvo(residual);
  // The point and index work below applies to Faces objects; the other types are finished here
  // with the transform and what computeMirrorTarvo did.
  if (YqnTarvoKit::getType(object) != YqnTarvoKit::FACES) return;
  SoNode* from = source->getPart("shape", FALSE);
  SoNode* to = object->getPart("shape", FALSE);
  if (!from || !to || !from->isOfType(SoIndexedShape::getClassTypeId()) ||
      !to->isOfType(SoIndexedShape::getClassTypeId()))
    return;
  YqsMirrorMath::computeMirrorFaces(residual, ((SoCoordinate3*)source->getPart("coordinate3", TRUE))->point,
                                    ((SoIndexedShape*)from)->coordIndex,
                                    ((SoCoordinate3*)object->getPart("coordinate3", TRUE))->point,
                                    ((SoIndexedShape*)to)->coordIndex);
  YqnTarvoKit::geomChanged(object);
}
