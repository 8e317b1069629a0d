/*
 * Shows figures for the selection, or for the whole scene when nothing is selected, and scales the
 * selected objects toward a wanted triangle count. Selection events, undo and the end of a change
 * all lead to selectionCallback, which refreshes the window. The triangles member ties display and
 * change together: change(float) divides by it to get one ratio for all leaf objects.
 */
#include "YqmStatistics.h"

#include <Inventor/SoLists.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>
#include <cstring>

#include "YqcStatistics.h"
#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolHooks.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqtUndo.h"
#include "YqtUndoCollect.h"

YqmStatistics::YqmStatistics(SoSelection* sel) : YqmSelOperation(sel), triangles(0) {
  strcpy(toolName, "Object Statistics");
  showTitle = 0;
  cancelCB = YqcStatisticsCancel;
}

// The base call comes first because selectionCallback does nothing while active is 0.
int YqmStatistics::activate() {
  YqmSelOperation::activate();
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  selectionCallback(manager ? manager->getSelectedPath(-1) : nullptr);
  return 1;
}

int YqmStatistics::deactivate() { return YqmSelOperation::deactivate(); }

// The path is ignored; the selection is read afresh from the project manager.
int YqmStatistics::selectionCallback(SoPath*) {
  if (!active) return 0;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!manager) return 0;
  SoNodeList list;
  int selected = manager->getNumSelected();
  for (int i = 0; i < selected; i++)
    if (YqnTarvoKit* kit = manager->getSelectedObj(i)) list.append(kit);
  if (list.getLength() == 0 && manager->getSceneRoot()) list.append(manager->getSceneRoot());
  const char* text = YqnUtil::getSceneInfo(list, triangles);
  YqcStatisticsUpdateUI(text, selected > 0);
  return 1;
}

int YqmStatistics::deselectionCallback(SoPath*) {
  if (!active) return 0;
  return selectionCallback(nullptr);
}

void YqmStatistics::update() { selectionCallback(nullptr); }

// Faces objects are reduced by the Face Builder, primitives take the
// complexity that gives the count, lathe and spline-surface objects their
// steps.
int YqmStatistics::change(YqnTarvoKit* object, float complexity) {
  if (!object || !YQM_MAIN.toolMgr) return 0;
  return YQU_HOOK(YqmToolHooks, changeComplexity)(object, complexity);
}

int YqmStatistics::change(float wanted) {
  // A count of nothing would reduce every object to nothing.
  if (!(wanted >= 1.0f)) return 0;
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  if (!manager) return 0;
  // With 2000 triangles and 500.7 wanted, the ratio is 500 / 2000 = 0.25. A count of zero gives
  // ratio 0 instead of a division by zero.
  float ratio = std::fabs((float)triangles) < 1.0e-6f ? 0.0f : float(int(wanted)) / triangles;
  YqmInfo* info = YQM_MAIN.info;
  if (info) info->info("Changing Complexity...");
  // Opened before the first object changes and ended after the last, so the steps are collected
  // under one title.
  YqtUndo::setCollect(new YqtUndoCollect("Change Complexity", undoCB, this), 0);
  int changed = 0;
  SoBaseList leaves;
  for (int i = 0; i < manager->getNumSelected(); i++) {
    YqnTarvoKit* kit = manager->getSelectedObj(i);
    if (!kit) continue;
    leaves.truncate(0);
    kit->getGroupedChildren(leaves);
    // An object without grouped children is its own leaf, but an empty group is passed over.
    if (leaves.getLength() == 0 && !YqnTarvoKit::isGroupObj(kit)) leaves.append(kit);
    for (int k = 0; k < leaves.getLength(); k++)
      if (change((YqnTarvoKit*)leaves[k], ratio)) changed = 1;
  }
  // Refreshes the figures, so that a further change starts from the new count.
  update();
  YqtUndo::setCollectEnd();
  if (info) {
    if (!changed) info->info("...no change.");
    info->info("\n");
  }
  return changed;
}

int YqmStatistics::tips() {
  YqmError::userInfoText(nullptr, "Sorry, this feature has not been implemented yet!\n");
  return 1;
}

void YqmStatistics::undoCB(void* data, YqtUndoData*) { ((YqmStatistics*)data)->update(); }
