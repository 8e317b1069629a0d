// The project manager's selection: objects are selected whole (a pick on a
// grouped member selects its group) and every change reaches the tools, the
// object list window and the menus.
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/misc/SoCallbackList.h>
#include <Inventor/nodes/SoSwitch.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "YqcObjectList.h"
#include "YqmWindowHooks.h"
#include "YqnFullPath.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqnPathRelease.h"
#include "YqtManipList.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqxViewer.h"

namespace {

bool isKit(SoNode* node) { return node && node->isOfType(YqnTarvoKit::getClassTypeId()); }

// Inventor's SoSelection::select looks for each new path among all those
// selected before it, which makes selecting many objects quadratic. Many
// paths are appended to the selection's own list here, the objects already
// selected kept in a hash set; the callbacks are those select() calls.
class SelectionMembers : public SoSelection {
 public:
  static SoPathList& paths(SoSelection* s) { return s->*(&SelectionMembers::selectionList); }
  static SoCallbackList* selected(SoSelection* s) { return s->*(&SelectionMembers::selCBList); }
  static SoCallbackList* changed(SoSelection* s) { return s->*(&SelectionMembers::changeCBList); }
};

class ManyPathsSelected {
 public:
  explicit ManyPathsSelected(SoSelection* selection) : selection(selection) {
    const SoPathList& paths = SelectionMembers::paths(selection);
    for (int i = 0; i < paths.getLength(); i++) objects.insert(yqnFullTail(paths[i]));
  }
  // A path from the selection node, copied as select() copies it.
  void select(SoPath* path) {
    if (!objects.insert(yqnFullTail(path)).second) return;
    SoPath* copy = path->copy();
    copy->ref();
    SelectionMembers::paths(selection).append(copy);
    // Inventor makes a callback list when the first callback is added.
    if (SoCallbackList* callbacks = SelectionMembers::selected(selection)) callbacks->invokeCallbacks(copy);
    if (SoCallbackList* callbacks = SelectionMembers::changed(selection)) callbacks->invokeCallbacks(selection);
    copy->unref();
  }

 private:
  SoSelection* selection;
  std::unordered_set<SoNode*> objects;
};

}  // namespace

void YqmProjectMgr::addSelectionCallbacks() {
  selection->setPickFilterCallback(pickFilterCallback, nullptr, TRUE);
  selection->setPickMatching(FALSE);
  selection->addSelectionCallback(selectionCallback, this);
  selection->addDeselectionCallback(deselectionCallback, this);
}

void YqmProjectMgr::removeSelectionCallbacks() {
  selection->removeSelectionCallback(selectionCallback, this);
  selection->removeDeselectionCallback(deselectionCallback, this);
}

int YqmProjectMgr::selectObj(SoSeparatorKit* object) {
  selectDeselectObj((SoNode*)object, 1);
  return 1;
}

int YqmProjectMgr::deselectObj(SoSeparatorKit* object) {
  selectDeselectObj((SoNode*)object, 0);
  return 1;
}

int YqmProjectMgr::selectObj(const char* name) {
  return selectDeselectObj(objectList ? objectList->findName(name) : nullptr, 1);
}

int YqmProjectMgr::deselectObj(const char* name) {
  return selectDeselectObj(objectList ? objectList->findName(name) : nullptr, 0);
}

int YqmProjectMgr::selectDeselectObj(YqmObject* entry, int select) {
  if (!entry) {
    YqmError::userError("Object not found");
    return 0;
  }
  currentObject = select ? entry : nullptr;
  selectDeselectObj((SoNode*)entry->object, select);
  return 1;
}

int YqmProjectMgr::selectDeselectObj(SoNode* node, int select) {
  SoPath* path = findPath(selection, node);
  if (!path) return 1;
  path->ref();
  selectDeselectPath(path, select);
  path->unref();
  return 1;
}

void YqmProjectMgr::selectDeselectPath(SoPath* path, int select) {
  if (!path) return;
  int selectedAt = -1;
  SoNode* tail = yqnFullTail(path);
  for (int i = 0; i < selection->getNumSelected(); i++)
    if (yqnFullTail(selection->getPath(i)) == tail) selectedAt = i;
  if (select && selectedAt < 0)
    selection->select(path);
  else if (!select && selectedAt >= 0)
    selection->deselect(selectedAt);
}

