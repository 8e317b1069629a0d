/*
 * Cuts a triangle object while the user moves a plane. A plane change runs computeSlice, which
 * reads points and indices from the snapshot and writes the result into the live object, so moving
 * the plane back within a move restores what an earlier position removed. The first cut that
 * changes something records an undo step, and later cuts of the same move share it. The end of the
 * move closes that step. Activation must come first, since it sets both the object and the
 * snapshot.
 */
#include "YqsSlice.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoTransform.h>

#include "YqcPlaneDialogs.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqsFacesConvert.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"

#include <cstring>

namespace {

SoCoordinate3* coordsOf(SoSeparatorKit* kit) {
  return kit ? (SoCoordinate3*)kit->getPart("coordinate3", TRUE) : nullptr;
}

// The shape in its edit form: an indexed strip set of one triangle per strip.
SoIndexedTriangleStripSet* editShapeOf(SoSeparatorKit* kit) {
  SoNode* shape = kit ? kit->getPart("shape", FALSE) : nullptr;
  if (!shape || !shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId())) return nullptr;
  SoIndexedTriangleStripSet* strips = (SoIndexedTriangleStripSet*)shape;
  const SoMFInt32& index = strips->coordIndex;
  // Four indices make one triangle: 0, 1, 2, -1 passes, while the longer strip 0, 1, 2, 3, -1
  // fails because the fourth index is not -1. The second test refuses a strip that ends early,
  // such as 0, 1, -1, -1.
  for (int i = 3; i < index.getNum(); i += 4)
    if (index[i] != -1 || index[i - 1] < 0) return nullptr;
  // A length that is no multiple of four means an incomplete last triangle. An empty list passes.
  return index.getNum() % 4 == 0 ? strips : nullptr;
}

}  // namespace

YqsSlice::YqsSlice(SoSelection* sel)
    : YqmPlaneOperation(sel),
      snapshot(nullptr),
      continuous(1),
      moveStep(nullptr),
      settings{{"Slice.autoUpdate", &autoUpdate, 1},
               {"Slice.defaultPosition", (int*)&defaultPosition, 0},
               {"Slice.continuous", &continuous, 1},
               {"Slice.endcaps", &endCaps, 1}} {
  cancelCB = YqcChiselCancelSlice;
  strcpy(baseName, "Slice");
  setPlaneCB(this, sliceChangedCB, sliceFinishedCB);
  // Set before registering, so that a saved value read into the field is not overwritten by this
  // default.
  autoUpdate = 0;
  YqsRegisterSettings(settings, 4);
}

YqsSlice::~YqsSlice() {
  YqsRemoveSettings(settings, 4);
  if (snapshot) snapshot->unref();
}

SoSeparatorKit* YqsSlice::canEditObject(SoNode* node, int ask) {
  if (!node) return nullptr;
  short type = YqnTarvoKit::getType(node);
  // The range test depends on the order of the type constants: a type added between FACES and
  // TEXT3D is accepted here.
  if (type < YqnTarvoKit::FACES || type > YqnTarvoKit::TEXT3D) {
    if (ask) YqmError::userError("Selected object cannot be sliced because \nI can't get at the vertices!");
    return nullptr;
  }
  // Without asking, the type decides alone: no dialog appears and the object stays unchanged.
  if (!ask) return (SoSeparatorKit*)node;
  static const char* answers[] = {"Ok", "Cancel"};
  if (type == YqnTarvoKit::FACES) {
    if (YqnTarvoKit::hasMultipleMaterials(node)) {
      if (YqmError::userConfirm(2, answers,
                                "Selected object has materials per face/vertexSlicing it will set a single "
                                "overall material. Ok?") != 0)
        return nullptr;
      SoMaterialBinding* binding =
          (SoMaterialBinding*)((SoSeparatorKit*)node)->getPart("materialBinding", TRUE);
      // The cut writes only points and coordinate indices, so materials per face or vertex would
      // no longer match the new triangles. An overall material does not depend on them.
      binding->value = SoMaterialBinding::OVERALL;
    }
    return (SoSeparatorKit*)node;
  }
  if (YqmError::userConfirm(2, answers,
                            "Selected object is not of type \"Faces\".\nIf you slice, you may lose Potter, "
                            "Spline, 3D text\nand other information. Ok?") != 0)
    return nullptr;
  if (type == YqnTarvoKit::QMESH) {
    YqmError::userError("Selected object cannot be sliced. System not installed correctly");
    return nullptr;
  }
  // No undo step: the conversion is part of starting the slice.
  YqnTarvoKit* faces = YqsFacesOf((SoSeparatorKit*)node);
  // The converted kit takes the old one's place in the scene, so the caller must go on with the
  // returned kit, not with the node it passed.
  if (YqmProjectMgr* manager = YQM_MAIN.projectMgr) manager->replaceObj((SoSeparatorKit*)node, faces, 1);
  YqnTarvoKit::geomChanged(faces);
  return faces;
}

