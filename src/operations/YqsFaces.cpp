/*
 * Runs the operation that turns the selection into one "Faces" object, made of indexed triangle
 * strips, and edits it. canEditObject checks and converts through merge; activateOp then stores
 * the object, or makes an empty one, and setMode attaches a YqtFacesManip to it. The manipulator
 * reports back through manipCB, which refreshes the triangle count, and manipSelCB, which drops
 * the cached materialIndex. The methods share object, manip and mode, so object must be set before
 * an editing mode is entered. Steps that change geometry record their undo state before the
 * change, and the material methods keep materialIndex in step with coordIndex.
 */
#include "YqsFaces.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSelection.h>

#include <string>
#include <vector>

#include "YqcFaceBuilder.h"
#include "YqcMaterialEditor.h"
#include "YqlDisplayStyle.h"
#include "YqlMaterialEditor.h"
#include "YqlShading.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXYZText.h"
#include "YqnFacesUtil.h"
#include "YqnFacesVertexArr.h"
#include "YqnFullPath.h"
#include "YqnSplineSurfSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtFacesManip.h"
#include "YqtFacesSnapshot.h"
#include "YqtUndo.h"
#include "YqtUndoCollect.h"
#include "YqtUndoNode.h"
#include "YqmObjectsStep.h"

namespace {

// The result can be null, and each caller here tests it before use.
YqlMaterialEditor* materialTool() {
  return YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
}

// Passing TRUE creates the coordinate part when it is missing, so the reference is valid but even
// a read can add a node to the kit. The kit itself must not be null.
SoMFVec3f& pointsOf(SoSeparatorKit* kit) { return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point; }

// Looks without creating the part, and gives null for a null kit, a missing shape or a shape of
// another class. Callers take null as "no strips to work on".
SoIndexedTriangleStripSet* stripsOf(SoSeparatorKit* kit) {
  SoNode* shape = kit ? kit->getPart("shape", FALSE) : nullptr;
  return shape && shape->isOfType(SoIndexedTriangleStripSet::getClassTypeId()) ? (SoIndexedTriangleStripSet*)shape
                                                                                : nullptr;
}

// GROUP is accepted here although makeFaces has no case for it, because merge sends groups down
// its flattening path instead.
bool isConvertible(short type) {
  switch (type) {
    case YqnTarvoKit::FACES: case YqnTarvoKit::QMESH: case YqnTarvoKit::SPLINE: case YqnTarvoKit::POTTER:
    case YqnTarvoKit::PRIMITIVE: case YqnTarvoKit::TEXT3D: case YqnTarvoKit::GROUP:
      return true;
    default:
      return false;
  }
}

// The search starts at the container itself, so a node counts as containing itself; callers rule
// that out by comparing the pointers first.
bool contains(SoNode* container, SoNode* node) {
  SoSearchAction search;
  search.setNode(node);
  search.setInterest(SoSearchAction::FIRST);
  search.apply(container);
  return search.getPath() != nullptr;
}

// The order matters: callers go on only when userConfirm returns 0, the position of "Ok".
const char* kOkCancel[] = {"Ok", "Cancel"};

}  // namespace

YqsFaces::YqsFaces(SoSelection* sel)
    : YqmOperation(sel, 0),
      reduceType(1),
      preserveEdges(1),
      mode(IDLE),
      numSides(-1),
      doEdges(1),
      doSelBox(1),
      materialIndex(-1),
      progress(1),
      reduceTarget(25),
      reduceArr(nullptr),
      reduceState(0),
      stopRequested(0),
      abortRequested(0),
      reducing(0),
      settings{{"Faces.doEdges", &doEdges, 1},
               {"Faces.doSelBox", &doSelBox, 1},
               {"Faces.preserveEdges", &preserveEdges, 1},
               {"Faces.reduceType", &reduceType, 0}} {
  cancelCB = YqcChiselCancelFaces;
  // The table holds addresses of this object's own fields, so the destructor has to remove it,
  // with the same count of 4, before they disappear.
  YqsRegisterSettings(settings, 4);
}

YqsFaces::~YqsFaces() {
  YqsRemoveSettings(settings, 4);
  delete reduceArr;
  reduceArr = nullptr;
}

