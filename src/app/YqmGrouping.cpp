// Structural changes of the user's objects through the project manager:
// grouping, dissolving groups, duplicates, cut, copy, paste and inserting a
// loaded or pasted scene, each recorded as one undo step.
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmObjectList.h"
#include "YqmProjectMgr.h"
#include "YqmToolHooks.h"
#include "YqmToolMgr.h"
#include "YqcObjectList.h"
#include "YqmWindowHooks.h"
#include "YqmXt.h"
#include "YqnFullPath.h"
#include "YqnHeldNames.h"
#include "YqnPathRelease.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqnVRMLUtil.h"
#include "YqtUndo.h"
#include "YqmObjectsStep.h"
#include "YqxClipboard.h"
#include "YqxGrid.h"

namespace {

int groupCounter = 1;
int askedConversion = 0;

bool isKit(SoNode* node) { return node && node->isOfType(YqnTarvoKit::getClassTypeId()); }

bool isUnpickable(YqnTarvoKit* kit) {
  SoPickStyle* style = (SoPickStyle*)kit->getPart("pickStyle", FALSE);
  return style && style->style.getValue() == SoPickStyle::UNPICKABLE;
}

// The object a selected path stands for: a level of a level-of-detail
// object stands for the whole object.
YqnTarvoKit* objectOfPath(SoPath* path) {
  YqnTarvoKit* object = YqnTarvoKit::getTarvoKitFromTail(path, 0);
  if (object && object->isLOD.getValue()) {
    YqnTarvoKit* whole = YqnTarvoKit::getTarvoKitFromTail(path, 1);
    if (whole) object = whole;
  }
  return object;
}

SoTransform* transformOf(YqnTarvoKit* kit) { return (SoTransform*)kit->getPart("transform", TRUE); }

SoNodeKitListPart* childrenOf(SoNode* kit) {
  return (SoNodeKitListPart*)((YqnTarvoKit*)kit)->getPart("childList", TRUE);
}

void pasteCB(void* data, SoPathList* paths) { ((YqmProjectMgr*)data)->pasteSel(paths); }

}  // namespace

void YqmProjectMgr::recordStep(YqmObjectsStep* step) {
  if (!step->changed()) {
    delete step;
    return;
  }
  YqtUndo::set(step, 0);
}

// ---- grouping ----------------------------------------------------------------

int YqmProjectMgr::group() {
  SoNodeList objects;
  SoPathList paths;
  for (int i = 0; i < getNumSelected(); i++) {
    SoPath* path = getSelectedPath(i);
    YqnTarvoKit* object = objectOfPath(path);
    if (!object || isUnpickable(object) || objects.find(object) >= 0) continue;
    objects.append(object);
    paths.append(path);
  }
  deselectAll();
  if (objects.getLength() < 2) return 0;
  SoSeparatorKit* parent = getParent((SoSeparatorKit*)objects[0], nullptr);
  for (int i = 0; i < objects.getLength(); i++) {
    if (((YqnTarvoKit*)objects[i])->isLOD.getValue()) {
      YqmError::userError("Cannot group an object that is a Level of Detail");
      return 0;
    }
    if (i > 0 && getParent((SoSeparatorKit*)objects[i], nullptr) != parent) {
      YqmError::userError("Objects to be grouped should have same parent.");
      return 0;
    }
  }
  YqnTarvoKit* groupKit = newTarvoKit(YqnTarvoKit::GROUP);
  groupKit->ref();
  char name[32];
  snprintf(name, sizeof name, "Group%.3d", groupCounter++);
  YqnUtil::setName(groupKit, name);
  YqmObjectsStep* step = new YqmObjectsStep("Group");
  step->keep(parent);
  step->keep(groupKit);
  for (int i = 0; i < objects.getLength(); i++) step->keepPlacing((YqnTarvoKit*)objects[i]);
  addObjToParent(groupKit, parent, 1, 0);
  SbVec3f centre(0, 0, 0);
  for (int i = 0; i < objects.getLength(); i++) {
    YqnTarvoKit* member = (YqnTarvoKit*)objects[i];
    member->ref();
    member->isGrouped = 1;
    // A transform of its own inside the group: the one outside stays as it
    // was for undoing.
    member->setPart("transform", transformOf(member)->copy());
    removeObj(member, parent, 0);
    addObjToParent(member, groupKit, 0, 0);
    member->unrefNoDelete();
    centre += transformOf(member)->translation.getValue();
  }
  centre /= (float)objects.getLength();
  for (int i = 0; i < objects.getLength(); i++) {
    SoTransform* xform = transformOf((YqnTarvoKit*)objects[i]);
    xform->translation = xform->translation.getValue() - centre;
  }
  transformOf(groupKit)->translation = centre;
  selectObj(groupKit);
  recordStep(step);
  groupKit->unrefNoDelete();
  yqcObjectListNames(0);
  return 1;
}

