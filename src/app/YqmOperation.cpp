/*
 * Runs a modelling operation from the selected object to the finished edit. activate() readies the
 * selection and calls activateOp(), where a derived tool sets object and manip; deactivate() lets
 * the tool finish, takes the manipulator out and either drops an empty object or selects the
 * edited one. The plane operation builds on this by making its manipulator the base's manip and
 * keeping plane in step with it. Its drags reach the callbacks of setPlaneCB() through a one-shot
 * sensor, and setPlaneParam() supplies the box and size from which the default planes are worked
 * out.
 */
#include "YqmOperation.h"

#include <Inventor/SoLists.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/sensors/SoOneShotSensor.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXYZText.h"
#include "YqnFullPath.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqmTransform.h"
#include "YqtPlaneManip.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"
#include "YqmObjectsStep.h"

YqmOperation::YqmOperation(SoSelection* sel, int needs)
    : YqmSelOperation(sel), needsSelection(needs), manip(nullptr), xyzText{nullptr, nullptr} {
  baseName[0] = '\0';
}

YqmOperation::~YqmOperation() {
  // Virtual calls made here no longer reach a derived class, so a class with its own cleanup has
  // to deactivate in its own destructor, as the plane operation does.
  if (active) {
    deactivate(0);
    active = 0;
  }
  delete xyzText[0];
  delete xyzText[1];
}

// An override may refuse an object with null or answer with another one, and activate() goes on
// with whatever comes back.
SoSeparatorKit* YqmOperation::canEditObject(SoNode* node, int) {
  return node && node->isOfType(SoSeparatorKit::getClassTypeId()) ? (SoSeparatorKit*)node : nullptr;
}

int YqmOperation::reactivate() {
  // Passing 1 keeps the deactivation from replacing the current selection with the object just
  // edited, since activate() reads that selection next.
  deactivate(1);
  return activate();
}

// The base has nothing to edit. An override sets both members here, because activate() reads them
// right after the call.
void YqmOperation::activateOp(SoNode*) {
  object = nullptr;
  manip = nullptr;
}

int YqmOperation::activate() {
  if (active) return 1;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  SoSeparatorKit* target = manager ? manager->getSelectedObj(-1) : nullptr;
  // An operation that needs no selection goes on without a target, and activateOp() then gets
  // null.
  if (needsSelection && !target) {
    YqmError::userError("Please select an object to work on");
    return 0;
  }
  // The selection is copied first because the calls below change it. As unduplicate() may give
  // back another node, the results are selected anew and the last of them becomes the target.
  if (target && manager) {
    SoNodeList chosen;
    for (int i = 0; i < manager->getNumSelected(); i++)
      if (YqnTarvoKit* kit = manager->getSelectedObj(i)) chosen.append(kit);
    // A duplicate is replaced by its own copy before it is changed.
    for (int i = 0; i < chosen.getLength(); i++)
      chosen.set(i, manager->unduplicate((SoSeparatorKit*)chosen[i]));
    manager->deselectAll();
    for (int i = 0; i < chosen.getLength(); i++) manager->selectObj((SoSeparatorKit*)chosen[i]);
    target = chosen.getLength() ? (SoSeparatorKit*)chosen[chosen.getLength() - 1] : nullptr;
  }
  // One incomplete object among those selected stops the activation, before the tool has been made
  // active.
  if (target && manager)
    for (int i = 0; i < manager->getNumSelected(); i++)
      if (!hasItsParts(manager->getSelectedObj(i))) return 0;
  if (target) {
    target = canEditObject(target, 1);
    if (!target) return 0;
  }
  YqmTool::activate();
  if (target) YqnTarvoKit::setCache(target, 0, 1);
  activateOp(target);
  // This clears the selection when there is a manipulator, so everything taken from the selection
  // must be read before it.
  addRemoveManip(manip, 1);
  if (object) {
    // This reference is held until deactivate() releases it, even if the object leaves the scene
    // meanwhile.
    object->ref();
    if (manager) manager->show(object);
    if (object != target) YqnTarvoKit::setCache(object, 0, 1);
  }
  return 1;
}

int YqmOperation::hasItsParts(YqnTarvoKit* kit) {
  // A null kit passes as complete.
  const char* part = kit ? kit->missingPart() : nullptr;
  if (!part) return 1;
  // The text starts with the quote that closes the object's name. For a part called shape it ends
  // in: its part "shape" is missing or incomplete.
  std::string why = std::string("\" cannot be edited: its part \"") + part + "\" is missing or incomplete.";
  YqmError::userError("Object \"", YqnUtil::getName((SoBase*)kit), why.c_str());
  return 0;
}