// ---- tool protocol ----------------------------------------------------------------------------

SoSeparatorKit* YqsFaces::canEditObject(SoNode* node, int ask) {
  // The node is only tested for null. The objects to convert are taken from the project manager's
  // selection inside merge.
  if (!node) return nullptr;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (ask && manager && manager->getNumSelected() >= 2 &&
      YqmError::userConfirm(2, kOkCancel,
                            "More than one object is selected.\nFace Builder will combine them into a single "
                            "\"Faces\"\nobject, with properties of the first selected object. Ok?\n") != 0)
    return nullptr;
  // The flag is passed twice, so without asking nothing is converted: merge then only reports the
  // first selected object if the selection is acceptable.
  return merge(ask, ask);
}

void YqsFaces::activateOp(SoNode* node) {
  YqmOperation::activateOp(node);
  if (node) {
    // The cast is unchecked, so a node passed here has to be a separator kit.
    object = (SoSeparatorKit*)node;
    select(object);
  } else {
    YqnTarvoKit* kit = newFaces();
    create("Faces", kit, 1);
    object = kit;
  }
  // Comes last because setMode builds the manipulator only when object is already set.
  setMode(POLYGONS);
}

// With keepSelection set, the mode and the manipulator stay as they are. Otherwise the switch to
// IDLE removes the manipulator and selects the object again. The reduction data is freed in both
// cases.
void YqsFaces::deactivateOp(int keepSelection) {
  if (!keepSelection) setMode(IDLE);
  delete reduceArr;
  reduceArr = nullptr;
}

int YqsFaces::selectionCallback(SoPath* path) {
  if (!YqmOperation::selectionCallback(path)) return 0;
  SoNode* tail = yqnFullTail(path);
  if (YqnTarvoKit::getType(tail) != YqnTarvoKit::FACES) return 0;
  // The mode is held across YqcFacesNew and set again, so the user's mode survives whatever that
  // call does to it. The dialog is then brought in line with it.
  ptsPolyMode remembered = mode;
  YqcFacesNew(nullptr, nullptr, nullptr);
  setMode(remembered);
  YqcFacesModeInit(mode);
  return 1;
}

void YqsFaces::geomChanged(SoNode* node) {
  YqmOperation::geomChanged(node);
  countChanged(node);
}

// A null node means the object being edited. The same count goes to the display and to the
// reduction threshold, so the two agree.
void YqsFaces::countChanged(SoNode* node) {
  int count = getNumTriangles(node);
  YqcFacesSetCount(count);
  YqcFacesReduceThresInit(count, 0);
}

int YqsFaces::getNumTriangles(SoNode* node) {
  SoNode* of = node ? node : object;
  return of ? YqnUtil::getNumTriangles(of) : 0;
}

// ---- editing --------------------------------------------------------------------------------