int YqmProjectMgr::ungroup() {
  SoPathList paths;
  for (int i = 0; i < getNumSelected(); i++) paths.append(getSelectedPath(i));
  deselectAll();
  YqmObjectsStep* step = new YqmObjectsStep("Ungroup");
  int dissolved = 0, reported = 0;
  SoNodeList members;
  for (int i = paths.getLength() - 1; i >= 0; i--) {
    YqnTarvoKit* groupKit = YqnTarvoKit::getTarvoKitFromTail(paths[i], 0);
    if (!groupKit || groupKit->type.getValue() != YqnTarvoKit::GROUP) continue;
    YqnTarvoKit* above = YqnTarvoKit::getTarvoKitFromTail(paths[i], 1);
    if (above && above->type.getValue() == YqnTarvoKit::LOD) {
      if (!reported++) YqmError::userError("Cannot ungroup an object that is a level of detail");
      continue;
    }
    groupKit->ref();
    SoNodeKitListPart* list = childrenOf(groupKit);
    SoTransform* groupXform = transformOf(groupKit);
    int count = list->getNumChildren();
    step->keep(above);
    step->keep(groupKit);
    for (int k = 0; k < count; k++)
      if (isKit(list->getChild(k))) step->keepPlacing((YqnTarvoKit*)list->getChild(k));
    while (list->getNumChildren() > 0) {
      YqnTarvoKit* member = (YqnTarvoKit*)list->getChild(0);
      member->ref();
      member->isGrouped = 0;
      SoTransform* combined = YqnUtil::concatXform(transformOf(member), groupXform);
      if (combined) member->setPart("transform", combined);
      list->removeChild(0);
      addObjToParent(member, above, 0, 0);
      members.append(member);
      member->unref();
    }
    if (count > 0) {
      removeObj(groupKit, above, 1);
      paths.remove(i);
      dissolved = 1;
    }
    groupKit->unref();
  }
  if (dissolved) {
    recordStep(step);
    for (int i = 0; i < members.getLength(); i++) selectObj((SoSeparatorKit*)members[i]);
  } else {
    delete step;
  }
  for (int i = 0; i < paths.getLength(); i++) selectDeselectPath(paths[i], 1);
  yqcObjectListNames(0);
  return dissolved;
}

// ---- duplicates --------------------------------------------------------------

void YqmProjectMgr::duplicate() {
  YqmObjectsStep* step = new YqmObjectsStep("Duplicate");
  SoNodeList objects;
  for (int i = 0; i < getNumSelected(); i++)
    if (getSelectedObj(i)) objects.append(getSelectedObj(i));
  step->keepHoldersOf(objects);
  // A copy shares its original's geometry and marks it a duplicate too.
  for (int i = 0; i < objects.getLength(); i++) step->keepPlacingUnder(objects[i]);
  deselectAll();
  SoNodeList copies;
  for (int i = 0; i < objects.getLength(); i++) {
    YqnTarvoKit* object = (YqnTarvoKit*)objects[i];
    object->isHidden = 0;
    bool working = YQM_MAIN.toolMgr && YQM_MAIN.toolMgr->inOperation(object, 1);
    YqnTarvoKit* copy = working ? (YqnTarvoKit*)YqnUtil::copyNode(object) : object->duplicate();
    if (!copy) continue;
    copy->ref();
    addObjToSameParent(copy, object, 1);
    copies.append(copy);
    copy->unrefNoDelete();
  }
  for (int i = 0; i < copies.getLength(); i++) {
    YQU_HOOK(YqmToolHooks, setDrawStyle)((YqnTarvoKit*)copies[i], YQU_HOOK(YqmToolHooks, defaultDrawStyle)());
    selectObj((SoSeparatorKit*)copies[i]);
  }
  recordStep(step);
}