int YqmProjectMgr::ViewsRedrawAtTheEnd::depth = 0;

YqmProjectMgr::ViewsRedrawAtTheEnd::ViewsRedrawAtTheEnd(SoSelection* selection)
    : selection(selection), before(selection->getNumSelected()) {
  if (depth++ == 0) hold(1, 0);
}

YqmProjectMgr::ViewsRedrawAtTheEnd::~ViewsRedrawAtTheEnd() {
  if (--depth == 0) hold(0, selection->getNumSelected() != before || before > 0);
}

void YqmProjectMgr::ViewsRedrawAtTheEnd::hold(int on, int redraw) {
  YqmMainWindow* window = YQM_MAIN.mainWindow;
  if (!window) return;
  if (window->getViewer()) window->getViewer()->holdSelectionRedraws(on, redraw);
  for (YqxViewer* viewer : window->getViewers()) viewer->holdSelectionRedraws(on, redraw);
}

void YqmProjectMgr::selectAll() {
  ViewsRedrawAtTheEnd views(selection);
  bulkSelect = 1;
  selection->deselectAll();
  // Each object's path is the objects switch's path and the object: found
  // once, not searched for every object, and one path serves them all (the
  // selection keeps a copy). A path made and dropped for each object would
  // be taken off the auditors of every node above the objects, whose lists
  // hold every selected path, one search through them each.
  SoPath* path = objectsSwitch ? findPath(selection, objectsSwitch) : nullptr;
  if (path) path->ref();
  const int above = path ? path->getLength() : 0;
  ManyPathsSelected many(selection);
  for (int i = 0; path && i < objectsSwitch->getNumChildren(); i++) {
    SoNode* child = objectsSwitch->getChild(i);
    if (isKit(child) && ((YqnTarvoKit*)child)->isHidden.getValue()) continue;
    path->append(i);
    if (path->getHead() == selection)
      many.select(path);
    else
      selection->select(path);
    path->truncate(above);
  }
  if (path) path->unref();
  bulkSelect = 0;
  if (getNumSelected() == 1 && !saving && YQM_MAIN.info) YQM_MAIN.info->infoNow(selectionReport(getSelectedObj(0)).c_str());
  YqmXt::flushEvents();
}

void YqmProjectMgr::selectObjs(const SoNodeList& objects) {
  ViewsRedrawAtTheEnd views(selection);
  bulkSelect = 1;
  // An object at the top is selected by the objects switch's path and its
  // place there, learnt once; any other is searched for.
  std::unordered_map<SoNode*, int> placeAtTop;
  for (int i = 0; objectsSwitch && i < objectsSwitch->getNumChildren(); i++)
    placeAtTop.emplace(objectsSwitch->getChild(i), i);
  SoPath* top = objectsSwitch ? findPath(selection, objectsSwitch) : nullptr;
  if (top) top->ref();
  const int above = top ? top->getLength() : 0;
  ManyPathsSelected many(selection);
  for (int i = 0; i < objects.getLength(); i++) {
    auto place = placeAtTop.find(objects[i]);
    SoPath* path = top && place != placeAtTop.end() ? top : findPath(selection, objects[i]);
    if (!path) continue;
    path->ref();
    if (path == top) path->append(place->second);
    if (path->getHead() == selection)
      many.select(path);
    else
      selectDeselectPath(path, 1);
    if (path == top) path->truncate(above);
    path->unref();
  }
  if (top) top->unref();
  bulkSelect = 0;
}

std::string YqmProjectMgr::selectionReport(YqnTarvoKit* kit) {
  return std::string("Selected \"") + YqnTarvoKit::getTypeName(kit) + "\" object: " + YqnUtil::getName(kit) + "\n";
}

void YqmProjectMgr::deselectAll(YqnPathRelease* release) {
  ViewsRedrawAtTheEnd views(selection);
  bulkSelect = 1;
  // The selection's paths and the manipulators' go together.
  YqnPathRelease own;
  if (!release) release = &own;
  if (selection->getNumSelected() > 1) {
    for (int i = 0; i < selection->getNumSelected(); i++) release->hold(selection->getPath(i));
    YqmTransform* tool = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
    YqtManipList* manips = tool ? tool->getManipList() : nullptr;
    for (int i = 0; manips && i < manips->getLength(); i++) release->hold(manips->get(i)->xformPath);
  }
  selection->deselectAll();
  YQU_HOOK(YqmWindowHooks, selectObjSensitive)(nullptr);
  bulkSelect = 0;
}