void YqsFaces::setMode(ptsPolyMode m) {
  // POINTS and POLYGONS share one manipulator, made on first need, and moving between them only
  // changes its mode. Any other mode takes it away.
  mode = m;
  if (mode == POINTS || mode == POLYGONS) {
    if (!manip && object) {
      manip = new YqtFacesManip(selection, (SoShapeKit*)object, numSides, doEdges, 1, this, manipCB, manipSelCB,
                                getXYZText(0, "Faces"));
      addRemoveManip(manip, 1);
    }
    if (YqtFacesManip* m = getFacesManip()) {
      // POLYGONS corresponds to SELECT and POINTS to BUILD; manipCB does the reverse mapping, so a
      // change to one has to be made in both.
      m->setMode(mode == POLYGONS ? YqtFacesManip::SELECT : YqtFacesManip::BUILD, 0);
      m->setDoBoxManip(doSelBox);
    }
  } else {
    if (manip) addRemoveManip(manip, 0);
    // Clearing the pointer makes the next editing mode build a new manipulator on whatever object
    // is current then.
    manip = nullptr;
    delete reduceArr;
    reduceArr = nullptr;
    // An object without points, such as one just made by newFaces, is not selected.
    if (object && pointsOf(object).getNum() > 0 && YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->selectObj(object);
  }
  geomChanged(nullptr);
}

// This setter and the two below store the value even when there is no manipulator. setMode hands
// the stored values over when it creates one, so a choice made while idle still takes effect.
void YqsFaces::setNumSides(int sides) {
  numSides = sides;
  if (YqtFacesManip* m = getFacesManip()) m->setMaxVerts(sides);
}

void YqsFaces::setDoEdges(int on) {
  doEdges = on ? 1 : 0;
  if (YqtFacesManip* m = getFacesManip()) m->setDoEdges(doEdges);
}

void YqsFaces::setDoSelBox(int on) {
  doSelBox = on ? 1 : 0;
  if (YqtFacesManip* m = getFacesManip()) m->setDoBoxManip(doSelBox);
}

void YqsFaces::deleteSelFaces() {
  if (YqtFacesManip* m = getFacesManip()) m->deleteSelFaces();
}

void YqsFaces::flipSelFaces() {
  if (YqtFacesManip* m = getFacesManip()) m->flipSelFaces();
}

void YqsFaces::splitSelFaces() {
  if (YqtFacesManip* m = getFacesManip()) m->splitSelFaces();
}

void YqsFaces::manipCB(void* tool, YqtFacesManip* m) {
  // The pointer is the "this" that setMode gave to the manipulator's constructor.
  YqsFaces* self = (YqsFaces*)tool;
  switch (m->getChangeType()) {
    case YqtFacesManip::MODE_REQUESTED:
      // A request for any manipulator mode other than BUILD or SELECT ends in IDLE, which removes
      // the manipulator.
      self->setMode(m->getMode() == YqtFacesManip::BUILD    ? POINTS
                    : m->getMode() == YqtFacesManip::SELECT ? POLYGONS
                                                            : IDLE);
      YqcFacesModeInit(self->mode);
      break;
    case YqtFacesManip::FACES_ADDED:
    case YqtFacesManip::FACES_DELETED:
    case YqtFacesManip::UNDONE:
      self->geomChanged(nullptr);
      break;
    default:
      // The base class version is named explicitly so that changes which leave the number of faces
      // alone do not recount the triangles.
      self->YqmOperation::geomChanged(nullptr);
  }
}

// A new choice of faces or vertices: the material index is no longer known,
// and the material tool shows the material of the new choice.
void YqsFaces::manipSelCB(void* tool, YqtFacesManip*) {
  ((YqsFaces*)tool)->materialIndex = -1;
  if (YqlMaterialEditor* material = materialTool()) material->setIndex(-1);
}

void YqsFaces::setUndo(const char* label) {
  // Without an object there is nothing to snapshot, so no step is recorded. Otherwise the step
  // carries undoCB with this tool as its data.
  if (!object) return;
  YqtUndo::set(new YqtUndoNode(label, object, nullptr, undoCB, this, 0, 1, 1, 0), 0);
}

// The object stays the node being edited: its surface is put back from the
// snapshot, and the manipulator selects again on what is there now.
void YqsFaces::undoCB(void* tool, YqtUndoData* undone) {
  YqsFaces* self = (YqsFaces*)tool;
  YqtUndoNode* step = (YqtUndoNode*)undone;
  // nodes[0] is the object to repair and copies[0] its saved state; a step lacking either cannot
  // be replayed.
  if (step->nodes.getLength() < 1 || step->copies.getLength() < 1) return;
  SoShapeKit* kit = (SoShapeKit*)step->nodes[0];
  // The tool may have been closed or moved to another object since the step was recorded, so the
  // manipulator is used only if it is still working on this kit.
  YqtFacesManip* m = self->active && self->object == kit ? self->getFacesManip() : nullptr;
  // The selection refers to positions in the present coordIndex, which restore is about to
  // replace, so it is dropped first.
  if (m) m->deselectFaces(1);
  YqtFacesSnapshot::restore(kit, step->copies[0]);
  if (self->active && self->object == kit) self->geomChanged(nullptr);
}

void YqsFaces::detachSelFaces() {
  YqtFacesManip* m = getFacesManip();
  SoIndexedTriangleStripSet* strips = stripsOf(object);
  if (!m || !strips) return;
  SoIndexedTriangleStripSet* selected = m->getSelFaces();
  // Taking nothing would give an empty copy, and taking as many index entries as the object has
  // would leave the source empty. With 3 triangles, or 12 entries, a selection of 4 or 8 entries
  // passes.
  if (selected->coordIndex.getNum() == 0 || selected->coordIndex.getNum() >= strips->coordIndex.getNum()) {
    YqmError::userError("Please select one or more (but not all) faces to detach");
    return;
  }
  SoSeparatorKit* source = object;
  SoSeparatorKit* copy = (SoSeparatorKit*)YqnUtil::copyNode(source);
  // The copy has no parent until addObjToSameParent, so this reference keeps it alive; it is given
  // back at the end.
  copy->ref();
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)selected->copy();
  // The copy keeps the materials of the faces it takes.
  const SoMFInt32& starts = m->getSelFaceStarts();
  const SoMFInt32& materials = strips->materialIndex;
  int binding = getMaterialBinding((SoShapeKit*)source);
  std::vector<int32_t> kept;
  for (int i = 0; i < starts.getNum(); i++) {
    int start = starts[i];
    // Each face takes four index entries, three corners and a -1, so start / 4 is the face number:
    // start 8 is face 2. For vertex binding the four entries 8 to 11 are all taken, including the
    // separator's, so that materialIndex stays parallel to coordIndex.
    if (binding == SoMaterialBinding::PER_FACE_INDEXED && start / 4 < materials.getNum())
      kept.push_back(materials[start / 4]);
    if (binding == SoMaterialBinding::PER_VERTEX_INDEXED)
      for (int k = start; k < start + 4 && k < materials.getNum(); k++) kept.push_back(materials[k]);
  }
  // With no materials kept the field is emptied, which removes anything that came along with the
  // copied shape.
  shape->materialIndex.setNum((int)kept.size());
  if (!kept.empty()) shape->materialIndex.setValues(0, (int)kept.size(), kept.data());
  copy->setPart("shape", shape);
  YqnFacesUtil::clean(pointsOf(copy), shape->coordIndex);

  // The step is made while the source still has all its faces. Recording is then switched off so
  // that the deletion and the project changes below add no steps of their own, and one Undo
  // reverses the whole detachment.
  YqtUndoNode* step = new YqtUndoNode("Detach Faces", source, copy, undoDetachCB, copy, 0, 0, 1, 0);
  YqtUndo::set(step, 0);
  YqtUndo::setState(YqtUndo::DISABLED);
  // Deleting changes the selection that selected and starts came from, so it must follow the
  // filling of shape and kept.
  m->deleteSelFaces();
  std::string name = std::string(YqnUtil::getName(source)) + "_D";
  YqnUtil::setName(copy, name.c_str());
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (manager) manager->addObjToSameParent(copy, source, 1);
  YqnTarvoKit::geomChanged(copy);
  // The manipulator leaves the source before the selection passes to the copy. This also selects
  // the source again, which deselectAll then clears.
  setMode(IDLE);
  if (manager) {
    manager->deselectAll();
    manager->selectObj(copy);
  }
  reactivate();
  // Set again in case reactivate went through activateOp, which ends in POLYGONS.
  setMode(IDLE);
  YqcFacesInitUI();
  YqtUndo::setState(YqtUndo::RECORDING);
  copy->unref();
}