SoSeparatorKit* YqmProjectMgr::unduplicate(SoSeparatorKit* object) {
  if (!isKit(object) || !((YqnTarvoKit*)object)->isDuplicate.getValue()) return object;
  YqnTarvoKit* copy = (YqnTarvoKit*)YqnUtil::copyNode(object);
  copy->isDuplicate = 0;
  copy->ref();
  // replaceObj hands the originals' list entries to the copy's objects.
  replaceObj(object, copy, 0);
  copy->unrefNoDelete();
  return copy;
}

// ---- clipboard --------------------------------------------------------------

void YqmProjectMgr::copySel(unsigned long time) {
  if (getNumSelected() < 1) return;
  copyCutSel(time, 1, 0);
  if (YQM_MAIN.clipboard) YQM_MAIN.clipboard->update();
}

void YqmProjectMgr::cutSel(unsigned long time) {
  if (getNumSelected() < 1) return;
  copyCutSel(time, 1, 1);
  if (YQM_MAIN.clipboard) YQM_MAIN.clipboard->update();
}

void YqmProjectMgr::deleteSel(unsigned long time) { copyCutSel(time, 0, 1); }

void YqmProjectMgr::copyCutSel(unsigned long time, int copy, int cut) {
  if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->setRedraw(0);
  // The views draw the scene once the objects have gone, not before.
  ViewsRedrawAtTheEnd views(selection);
  SoPathList paths;
  {
    // A selected group's selected members go only with the group: a path
    // that contains another selected one is left out. Only the paths that
    // end on one of its nodes can be contained in it.
    SoPathList selected;
    std::unordered_map<SoNode*, std::vector<int>> endingAt;
    for (int i = 0; i < getNumSelected(); i++) {
      selected.append(getSelectedPath(i));
      endingAt[yqnFullTail(selected[i])].push_back(i);
    }
    for (int i = 0; i < selected.getLength(); i++) {
      SoPath* path = selected[i];
      bool containsOther = false;
      for (int k = 0; k + 1 < yqnFullLength(path) && !containsOther; k++) {
        auto ending = endingAt.find(path->getNode(k));
        if (ending == endingAt.end()) continue;
        for (int j : ending->second)
          if (j != i && yqnFullLength(selected[j]) < yqnFullLength(path) && path->containsPath(selected[j])) {
            containsOther = true;
            break;
          }
      }
      if (!containsOther) paths.append(path);
    }
  }
  // Through the manager: each view redraws once, not once per object taken
  // off the selection (each time with every manipulator still on).
  YqnPathRelease leaving;
  if (getNumSelected() > 0) deselectAll(&leaving);
  YqmObjectsStep* step = cut ? new YqmObjectsStep("Delete") : nullptr;
  if (copy) YqnUtil::removeChildren(copyHolder);
  SoPathList clipboardPaths;
  SoNodeList plainCopies;
  // The objects to work on, held. When cutting, the paths go first: every
  // path kept through the objects' group would be mended by Inventor each
  // time an object leaves it. They go oldest first, as each is looked up
  // in the lists of paths that the nodes above the objects keep.
  std::vector<YqnTarvoKit*> objects;
  SoNodeList leavingObjects;
  for (int i = 0; i < paths.getLength(); i++) {
    YqnTarvoKit* object = objectOfPath(paths[i]);
    if (object) object->ref();
    if (object) leavingObjects.append(object);
    objects.push_back(object);
  }
  if (step) step->keepHoldersOf(leavingObjects);
  if (cut) {
    std::vector<SoPath*> held;
    for (int i = 0; i < paths.getLength(); i++) {
      paths[i]->ref();
      held.push_back(paths[i]);
    }
    paths.truncate(0);
    for (SoPath* path : held) path->unref();
    leaving.release();
  }
  // Many objects leave together: their names in one pass over the list and
  // one refill of the window, then the objects at the top from the last on,
  // as a child taken out closes the gap behind it. Their places in the
  // objects switch are learnt once, not looked up by a walk of it each.
  const bool many = cut && objects.size() > 1;
  std::unordered_map<SoNode*, int> placeAtTop;
  for (int i = 0; many && i < objectsSwitch->getNumChildren(); i++)
    placeAtTop.emplace(objectsSwitch->getChild(i), i);
  auto atTop = [&](YqnTarvoKit* object) { return !object->isLOD.getValue() && placeAtTop.count(object); };
  for (YqnTarvoKit* object : objects) {
    if (!object) continue;
    if (cut) object->isHidden = 0;
    if (copy) {
      copyHolder->addChild(object);
      SoNode* plain = YqnTarvoKit::makeNonTarvoKit(object, 0, 0, nullptr);
      if (plain) {
        // The copy keeps the names of linked images; pixels encoded in
        // texture nodes stay out of the clipboard.
        YQU_HOOK(YqmToolHooks, removeTextures)(plain, 1);
        plainCopies.append(plain);
        clipboardPaths.append(new SoPath(plain));
      }
    }
    if (cut && !many) {
      addRemoveNamesUnderNode(object, 0, 1);
      removeObj(object, getParent(object, nullptr), 0);
    }
  }
  if (many) {
    std::vector<SoNode*> leaving;
    for (YqnTarvoKit* object : objects)
      if (object) leaving.push_back(object);
    removeNamesUnderNodes(leaving);
    std::vector<int> places;
    for (YqnTarvoKit* object : objects)
      if (object && atTop(object)) places.push_back(placeAtTop[object]);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (size_t i = places.size(); i-- > 0;) objectsSwitch->removeChild(places[i]);
    for (YqnTarvoKit* object : objects)
      if (object && !atTop(object)) removeObj(object, getParent(object, nullptr), 0);
    yqcObjectListNames(0);
  }
  for (YqnTarvoKit* object : objects)
    if (object) object->unref();
  if (copy && clipboardPaths.getLength() > 0 && YQM_MAIN.clipboard)
    YQM_MAIN.clipboard->copy(&clipboardPaths, (Time)time);
  if (!cut) {
    for (int i = 0; i < paths.getLength(); i++) selectDeselectPath(paths[i], 1);
  } else {
    recordStep(step);
    deselectAll();
  }
  if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->setRedraw(1);
}