int YqmOperation::deactivate(int keepSelection) {
  if (!active) return 1;
  // The derived tool finishes first, while object and manip are still set.
  deactivateOp(keepSelection);
  addRemoveManip(manip, 0);
  manip = nullptr;
  YqtUndo::reset(1);
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (object) {
    // The removal of an empty object tells every tool working on it to
    // cancel; this one is done with it already.
    SoSeparatorKit* kit = object;
    object = nullptr;
    if (cancelled) {
      kit->unref();
    } else if (isEmptyObj(kit)) {
      // The reference from activate() carries the kit through its removal and is given back only
      // afterwards.
      if (manager) {
        manager->deselectAll();
        manager->removeObj(kit, nullptr, 1);
      }
      kit->unref();
      if (YQM_MAIN.info) YQM_MAIN.info->info("Empty object not added to scene\n");
    } else {
      YqnTarvoKit::setCache(kit, 1, 1);
      // Adding the manipulator cleared the selection, so the edited object is selected again
      // unless the caller wants the selection left alone.
      if (!keepSelection && manager) {
        manager->deselectAll();
        manager->selectObj(kit);
      }
      kit->unref();
    }
  }
  YqmTool::deactivate(0);
  if (manager) manager->autoSave(0);
  return 1;
}

// Gives 1 only for an object other than the current one that canEditObject() accepts.
int YqmOperation::selectionCallback(SoPath* path) {
  if (!active || !object || !path) return 0;
  SoNode* tail = yqnFullTail(path);
  if (tail == object) return 0;
  return canEditObject(tail, 0) ? 1 : 0;
}

int YqmOperation::deselectionCallback(SoPath* path) { return YqmSelOperation::deselectionCallback(path); }

int YqmOperation::isEmptyObj(SoSeparatorKit* kit) {
  // Only a shape kit with no points counts as empty, so deactivate() keeps kits of other kinds.
  if (!kit || !kit->isOfType(SoShapeKit::getClassTypeId())) return 0;
  SoCoordinate3* c = (SoCoordinate3*)kit->getPart("coordinate3", TRUE);
  return c && c->point.getNum() == 0 ? 1 : 0;
}

void YqmOperation::geomChanged(SoNode* node) { YqnTarvoKit::geomChanged(node ? node : object); }

void YqmOperation::addRemoveManip(SoSeparator* m, int add) {
  // Without a manipulator nothing happens, so such an operation leaves the selection and the
  // viewers' mode as they are.
  if (!m || !selection) return;
  int at = selection->findChild(m);
  if (add) {
    // The lookup keeps a manipulator from being inserted twice. At index 0 it is traversed before
    // the other children.
    if (at < 0) selection->insertChild(m, 0);
    if (YQM_MAIN.projectMgr) YQM_MAIN.projectMgr->deselectAll();
    if (YQM_MAIN.toolMgr)
      if (YqmTool* material = YQM_MAIN.toolMgr->getTool(YqmToolMgr::MATERIAL))
        ((YqmSelOperation*)material)->selectionCallback(nullptr);
  } else if (at >= 0) {
    selection->removeChild(at);
  }
  if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->setViewersPtEditMode(add);
}

const char* YqmOperation::createObjectName(const char* base) {
  // The buffer is shared by all calls, so a result must be copied before the next one; create()
  // copies it into objectName.
  static char buffer[1024 + 16];
  std::string name = base ? base : "";
  Counter* counter = nullptr;
  for (Counter& c : counters)
    if (c.name == name) counter = &c;
  if (!counter) {
    counters.push_back({name.substr(0, 31), 1});
    // The pointer is taken after the push, which may move the counters.
    counter = &counters.back();
  }
  // The number has at least three digits: a base of Box gives Box001, then Box002, and after
  // Box999 comes Box1000.
  snprintf(buffer, sizeof buffer, "%s%.3d", name.c_str(), counter->next++);
  return buffer;
}

int YqmOperation::create(const char* base, SoSeparatorKit* kit, int unique) {
  // baseName also becomes the first half of a plane manipulator's name.
  snprintf(baseName, sizeof baseName, "%s", base ? base : "");
  const char* name = unique ? createObjectName(base) : base;
  snprintf(objectName, sizeof objectName, "%s", name ? name : "");
  if (!YQM_MAIN.projectMgr) return 0;
  YqmObjectsStep* step = new YqmObjectsStep("Create Object");
  // The switch's children are kept before addObj() so that undoing takes the new object out again.
  step->keep(nullptr);
  step->selectWhatComes();
  YQM_MAIN.projectMgr->addObj(kit, objectName, nullptr);
  YqtUndo::set(step, 0);
  return 1;
}