void YqsFaces::undoDetachCB(void* data, YqtUndoData* undone) {
  YqtUndoNode* step = (YqtUndoNode*)undone;
  SoSeparatorKit* copy = (SoSeparatorKit*)data;
  if (step->nodes.getLength() < 1 || step->copies.getLength() < 1) return;
  SoShapeKit* source = (SoShapeKit*)step->nodes[0];
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  YqmTool* facesTool = YQM_MAIN.toolMgr ? YQM_MAIN.toolMgr->getTool(YqmToolMgr::FACES) : nullptr;
  // Redo brings the detached copy back and takes its faces off the source
  // again: the source's faces as they are now.
  if (manager && facesTool) {
    // The redo step is put together before restore, because it has to capture the source without
    // the detached faces.
    YqtUndoCollect* redo = new YqtUndoCollect(step->label, nullptr, nullptr);
    // The direction is flipped, so a step played as undo leaves one that plays as redo, and the
    // reverse.
    redo->direction = step->direction ? 0 : 1;
    YqmObjectsStep* places = new YqmObjectsStep(step->label);
    SoNodeList detached;
    detached.append(copy);
    places->keepHoldersOf(detached);
    redo->add(places);
    // undoCB casts its data to YqsFaces, so it gets the faces tool here and not the copy that this
    // callback received.
    redo->add(new YqtUndoNode(step->label, source, nullptr, undoCB, facesTool, 0, 1, 1, 0));
    YqtUndo::setInverse(redo);
  }
  YqtFacesSnapshot::restore(source, step->copies[0]);
  if (!manager) return;
  // The operation may be editing the detached copy: it lets go first.
  if (YqmToolMgr* tools = YQM_MAIN.toolMgr) {
    YqmTool* tool = tools->getTool(YqmToolMgr::FACES);
    if (tool && tool->active && tool->object == copy) {
      tool->cancel(copy);
      // cancel may leave the tool active, so that is tested again before it is made to let go.
      if (tool->active) tool->deactivate(1);
    }
  }
  // The selection moves to the source before the copy is removed, so it does not end on an object
  // that has left the project.
  manager->deselectAll();
  manager->selectObj(source);
  manager->removeObj(copy, nullptr, 1);
}

