#include "YqmSelOperation.h"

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

int YqmSelOperation::deselectionCallback(SoPath*) {
  if (object && showTitle) YqmXt::showObjectTitle(cancelCB, "<No object selected>");
  return 0;
}