// Index 0 or 1 picks the text, which is made on first use and owned by the operation. A null label
// leaves an existing text's label as it is.
YqmXYZText* YqmOperation::getXYZText(int index, const char* label) {
  if (index < 0 || index > 1) return nullptr;
  if (!xyzText[index])
    xyzText[index] = new YqmXYZText(1, 1, index == 0 ? 1 : 0, label);
  else if (label && strcmp(label, xyzText[index]->label) != 0)
    xyzText[index]->setLabel(label);
  return xyzText[index];
}

void YqmOperation::undoCB(void* data, YqtUndoData* undone) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  SoSeparatorKit* old = (SoSeparatorKit*)data;
  if (!manager || !old) return;
  YqtUndoNode* step = (YqtUndoNode*)undone;
  // Redoing puts the changed objects back as they are now, where they are.
  YqmObjectsStep* redo = new YqmObjectsStep(step->label);
  redo->direction = step->direction ? 0 : 1;
  SoNodeList holders;
  holders.append(old);
  for (int i = 0; i < step->partners.getLength(); i++)
    if (step->partners[i]) holders.append(step->partners[i]);
  // The holders are kept before anything moves. The partners are kept as holders as well, since
  // copies may be put inside them.
  redo->keepHoldersOf(holders);
  for (int i = 0; i < step->partners.getLength(); i++) redo->keep(step->partners[i]);
  // The parent is looked up while the old object is still in the scene.
  SoSeparatorKit* parent = manager->getParent(old, nullptr);
  // One object in the place of the one it became; several after it.
  bool inPlace = step->copies.getLength() == 1 && !(step->partners.getLength() && step->partners[0]);
  if (!inPlace) manager->removeObj(old, nullptr, 1);
  for (int i = 0; i < step->copies.getLength(); i++) {
    // Copy i goes under partner i, or under the old parent where there is no such partner.
    SoSeparatorKit* at = i < step->partners.getLength() && step->partners[i]
                             ? (SoSeparatorKit*)step->partners[i]
                             : parent;
    SoSeparatorKit* copy = (SoSeparatorKit*)step->copies[i];
    if (copy->isOfType(SoShapeKit::getClassTypeId())) YqnUtil::replaceManip((SoShapeKit*)copy);
    if (inPlace)
      manager->replaceObj(old, copy, 1);
    else
      manager->addObjToParent(copy, at, 1, 1);
    YqnTarvoKit::geomChanged(copy);
  }
  if (inPlace) manager->deselectAll();
  YqtUndo::setInverse(redo);
}

// ---- the plane operation ----------------------------------------------------------

YqmPlaneOperation::YqmPlaneOperation(SoSelection* sel)
    : YqmOperation(sel, 1), defaultPosition(RIGHT), xform(nullptr), size(0.0f), autoUpdate(1),
      userData(nullptr), changedCB(nullptr), finishedCB(nullptr), plane(SbVec3f(1, 0, 0), 0),
      planeManip(nullptr), pendingChange(new SoOneShotSensor(pendingChangeCB, this)),
      changePending(0) {
  // An empty box makes getDefaultPlane() put its planes through the origin until points are given.
  box.makeEmpty();
}

YqmPlaneOperation::~YqmPlaneOperation() {
  // Deactivating here still reaches this class's version, which uses the sensor, so the sensor is
  // deleted afterwards. Clearing active keeps the base destructor from doing it again.
  if (active) {
    deactivate(0);
    active = 0;
  }
  delete pendingChange;
}

// The transform window lets go of the plane with the manipulator.
int YqmPlaneOperation::deactivate(int keepSelection) {
  if (!active) return 1;
  // A change still waiting is dropped, not delivered.
  pendingChange->unschedule();
  changePending = 0;
  if (planeManip && YQM_MAIN.toolMgr)
    if (YqmTransform* transform = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM))
      if (transform->getTargetKind() == YqmTransform::PLANE) transform->resetNonObj();
  planeManip = nullptr;
  return YqmOperation::deactivate(keepSelection);
}

void YqmPlaneOperation::setPlaneCB(void* data, PlaneCB changed, PlaneCB finished) {
  userData = data;
  changedCB = changed;
  finishedCB = finished;
}

void YqmPlaneOperation::setPlaneParam(SoMFVec3f* points, SoTransform* t, float s) {
  // Null points keep the earlier box, while the transform and size are replaced all the same.
  if (points) YqnUtil::computeBBoxCoords(*points, box);
  xform = t;
  size = s;
}

void YqmPlaneOperation::setDefaultPosition(positionType position) {
  SbPlane p = getDefaultPlane(position);
  // With automatic update off the plane still moves, but the callback waits for update().
  if (autoUpdate && changedCB) changedCB(userData, p);
}

void YqmPlaneOperation::flipDirection() {
  SbPlane p = getFlipPlane();
  if (autoUpdate && changedCB) changedCB(userData, p);
}

