/*
 * Edits the web anchor held among the selected kit's alternates. Activation passes the current
 * selection to selectionCallback, which references the kit, finds or creates its anchor and opens
 * the window on it; the description calls then work on that node. Deselecting or deactivating
 * removes an anchor that is still empty and releases the kit.
 */
#include "YqmAnchor.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoWWWAnchor.h>

#include <cstring>

#include "YqcAnchor.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqnTarvoKit.h"


YqmAnchor::YqmAnchor(SoSelection* sel) : YqmSelOperation(sel) {
  strcpy(toolName, "WWW Anchor");
  showTitle = 1;
  cancelCB = YqcCancelAnchor;
}

YqmAnchor::~YqmAnchor() {
  if (object) object->unref();
  object = nullptr;
}

// The base goes first because selectionCallback refuses to work while the tool is inactive. The
// result is 1 even when nothing suitable is selected.
int YqmAnchor::activate() {
  YqmSelOperation::activate();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  selectionCallback(manager ? manager->getSelectedPath(-1) : nullptr);
  return 1;
}

// The object keeps its anchor once it has a URL; an empty one, which the
// window made when it opened, goes with the window.
int YqmAnchor::deactivate() {
  if (active && object) {
    // removeOp reaches the anchor through the object, so this has to happen before the object is
    // released.
    if (node && isEmpty()) removeOp();
    YqmSelOperation::deselectionCallback(nullptr);
  }
  node = nullptr;
  if (object) object->unref();
  object = nullptr;
  return YqmSelOperation::deactivate();
}

int YqmAnchor::selectionCallback(SoPath* path) {
  if (!active) return 0;
  if (!path) {
    YqmError::userError("Please create/select an object first!");
    return 0;
  }
  YqnTarvoKit* kit = YqnTarvoKit::getTarvoKitFromTail(path, 0);
  if (!kit) return 0;
  // A level of a level-of-detail object stands for the whole, so the anchor goes on the next kit
  // outward if there is one.
  if (kit->isLOD.getValue())
    if (YqnTarvoKit* outer = YqnTarvoKit::getTarvoKitFromTail(path, 1)) kit = outer;
  if (object == kit && node) return 1;
  if (object) object->unref();
  object = kit;
  kit->ref();
  select(kit);
  // An anchor already present is reused, which keeps its URL and description.
  SoNode* anchor = kit->getAlternate(SoWWWAnchor::getClassTypeId(), 0);
  if (!anchor) {
    anchor = new SoWWWAnchor;
    kit->setAlternate(anchor, 1);
  }
  node = anchor;
  YqcAnchorInitUI();
  YqmSelOperation::selectionCallback(path);
  return 1;
}

int YqmAnchor::deselectionCallback(SoPath*) {
  if (!active) return 0;
  if (node && isEmpty()) removeOp();
  node = nullptr;
  YqmSelOperation::deselectionCallback(nullptr);
  if (object) object->unref();
  object = nullptr;
  return 1;
}

// The anchor node goes with the object's alternates: the tool forgets it.
void YqmAnchor::removeOp() {
  if (object && object->isOfType(YqnTarvoKit::getClassTypeId()))
    ((YqnTarvoKit*)object)->removeAlternate(SoWWWAnchor::getClassTypeId(), -1);
  node = nullptr;
}

void YqmAnchor::setDescription(const char* text) {
  if (node) ((SoWWWAnchor*)node)->description.setValue(text ? text : "");
}

const char* YqmAnchor::getDescription() {
  // The text belongs to the node's field, so copy it if it must outlast a change of description or
  // the node itself. Null means no anchor is being edited.
  return node ? ((SoWWWAnchor*)node)->description.getValue().getString() : nullptr;
}
