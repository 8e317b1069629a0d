/*
 * Owns one tool per type and passes selection changes, cancellations, removals and renames on to
 * them. Makers for the types of other folders must be registered before the manager is
 * constructed. The loops rely on the numeric order of ToolType: from TRANSFORM on tools take
 * selection events, and from FACES on they are operations that can be cancelled.
 */
#include "YqmToolMgr.h"

#include "YqkCameraControl.h"
#include "YqkController.h"
#include "YqmAnchor.h"
#include "YqmSelOperation.h"
#include "YqmStatistics.h"
#include "YqmTool.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmToolHooks.h"
#include "YqmTransform.h"
#include "YquExit.h"

#include <unistd.h>

#include <string>

YqmToolMgr::ToolMaker YqmToolMgr::_makers[NUM_TOOLS] = {};

// A later maker for the same type replaces the earlier one. The type must be below NUM_TOOLS, as
// it indexes the array directly.
void YqmToolMgr::registerToolMaker(ToolType type, ToolMaker maker) { _makers[type] = maker; }

// Must list the same types as the cases of the constructor's switch.
bool YqmToolMgr::makesItself(ToolType type) {
  return type == CAMERA_CONTROL || type == CONTROLLER || type == TRANSFORM || type == STATISTICS ||
         type == ANCHOR;
}

void yqmWrongTool(int type) {
  std::string text = "YqmToolMgr::toolOf(" + std::to_string(type) + ") asked for a tool of another class.\n";
  YquExit::fatalError(text.c_str());
  // Keeps the noreturn promise should fatalError come back.
  _exit(-1);
}

YqmToolMgr::YqmToolMgr(SoSelection* sel) : selection(sel) {
  // Cleared first, so a slot reads as null until its tool is made.
  for (YqmTool*& tool : tools) tool = nullptr;
  for (int type = 0; type < NUM_TOOLS; type++) {
    switch (type) {
      case CAMERA_CONTROL: tools[type] = new YqkCameraControl(selection); break;
      case CONTROLLER: tools[type] = new YqkController(selection); break;
      case TRANSFORM: tools[type] = new YqmTransform(selection); break;
      case STATISTICS: tools[type] = new YqmStatistics(selection); break;
      case ANCHOR: tools[type] = new YqmAnchor(selection); break;
      default:
        if (!_makers[type]) {
          std::string name = "YqmToolMgr::registerToolMaker(" + std::to_string(type) + ")";
          yquMissingHook(name.c_str());
        }
        tools[type] = _makers[type](selection);
    }
  }
}

YqmToolMgr::~YqmToolMgr() {
  for (YqmTool*& tool : tools) {
    delete tool;
    tool = nullptr;
  }
}

// The transform tool's handles on the selection are no change of the scene.
void YqmToolMgr::selectionCallback(SoPath* path, int transformOnly) {
  {
    // Lives only to the closing brace, so changes made by the other tools below are not covered.
    YqmProjectMgr::QuietChanges quiet(YQM_MAIN.projectMgr);
    if (tools[TRANSFORM]) ((YqmSelOperation*)tools[TRANSFORM])->selectionCallback(path);
  }
  if (transformOnly) return;
  // The cast is unchecked: a maker for any type above TRANSFORM must return a YqmSelOperation.
  for (int type = TRANSFORM + 1; type < NUM_TOOLS; type++)
    if (tools[type]) ((YqmSelOperation*)tools[type])->selectionCallback(path);
}

void YqmToolMgr::deselectionCallback(SoPath* path, int) {
  {
    YqmProjectMgr::QuietChanges quiet(YQM_MAIN.projectMgr);
    if (tools[TRANSFORM]) ((YqmSelOperation*)tools[TRANSFORM])->deselectionCallback(path);
  }
  for (int type = TRANSFORM + 1; type < NUM_TOOLS; type++)
    if (tools[type]) ((YqmSelOperation*)tools[type])->deselectionCallback(path);
}

void YqmToolMgr::cancelTools(SoSeparatorKit* kit) {
  for (int type = FACES; type < NUM_TOOLS; type++)
    if (tools[type]) tools[type]->cancel(kit);
}

// The one way tools hear that an object left the scene: the operations on
// it end, and every tool lets go of it.
void YqmToolMgr::removeObj(SoSeparatorKit* kit) {
  // Cancelling comes first, since YqmTool::cancel compares the kit with the object the tool still
  // holds.
  cancelTools(kit);
  for (YqmTool* tool : tools)
    if (tool) tool->removeObj(kit);
}

void YqmToolMgr::replaceName(const char* oldName, const char* newName) {
  for (YqmTool* tool : tools)
    if (tool) tool->replaceName(oldName, newName);
}

int YqmToolMgr::inOperation(SoSeparatorKit* kit, int operationsOnly) {
  if (!kit) return 0;
  // Looks at types 14 to 25 with the flag set, otherwise 6 to 25; the plain tools 0 to 5 are not
  // asked.
  for (int type = operationsOnly ? FACES : TRANSFORM; type < NUM_TOOLS; type++)
    if (tools[type] && tools[type]->object == kit) return 1;
  return 0;
}

YqxViewer* YqmToolMgr::textureViewer() { return YQU_HOOK(YqmToolHooks, textureViewer)(); }

Widget YqmToolMgr::materialEditorWindow() { return YQU_HOOK(YqmToolHooks, materialEditorWindow)(); }

void YqmToolMgr::reapplySelectHilite() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  YqmTransform* tool = manager ? (YqmTransform*)manager->getTool(TRANSFORM) : nullptr;
  if (tool) tool->setSelectHilite(tool->getSelectHilite());
}