void YqmPlaneOperation::update() {
  // Runs both callbacks whatever autoUpdate says, which makes it the way to apply a plane by hand.
  if (changedCB) changedCB(userData, plane);
  if (finishedCB) finishedCB(userData, plane);
}

SbPlane YqmPlaneOperation::getDefaultPlane(positionType position) {
  defaultPosition = position;
  // Each plane lies size times the box's extent from its centre, along its normal. For x from 0 to
  // 4 and size 0.5, RIGHT gives 2 + 4 * 0.5 = 4 and LEFT gives -(2 - 4 * 0.5) = 0; size 0 puts
  // both through the centre.
  SbVec3f c = box.isEmpty() ? SbVec3f(0, 0, 0) : box.getCenter();
  SbVec3f d = box.isEmpty() ? SbVec3f(0, 0, 0) : box.getMax() - box.getMin();
  SbVec3f normal;
  float distance = 0;
  switch (position) {
    case FRONT: normal.setValue(0, 0, 1); distance = c[2] + d[2] * size; break;
    case RIGHT: normal.setValue(1, 0, 0); distance = c[0] + d[0] * size; break;
    case TOP: normal.setValue(0, 1, 0); distance = c[1] + d[1] * size; break;
    // The distance is measured along the normal, so a normal pointing down an axis needs the
    // coordinate's sign reversed.
    case BACK: normal.setValue(0, 0, -1); distance = -(c[2] - d[2] * size); break;
    case LEFT: normal.setValue(-1, 0, 0); distance = -(c[0] - d[0] * size); break;
    default: normal.setValue(0, -1, 0); distance = -(c[1] - d[1] * size); break;
  }
  normal.normalize();
  return createPlaneManip(SbPlane(normal, distance));
}

SbPlane YqmPlaneOperation::getFlipPlane() {
  // Negating both parts keeps the same points and swaps the sides: normal (1, 0, 0) at 3 becomes
  // (-1, 0, 0) at -3.
  SbVec3f normal = -plane.getNormal();
  return createPlaneManip(SbPlane(normal, plane.getDistanceFromOrigin() * -1.0f));
}

// Each new manipulator is named after the tool and the object, handed to the
// transform window and clears the undo history.
SbPlane YqmPlaneOperation::createPlaneManip(const SbPlane& p) {
  // A change waiting from the former manipulator is dropped; setDefaultPosition() and
  // flipDirection() report the new plane themselves.
  pendingChange->unschedule();
  changePending = 0;
  addRemoveManip(manip, 0);
  SbPlane given = p;
  planeManip = new YqtPlaneManip(selection, &given, xform, planeChangedCB, planeFinishedCB, this);
  // The base knows only manip, and through it deactivate() takes this node out of the scene.
  manip = planeManip;
  addRemoveManip(manip, 1);
  std::string name = std::string(baseName) + ":" + (object ? YqnUtil::getName(object) : "");
  YqnUtil::setName(planeManip, name.c_str());
  if (YQM_MAIN.toolMgr)
    if (YqmTransform* transform = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM)) {
      transform->setPlaneManip(planeManip, YqmTransform::DEFAULT);
      transform->setTypeSensitive(1, 1, 0, 0);
    }
  YqtUndo::reset(1);
  // The plane is read back, so it is the one the manipulator really holds.
  plane = planeManip->getPlane();
  return plane;
}

void YqmPlaneOperation::planeChangedCB(void* data, YqtPlaneManip* moved) {
  YqmPlaneOperation* self = (YqmPlaneOperation*)data;
  // Reports from a manipulator that has been replaced or let go are ignored.
  if (moved != self->planeManip) return;
  self->plane = moved->getPlane();
  if (YQM_MAIN.toolMgr)
    if (YqmTransform* transform = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM))
      transform->updatePlaneManip();
  if (self->autoUpdate && self->changedCB) {
    // The plane is already up to date while the callback waits: three moves before the sensor
    // fires give one call, with the third plane.
    self->changePending = 1;
    self->pendingChange->schedule();
  }
}

void YqmPlaneOperation::planeFinishedCB(void* data) {
  YqmPlaneOperation* self = (YqmPlaneOperation*)data;
  // The last move is delivered first, so the changed callback has seen the final plane before the
  // finished one runs.
  self->runPendingChange();
  if (self->autoUpdate && self->finishedCB) self->finishedCB(self->userData, self->plane);
}

void YqmPlaneOperation::pendingChangeCB(void* data, SoSensor*) {
  ((YqmPlaneOperation*)data)->runPendingChange();
}

void YqmPlaneOperation::runPendingChange() {
  pendingChange->unschedule();
  // The sensor and the end of a drag both lead here, and the flag lets only the first of them
  // deliver the change.
  if (!changePending) return;
  changePending = 0;
  if (autoUpdate && changedCB) changedCB(userData, plane);
}
