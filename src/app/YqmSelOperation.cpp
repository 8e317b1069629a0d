#include "YqmSelOperation.h"

#include <cstring>

#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmXt.h"
#include "YqnUtil.h"

YqmSelOperation::YqmSelOperation(SoSelection* sel) : YqmTool(sel), showTitle(0) {}

int YqmSelOperation::activate() {
  YqmTool::activate();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  selectionCallback(manager ? manager->getSelectedPath(-1) : nullptr);
  return 1;
}

int YqmSelOperation::deactivate() {
  YqmTool::deactivate(0);
  deselectionCallback(nullptr);
  return 1;
}

int YqmSelOperation::selectionCallback(SoPath*) {
  if (object && showTitle) YqmXt::showObjectTitle(cancelCB, YqnUtil::getName((SoBase*)object));
  return 1;
}

void YqmSelOperation::replaceName(const char* oldName, const char* newName) {
  YqmTool::replaceName(oldName, newName);
  if (active && object && showTitle && newName && strcmp(YqnUtil::getName((SoBase*)object), newName) == 0)
    YqmXt::showObjectTitle(cancelCB, newName);
}

int YqmSelOperation::deselectionCallback(SoPath*) {
  if (object && showTitle) YqmXt::showObjectTitle(cancelCB, "<No object selected>");
  return 0;
}