// ---- conversion -----------------------------------------------------------------------------

YqnTarvoKit* YqsFaces::newFaces() {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
  // Inventor gives a new index field and a new point field one default value each, so both are set
  // to length 0 to make the object really empty. The kit is returned without a reference; the
  // caller has to take one or put it in the scene.
  strips->coordIndex.setNum(0);
  kit->setPart("shape", strips);
  pointsOf(kit).setNum(0);
  return kit;
}

SoSeparatorKit* YqsFaces::makeFaces(SoSeparatorKit* object, int convert, int) {
  // The object is converted in place and the same pointer comes back. A type without a case gives
  // null, and merge then discards its undo step.
  switch (YqnTarvoKit::getType(object)) {
    case YqnTarvoKit::FACES:
      break;
    case YqnTarvoKit::SPLINE:
    case YqnTarvoKit::POTTER:
      ((YqnSplineSurfSetKit*)object)->setIsSplineSurfSet(0);
      break;
    case YqnTarvoKit::PRIMITIVE:
    case YqnTarvoKit::TEXT3D: {
      SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
      SoCoordinate3* coords = new SoCoordinate3;
      strips->coordIndex.setNum(0);
      coords->point.setNum(0);
      strips->ref();
      coords->ref();
      // The new geometry is gathered in separate nodes because the old shape is still being read.
      // Only afterwards do they replace the object's parts. Without convert, the object ends up
      // with empty geometry.
      if (convert) YqnFacesUtil::makeFaces(object, nullptr, coords->point, strips->coordIndex, 1);
      ((YqnTarvoKit*)object)->type = YqnTarvoKit::FACES;
      object->setPart("coordinate3", coords);
      object->setPart("shape", strips);
      strips->unref();
      coords->unref();
      break;
    }
    default:
      return nullptr;
  }
  ((SoComplexity*)object->getPart("complexity", TRUE))->value = 0.5f;
  YqnTarvoKit::setCache(object, 0, 1);
  return object;
}