void YqmProjectMgr::paste(unsigned long time, int) {
  if (YQM_MAIN.clipboard) YQM_MAIN.clipboard->paste((Time)time, pasteCB, this);
}

void YqmProjectMgr::pasteSel(SoPathList* paths) {
  if (!paths) return;
  if (getNumSelected() > 0) deselectAll();
  // One paste, one step, however many objects it brings.
  pasteStep = new YqmObjectsStep("Load/Paste");
  pasteStep->keep(nullptr);
  for (int i = 0; i < paths->getLength(); i++) {
    SoPath* path = (*paths)[i];
    SoNode* node = YqnTarvoKit::getTarvoKitFromTail(path, 0);
    if (!node) node = path->getHead();
    if (!node) continue;
    node->ref();
    YqnVRMLUtil::readInlines(node, nullptr, 0);
    if (node->isOfType(SoSelection::getClassTypeId())) {
      SoSelection* group = (SoSelection*)node;
      for (int k = 0; k < group->getNumChildren(); k++) wrapNode(group->getChild(k), nullptr);
    } else {
      wrapNode(node, nullptr);
    }
    node->unref();
  }
  paths->truncate(0);
  delete paths;
  YqmObjectsStep* step = pasteStep;
  pasteStep = nullptr;
  recordStep(step);
}

// ---- inserting a scene ---------------------------------------------------------

