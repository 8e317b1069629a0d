#include "YqcProjectWindows.h"

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcFileDialogs.h"
#include "YqmXt.h"
#include "YqcFaceBuilder.h"
#include "YqcInline.h"
#include "YqcLines.h"
#include "YqcLod.h"
#include "YqcPrimitives.h"
#include "YqcStatistics.h"
#include "YqcText.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmSelOperation.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"

// The project dialog stays open; a closed project folder sends the import
// and export boxes back to the next project's scene folder.
int yqiDestroyOnNew = 0;

void YqcCloseWindows(int sceneFileProject) {
  yqiDestroyOnNew = 1;
  YqmXt::closeWindows({YqcTransformCancel, YqcProjectCancel});
  yqiDestroyOnNew = 0;
  if (!sceneFileProject) {
    YqcFileSelectorClose();
    YqcSaveClose();
  }
}

void YqcUpdateFileSelectors() {
  YqcFileSelectorUpdate();
  YqcSaveUpdate();
  YqcProjectUpdate();
}

// Waiting for the selection-driven menu sensitivity.
void YqcSelectObjSensitive(YqnTarvoKit*) {}

namespace {

// The dialog and tool that edit each object type; the other types open the
// Complexity window.
struct EditRow {
  int objType;
  void (*init)();
  YqmToolMgr::ToolType tool;
};

const EditRow kEditRows[] = {
    {YqnTarvoKit::PRIMITIVE, YqcPrimitivesInit, YqmToolMgr::PRIMITIVE},
    {YqnTarvoKit::FACES, YqcFacesInit, YqmToolMgr::FACES},
    {YqnTarvoKit::TEXT3D, YqcText3dInit, YqmToolMgr::TEXT3D},
    {YqnTarvoKit::TEXT2D, YqcText2dInit, YqmToolMgr::TEXT2D},
    {YqnTarvoKit::LINES, YqcLineInit, YqmToolMgr::LINE},
    {YqnTarvoKit::LOD, YqcLodInit, YqmToolMgr::LOD},
    {YqnTarvoKit::WWWINLINE, YqcInlineInit, YqmToolMgr::INLINE},
};

}  // namespace

int YqcEditObject() {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  YqnTarvoKit* kit = manager ? manager->getSelectedObj(-1) : nullptr;
  if (!kit) return 0;
  int objType = YqnTarvoKit::getType(kit);
  for (const EditRow& row : kEditRows) {
    if (row.objType != objType) continue;
    row.init();
    YqmTool* tool = YQM_MAIN.toolMgr ? YQM_MAIN.toolMgr->getTool(row.tool, 1) : nullptr;
    SoPath* path = manager->getSelectedPath(-1);
    if (tool && path) ((YqmSelOperation*)tool)->selectionCallback(path);
    return 1;
  }
  YqcStatisticsInit();
  return 0;
}