SoSeparatorKit* YqsFaces::merge(int ask, int doIt) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  int count = manager ? manager->getNumSelected() : 0;
  if (count == 0) return nullptr;
  bool convertible = true, allFaces = true;
  for (int i = 0; i < count; i++) {
    short type = YqnTarvoKit::getType(manager->getSelectedObj(i));
    if (!isConvertible(type)) {
      convertible = false;
      break;
    }
    if (type != YqnTarvoKit::FACES) {
      allFaces = false;
      break;
    }
  }
  if (!convertible) {
    if (ask) YqmError::userError("Cannot convert selected object to \"Faces\"\n");
    return nullptr;
  }
  if (!allFaces && ask &&
      YqmError::userConfirm(2, kOkCancel,
                            "Selected object is not of type \"Faces\".\nYou may lose Potter, Spline, 3D text, "
                            "Group\nand other information. Ok?") != 0)
    return nullptr;
  SoSeparatorKit* base = manager->getSelectedObj(0);
  // A mere check ends here, with the first selected object as the answer and nothing changed.
  if (!doIt) return base;

  // A single object that is not a group keeps its identity and is converted in place; one that is
  // already "Faces" is returned without an undo step.
  if (count == 1 && !YqnTarvoKit::isGroupObj(base)) {
    if (YqnTarvoKit::getType(base) == YqnTarvoKit::FACES) return base;
    if (YQM_MAIN.info) YQM_MAIN.info->info("Converting to \"Faces\" object: ", YqnUtil::getName(base), "\n");
    // The step is made before the conversion changes the object but is handed to YqtUndo only on
    // success, so a failed conversion deletes it and leaves no entry.
    YqtUndoNode* step = new YqtUndoNode("Face Builder", base, nullptr, YqmOperation::undoCB, nullptr, 1, 0, 1, 0);
    if (!makeFaces(base, 1, 1)) {
      delete step;
      return nullptr;
    }
    step->callbackData = base;
    YqtUndo::set(step, 0);
    return base;
  }

  if (ask && YQM_MAIN.info) YQM_MAIN.info->info("Merging objects into a single \"Faces\" object...");
  std::vector<SoSeparatorKit*> list;
  SoNodeList held;  // keeps the objects while they leave the selection
  for (int i = 0; i < count; i++)
    if (SoSeparatorKit* kit = manager->getSelectedObj(i)) {
      list.push_back(kit);
      held.append(kit);
    }
  // The list is complete by now, which matters because getSelectedObj reads the selection that
  // this call clears.
  manager->deselectAll();
  // The outermost object holding the base is the base.
  for (bool found = true; found;) {
    // Each pass moves the base one container outwards and starts again. If A lies in B and B in C,
    // a base of A becomes B and then C, where no listed object contains it and the loop stops.
    found = false;
    for (SoSeparatorKit* other : list)
      if (other != base && contains(other, base)) {
        base = other;
        found = true;
        break;
      }
  }
  // Objects inside another listed object are flattened with it, not twice.
  std::vector<SoSeparatorKit*> outer;
  for (SoSeparatorKit* kit : list) {
    bool inner = false;
    for (SoSeparatorKit* other : list)
      if (other != kit && contains(other, kit)) inner = true;
    if (!inner && kit != base) outer.push_back(kit);
  }
  // The base was left out of the loop above and goes in front, so its faces are first in the list
  // to be flattened.
  outer.insert(outer.begin(), base);

  YqnTarvoKit* faces = newFaces();
  // The new kit is not in the scene yet, so this reference protects it while parts are set and its
  // geometry is built.
  faces->ref();
  YqnTarvoKit::setParts(base, faces, 0);
  if (SoNodeKitListPart* children = (SoNodeKitListPart*)faces->getPart("childList", FALSE))
    for (int i = children->getNumChildren() - 1; i >= 0; i--) children->removeChild(i);
  // A group gets its material from its first grouped child, if that child has one, and default
  // drawing hints and shading in place of its own.
  if (YqnTarvoKit::isGroupObj(base)) {
    SoBaseList grouped;
    ((YqnTarvoKit*)base)->getGroupedChildren(grouped);
    if (grouped.getLength() > 0)
      if (SoNode* material = ((SoBaseKit*)grouped[0])->getPart("appearance.material", FALSE))
        faces->setPart("material", material);
    YqlDisplayStyle::setDefaultHints(faces);
    YqlShading::setDefaultParts(faces);
  }
  YqnTarvoKit::setCache(faces, 0, 1);
  SoNodeList objects;
  for (SoSeparatorKit* kit : outer) objects.append(kit);
  SoIndexedTriangleStripSet* strips = stripsOf(faces);
  // This runs while the objects are still in the project, since selection is passed along with
  // them; removal starts only after the faces exist.
  YqnFacesUtil::makeFaces(selection, &objects, pointsOf(faces), strips->coordIndex, 0);
  YqnTarvoKit::geomChanged(faces);

  // The merged objects themselves come back with Undo, where they were.
  YqmObjectsStep* step = new YqmObjectsStep("Face Builder");
  // The holders are noted before anything is removed, as the objects' places could not be read
  // from the scene afterwards.
  step->keepHoldersOf(held);
  for (SoSeparatorKit* kit : list)
    if (kit != base && manager->getObj(YqnUtil::getName(kit)) == kit) manager->removeObj(kit, nullptr, 1);
  // The base is replaced, not removed, so the new object takes over its place.
  manager->replaceObj(base, faces, 1);
  YqnTarvoKit::geomChanged(faces);
  YqtUndo::set(step, 0);
  if (ask && YQM_MAIN.info) YQM_MAIN.info->info("....done\n");
  // Gives back the reference from above without deleting the kit even if the count reaches zero,
  // since it is still returned.
  faces->unrefNoDelete();
  return faces;
}