void YqmProjectMgr::wrapNode(SoNode* node, const char* fileName, const char* sourceFolder) {
  if (!node || !objectsSwitch) return;
  deselectAll();
  YqmObjectsStep* step = pasteStep ? nullptr : new YqmObjectsStep("Load/Paste");
  if (step) step->keep(nullptr);
  node->ref();
  SoNode* inserted = node;
  // The converted objects take their names as they are registered.
  YqnHeldNames held;
  bool sceneRootNode = isSceneNode(node);
  bool groupObject = false;
  if (!sceneRootNode) {
    if (isKit(node)) {
      groupObject = ((YqnTarvoKit*)node)->type.getValue() == YqnTarvoKit::GROUP;
    } else {
      int convert = loadConvert || !fileName;
      if (fileName && convert && !askedConversion) {
        askedConversion = 1;
        if (!YqmError::userYesNo(
                "Loading non-Tarvo objects. If you convert them to, TARVO-INVENTOR format, you can "
                "do further modeling, apply colors, materials and textures, and render the objects. "
                "Note that some information may be lost or modified while doing so. If you leave "
                "them \"as is\", you can only move or resize these objects. Also note that Tarvo "
                "may have to leave some geometries (such as Inventor NURBS) \"as-is\".\n\nConvert "
                "to TARVO-INVENTOR format?")) {
          delete step;
          node->unref();
          return;
        }
      }
      if (fileName && convert && YQM_MAIN.info) YQM_MAIN.info->info("Converting to Tarvo objects....\n");
      inserted = YqnTarvoKit::makeTarvoKit(node, convert, fileName, &held);
      if (!inserted) {
        delete step;
        node->unref();
        return;
      }
      groupObject = ((YqnTarvoKit*)inserted)->type.getValue() == YqnTarvoKit::GROUP;
    }
  }
  inserted->ref();
  // The textures the loaded objects name come into the scene folder.
  if (fileName && project) YQU_HOOK(YqmToolHooks, readTextures)(inserted, sourceFolder, project->sceneDir.c_str());
  // The scene fitted to the grid's world, when asked.
  SoTransform* fit = loadResize ? YqxGrid::resizeScene(inserted) : nullptr;
  if (fit) fit->ref();
  auto place = [&](SoNode* object) {
    if (fit) YqnUtil::applyXform(object, fit);
  };
  // Many objects are set to cache and packed before they join the scene:
  // each field set there would tell the whole scene above it.
  auto placeAndCache = [&](SoNode* object) {
    place(object);
    YqnTarvoKit::setCache(object, 1, 1);
  };
  SoNodeList added;
  heldNames = &held;
  // The list window is filled once for many objects: a line added at a
  // time costs the list widget a walk of all its lines each.
  bool listAll = false;
  if (!sceneRootNode) {
    YqnTarvoKit* kit = (YqnTarvoKit*)inserted;
    bool keepWhole = !groupObject;
    if (groupObject) {
      SoNodeKitListPart* list = childrenOf(kit);
      for (int i = 0; i < list->getNumChildren(); i++)
        if (isKit(list->getChild(i)) && ((YqnTarvoKit*)list->getChild(i))->isGrouped.getValue())
          keepWhole = true;
    }
    if (keepWhole) {
      place(kit);
      addObjToParent(kit, nullptr, 1, 1);
      added.append(kit);
      if (!groupObject) selectObj(kit);
    } else {
      SoNodeKitListPart* list = childrenOf(kit);
      SoNodeList members;
      for (int i = 0; i < list->getNumChildren(); i++) members.append(list->getChild(i));
      // From the end: each removal from the head would move all the rest.
      while (list->getNumChildren() > 0) list->removeChild(list->getNumChildren() - 1);
      for (int i = 0; i < members.getLength(); i++) {
        if (!isKit(members[i])) continue;
        placeAndCache(members[i]);
        addObjToParent((SoSeparatorKit*)members[i], nullptr, 1, 0);
        added.append(members[i]);
      }
      listAll = true;
    }
  } else {
    SoGroup* root = (SoGroup*)inserted;
    SoGroup* objects = (SoGroup*)root->getChild(root->getNumChildren() - 1);
    SoNodeList members;
    for (int i = 0; i < objects->getNumChildren(); i++) members.append(objects->getChild(i));
    YqnUtil::removeChildren(objects);
    for (int i = 0; i < members.getLength(); i++) {
      if (!isKit(members[i])) continue;
      placeAndCache(members[i]);
      addObjToParent((SoSeparatorKit*)members[i], nullptr, 1, 0);
      added.append(members[i]);
    }
    listAll = true;
    // The lights of the scene's lights switch join the project's lights.
    if (YQM_MAIN.toolMgr && root->getNumChildren() > 3)
      YQU_HOOK(YqmToolHooks, addRemoveLightNames)(root->getChild(3), 1);
  }
  held.giveAll();
  heldNames = nullptr;
  if (listAll) yqcObjectListNames(0);
  if (!listAll)
    for (int i = 0; i < added.getLength(); i++) YqnTarvoKit::setCache(added[i], 1, 1);
  if (fit) fit->unref();
  inserted->unref();
  node->unref();
  if (step) recordStep(step);
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
}
