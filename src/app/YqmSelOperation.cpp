/*
 * Keeps a tool window's title in step with its object: activation, selection and renaming show the
 * object's name, while deselection, removal and deactivation put a fixed text there, all only
 * while showTitle is set.
 */
#include "YqmSelOperation.h"

#include <cstring>

#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"
#include "YqnUtil.h"

const char* const YqmSelOperation::kNoObjectTitle = "<No object selected>";

YqmSelOperation::YqmSelOperation(SoSelection* sel) : YqmTool(sel), showTitle(0), namedObject(0) {}

int YqmSelOperation::activate() {
  YqmTool::activate();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  // Index -1 means the first selected path; overrides receive it, though this class's own callback
  // ignores it.
  selectionCallback(manager ? manager->getSelectedPath(-1) : nullptr);
  // Covers the case without an object, which selectionCallback skips.
  showObjectTitle();
  return 1;
}

int YqmSelOperation::deactivate() {
  YqmTool::deactivate(0);
  deselectionCallback(nullptr);
  return 1;
}

int YqmSelOperation::selectionCallback(SoPath*) {
  if (object) showObjectTitle();
  return 1;
}

void YqmSelOperation::replaceName(const char* oldName, const char* newName) {
  YqmTool::replaceName(oldName, newName);
  // Matches only if the object already carries newName when this runs.
  if (active && object && showTitle && newName && strcmp(YqnUtil::getName((SoBase*)object), newName) == 0)
    YqmXt::showObjectTitle(cancelCB, newName);
}

void YqmSelOperation::showObjectTitle() {
  if (!showTitle) return;
  // A window that never named an object keeps its first title.
  if (object) {
    YqmXt::showObjectTitle(cancelCB, YqnUtil::getName((SoBase*)object));
    // Stays set across activations, so a later one without an object shows kNoObjectTitle.
    namedObject = 1;
  } else if (namedObject) {
    YqmXt::showObjectTitle(cancelCB, kNoObjectTitle);
  }
}

void YqmSelOperation::removeObj(SoSeparatorKit* kit) {
  if (kit && kit == object && active && showTitle) YqmXt::showObjectTitle(cancelCB, kNoObjectTitle);
}

int YqmSelOperation::deselectionCallback(SoPath*) {
  if (object && showTitle) YqmXt::showObjectTitle(cancelCB, kNoObjectTitle);
  return 0;
}