void YqsSlice::takeSnapshot(SoNode* node) {
  if (snapshot) snapshot->unref();
  snapshot = (SoSeparatorKit*)YqnUtil::copyNode(node);
  if (snapshot) snapshot->ref();
}

void YqsSlice::activateOp(SoNode* node) {
  YqmOperation::activateOp(node);
  if (!node) return;
  if (selection) selection->deselectAll();
  // Snapshot and object are set before the plane is placed, because computeSlice needs both as
  // soon as a plane change is reported.
  takeSnapshot(node);
  object = (SoSeparatorKit*)node;
  select(object);
  SoCoordinate3* coords = coordsOf(object);
  setPlaneParam(&coords->point, (SoTransform*)object->getPart("transform", TRUE), 0.65f);
  setDefaultPosition(RIGHT);
  if (YQM_MAIN.info)
    YQM_MAIN.info->info(
        "To ensure trouble-free interaction, first move cursor over the base of the arrow before doing "
        "anything else\n");
}

// Dropping the snapshot also ends the cutting: computeSlice then finds no source shape and
// returns.
void YqsSlice::deactivateOp(int) {
  moveStep = nullptr;
  if (snapshot) snapshot->unref();
  snapshot = nullptr;
}

void YqsSlice::sliceChangedCB(void* slice, const SbPlane& plane) { ((YqsSlice*)slice)->computeSlice(plane); }

void YqsSlice::sliceFinishedCB(void* slice, const SbPlane&) {
  YqsSlice* self = (YqsSlice*)slice;
  self->moveStep = nullptr;
  // Without continuous mode the snapshot remains the object as it was on activation, and the next
  // move cuts that form again.
  if (self->continuous && self->object) self->takeSnapshot(self->object);
}

// The object's points and faces as they were before the move; undoing them
// also makes them the next cut's starting point.
YqtUndoNode* YqsSlice::recordCut() {
  // The move's step is reused only while it is still the latest one. Null tells the caller that
  // this cut made no step of its own.
  if (moveStep && YqtUndo::getData(1, -1) == moveStep) return nullptr;
  SoIndexedTriangleStripSet* shape = editShapeOf(object);
  YqtUndoNode* step = new YqtUndoNode("Slice", coordsOf(object), nullptr, undoSliceCB, this, 1, 1, 0, 1);
  // The order matters: dropUnchangedCut expects the copy of the points at place 0 and that of the
  // shape at place 1.
  step->addNode(shape, nullptr);
  YqtUndo::set(step, 0);
  // The step is read back and remembered only if it is really the latest one now.
  moveStep = YqtUndo::getData(1, -1) == step ? step : nullptr;
  return (YqtUndoNode*)moveStep;
}

// A cut that left the object as it was (the plane beside it) is no step.
void YqsSlice::dropUnchangedCut(YqtUndoNode* step) {
  // Later cuts of a move pass null and stop here. After a drop, the next cut records a step again,
  // until one changes the object.
  if (!step || YqtUndo::getData(1, -1) != step || step->copies.getLength() < 2) return;
  SoCoordinate3* before = (SoCoordinate3*)step->copies[0];
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)step->copies[1];
  if (!(before->point == coordsOf(object)->point) ||
      !(shape->coordIndex == editShapeOf(object)->coordIndex))
    return;
  // Cleared before the step is removed, so that no pointer to it is left.
  moveStep = nullptr;
  YqtUndo::resetData(1, (int)YqtUndo::getList(1)->size() - 1);
}

void YqsSlice::undoSliceCB(void* slice, YqtUndoData*) {
  YqsSlice* self = (YqsSlice*)slice;
  self->moveStep = nullptr;
  if (!self->object) return;
  if (self->continuous) self->takeSnapshot(self->object);
  YqnTarvoKit::geomChanged(self->object);
}

void YqsSlice::computeSlice(const SbPlane& cut) {
  SoIndexedTriangleStripSet* from = editShapeOf(snapshot);
  SoIndexedTriangleStripSet* to = editShapeOf(object);
  if (!from || !to) return;
  // Recorded before the cut writes anything, because the step must copy the points and faces as
  // they still are.
  YqtUndoNode* step = recordCut();
  setOutput(&coordsOf(object)->point, &to->coordIndex);
  if (!initBoolean(&coordsOf(snapshot)->point, &from->coordIndex, PLANE)) return;
  doBoolean(cut);
  finishBoolean();
  // The comparison needs the finished result, so it has to follow finishBoolean.
  dropUnchangedCut(step);
  YqnTarvoKit::geomChanged(object);
}