void YqmProjectMgr::selectParent() {
  YqnTarvoKit* first = getSelectedObj(-1);
  SoSeparatorKit* parent = first ? getParent(first, nullptr) : nullptr;
  if (!parent) return;
  deselectAll();
  selectObj(parent);
}

int YqmProjectMgr::getNumSelected() { return selection->getNumSelected(); }

SoPath* YqmProjectMgr::getSelectedPath(int index) {
  if (index == -1) index = 0;
  if (index < 0 || index >= selection->getNumSelected()) return nullptr;
  return selection->getPath(index);
}

YqnTarvoKit* YqmProjectMgr::getSelectedObj(int index) {
  return YqnTarvoKit::getTarvoKitFromTail(getSelectedPath(index), 0);
}

SoPath* YqmProjectMgr::pickFilterCallback(void*, const SoPickedPoint* pick) {
  SoPath* picked = pick ? pick->getPath() : nullptr;
  if (!picked) return nullptr;
  int innermost = -1;
  if (!YqnTarvoKit::getTarvoKitFromTail(picked, 0, &innermost)) return nullptr;
  // The group above the outermost grouped kit on the path.
  int cut = innermost;
  for (int i = innermost; i >= 0; i--) {
    SoNode* node = picked->getNode(i);
    if (!isKit(node) || !((YqnTarvoKit*)node)->isGrouped.getValue()) continue;
    for (int k = i - 1; k >= 0; k--)
      if (isKit(picked->getNode(k))) {
        cut = k;
        break;
      }
  }
  int start = 0;
  for (int i = 0; i <= cut; i++)
    if (picked->getNode(i)->isOfType(SoSelection::getClassTypeId())) {
      start = i;
      break;
    }
  return picked->copy(start, cut - start + 1);
}

void YqmProjectMgr::selectionCallback(void* data, SoPath* path) {
  YqmProjectMgr* self = (YqmProjectMgr*)data;
  SoNode* tail = path ? yqnFullTail(path) : nullptr;
  if (!self || !isKit(tail)) return;
  YqnTarvoKit* kit = (YqnTarvoKit*)tail;
  bool first = self->selection->getNumSelected() > 0 &&
               yqnFullTail(self->selection->getPath(0)) == kit;
  if (first) {
    self->currentObject = self->objectList ? self->objectList->findObj(kit) : nullptr;
    if (self->currentObject) {
      yqcSelectObject(self->currentObject->name);
      YQU_HOOK(YqmWindowHooks, selectObjSensitive)(kit);
    }
    // Select All reports only a lone object, once it has selected all.
    if (self->selection->getNumSelected() == 1 && !self->saving && !self->bulkSelect && YQM_MAIN.info)
      YQM_MAIN.info->infoNow(selectionReport(kit).c_str());
  }
  YqnTarvoKit::setCache(kit, 0, 0);
  if (YQM_MAIN.toolMgr) YQM_MAIN.toolMgr->selectionCallback(path, self->bulkSelect && !first);
}

void YqmProjectMgr::deselectionCallback(void* data, SoPath* path) {
  YqmProjectMgr* self = (YqmProjectMgr*)data;
  SoNode* tail = path ? yqnFullTail(path) : nullptr;
  if (!self || !isKit(tail)) return;
  YqnTarvoKit* kit = (YqnTarvoKit*)tail;
  self->currentObject = self->objectList ? self->objectList->findObj(kit) : nullptr;
  if (self->currentObject) {
    yqcDeselectObject(self->currentObject->name);
    YQU_HOOK(YqmWindowHooks, selectObjSensitive)(nullptr);
  }
  if (YQM_MAIN.toolMgr) {
    YQM_MAIN.toolMgr->deselectionCallback(path, 0);
    if (YQM_MAIN.toolMgr->inOperation(kit, 0)) return;
  }
  YqnTarvoKit::setCache(kit, 1, 0);
}
