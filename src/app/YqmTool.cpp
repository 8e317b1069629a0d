/*
 * Gives tools their shared behaviour: an active flag, a window closed through cancelCB, and an
 * object name kept in step with the project.
 */
#include "YqmTool.h"

#include <cstdio>
#include <cstring>

#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqnUtil.h"

YqmTool::YqmTool(SoSelection* sel)
    : active(0), object(nullptr), cancelled(0), cancelCB(nullptr), selection(sel) {
  objectName[0] = '\0';
  toolName[0] = '\0';
}

void YqmTool::cancel(SoSeparatorKit* kit) {
  if (kit && kit != object) return;
  if (!cancelCB) return;
  // Raised only while the callback runs, so code reached from it can tell a cancel from an
  // ordinary close.
  cancelled = 1;
  cancelCB(nullptr, nullptr, nullptr);
  cancelled = 0;
}

void YqmTool::replaceName(const char* oldName, const char* newName) {
  if (!oldName || !newName || strcmp(objectName, oldName) != 0) return;
  snprintf(objectName, sizeof objectName, "%s", newName);
}

int YqmTool::activate() {
  active = 1;
  return 1;
}

int YqmTool::deactivate(int) {
  active = 0;
  return 1;
}

void YqmTool::select(SoSeparatorKit* kit) {
  snprintf(objectName, sizeof objectName, "%s", YqnUtil::getName((SoBase*)kit));
}

int YqmTool::setName(const char* name) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  int result = manager ? manager->replaceName(name, object) : 0;
  // The name follows only when the project manager accepted the change.
  if (result) snprintf(objectName, sizeof objectName, "%s", name ? name : "");
  return result;
}