// ---- materials ------------------------------------------------------------------------------

int YqsFaces::getMaterialFace(SoMaterial* material, int assign) {
  YqtFacesManip* m = getFacesManip();
  SoIndexedTriangleStripSet* strips = stripsOf(object);
  if (!active || !strips || !m || m->getSelFaceStarts().getNum() == 0) return 0;
  // An index settled earlier for this selection is used again until manipSelCB or
  // setMaterialBinding sets it back to -1. Repeated edits of one choice therefore stay on one
  // material.
  if (materialIndex != -1) return materialIndex;
  const SoMFInt32& index = strips->coordIndex;
  const SoMFInt32& starts = m->getSelFaceStarts();
  // Face numbers of the selected start positions.
  std::vector<int> chosen;
  // Walks coordIndex once, counting faces, and relies on starts being in ascending order. With the
  // index 0 1 2 -1 2 1 3 -1 and a start of 4, the -1 at position 3 raises face to 1, and position
  // 4 then records face 1.
  int face = 0, k = 0;
  for (int p = 0; p < index.getNum() && k < starts.getNum(); p++) {
    while (k < starts.getNum() && starts[k] < p) k++;
    if (k < starts.getNum() && starts[k] == p) chosen.push_back(face);
    // A face ends only at a negative entry that follows a corner, so two separators in a row do
    // not count as an extra face.
    if (index[p] < 0 && p > 0 && index[p - 1] >= 0) face++;
  }
  if (chosen.empty()) return 0;
  SoMFInt32& materials = strips->materialIndex;
  // Without assign this is a plain query: the first chosen face decides, and a face beyond the end
  // of the list counts as material 0.
  if (!assign) return chosen[0] < materials.getNum() ? materials[chosen[0]] : 0;
  int faces = YqnFacesUtil::getNumFaces(index);
  // A list of fewer than two entries cannot tell faces apart, so it is widened to one entry per
  // face, all starting at 0.
  if (materials.getNum() < 2) {
    materials.setNum(faces);
    for (int i = 0; i < faces; i++) materials.set1Value(i, 0);
  }
  int current = chosen[0] < materials.getNum() ? materials[chosen[0]] : 0;
  std::vector<char> selected(faces, 0);
  for (int f : chosen)
    if (f < faces) selected[f] = 1;
  // If an unselected face shares the current material, editing it would change that face too, so
  // the chosen faces move to a new index just past the last colour. With 3 colours, 0 to 2, that
  // index is 3. The colour itself is not added here.
  for (int f = 0; f < faces && f < materials.getNum(); f++)
    if (!selected[f] && materials[f] == current) {
      current = material ? material->diffuseColor.getNum() : 0;
      break;
    }
  for (int f : chosen)
    if (f < materials.getNum()) materials.set1Value(f, current);
  materialIndex = current;
  return current;
}

int YqsFaces::numChosen(int vertices) {
  YqtFacesManip* m = active ? getFacesManip() : nullptr;
  if (!m) return 0;
  if (!vertices) return m->getSelFaceStarts().getNum();
  SoMFInt32* chosen = m->getSelCoordsIx();
  int count = 0;
  // Negative entries in the vertex list are no vertices and are left out of the count.
  for (int i = 0; chosen && i < chosen->getNum(); i++)
    if ((*chosen)[i] >= 0) count++;
  return count;
}

int YqsFaces::getMaterialVertex(SoMaterial* material, int assign) {
  YqtFacesManip* m = getFacesManip();
  SoIndexedTriangleStripSet* strips = stripsOf(object);
  SoMFInt32* vertices = m ? m->getSelCoordsIx() : nullptr;
  if (!active || !strips || !vertices) return 0;
  if (materialIndex != -1) return materialIndex;
  const SoMFInt32& index = strips->coordIndex;
  // Turns the chosen point numbers into flags, so each corner that uses a chosen point counts as
  // selected. In the index 0 1 2 -1 2 1 3 -1, choosing point 2 selects positions 2 and 4.
  std::vector<char> marked(pointsOf(object).getNum(), 0);
  for (int i = 0; i < vertices->getNum(); i++)
    if ((*vertices)[i] >= 0 && (*vertices)[i] < (int)marked.size()) marked[(*vertices)[i]] = 1;
  // Takes a position in coordIndex, not a point number. Separators and points outside the
  // coordinate list are never selected.
  auto isSelected = [&](int p) { return index[p] >= 0 && index[p] < (int)marked.size() && marked[index[p]]; };
  SoMFInt32& materials = strips->materialIndex;
  int first = -1;
  for (int p = 0; p < index.getNum() && first < 0; p++)
    if (isSelected(p)) first = p;
  if (first < 0) return 0;
  int current = first < materials.getNum() ? materials[first] : 0;
  if (!assign) return current;
  // Here the list gets one entry per index position, separators included, so that position p means
  // the same in both fields.
  if (materials.getNum() < 2) {
    materials.setNum(index.getNum());
    for (int i = 0; i < index.getNum(); i++) materials.set1Value(i, 0);
  }
  // The same sharing rule as for faces, but separators are skipped; otherwise the 0 in their slots
  // would make material 0 look as if it were used elsewhere.
  for (int p = 0; p < index.getNum() && p < materials.getNum(); p++)
    if (index[p] >= 0 && !isSelected(p) && materials[p] == current) {
      current = material ? material->diffuseColor.getNum() : 0;
      break;
    }
  for (int p = 0; p < index.getNum() && p < materials.getNum(); p++)
    if (isSelected(p)) materials.set1Value(p, current);
  materialIndex = current;
  return current;
}

void YqsFaces::setMaterialBinding(SoShapeKit* kit, SoMaterialBinding::Binding binding) {
  if (!kit) kit = (SoShapeKit*)object;
  if (!kit) return;
  ((SoMaterialBinding*)kit->getPart("materialBinding", TRUE))->value = binding;
  if (SoIndexedTriangleStripSet* strips = stripsOf(kit)) {
    SoMFInt32& materials = strips->materialIndex;
    // Any earlier assignment is lost, because the list is resized and refilled. Two triangles,
    // with 8 index entries, give 2 entries per face or 8 per vertex, all 0; OVERALL gets a single
    // -1, and other bindings get an empty list.
    int count = binding == SoMaterialBinding::OVERALL              ? 1
                : binding == SoMaterialBinding::PER_FACE_INDEXED   ? YqnFacesUtil::getNumFaces(strips->coordIndex)
                : binding == SoMaterialBinding::PER_VERTEX_INDEXED ? strips->coordIndex.getNum()
                                                                   : 0;
    materials.setNum(count);
    for (int i = 0; i < count; i++) materials.set1Value(i, binding == SoMaterialBinding::OVERALL ? -1 : 0);
  }
  // The cached index belonged to the old list, so it is forgotten here and in the material tool.
  materialIndex = -1;
  YqcMaterialEditorUpdateUI();
  if (YqlMaterialEditor* material = materialTool()) material->setIndex(-1);
}

int YqsFaces::getMaterialBinding(SoShapeKit* kit) {
  // A null kit means the object being edited, and with no object at all the answer is OVERALL.
  if (!kit) kit = (SoShapeKit*)object;
  if (!kit) return SoMaterialBinding::OVERALL;
  // Read without making the part: none is the overall default.
  SoMaterialBinding* binding = (SoMaterialBinding*)kit->getPart("materialBinding", FALSE);
  return binding ? binding->value.getValue() : SoMaterialBinding::OVERALL;
}
