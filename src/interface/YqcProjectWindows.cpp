#include "YqcProjectWindows.h"

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcFileDialogs.h"
#include "YqmXt.h"
#include "YqcFaceBuilder.h"
#include "YqcInline.h"
#include "YqcLines.h"
#include "YqcLod.h"
#include "YqcPotter.h"
#include "YqcPrimitives.h"
#include "YqcSplineSurfer.h"
#include "YqcStatistics.h"
#include "YqcText.h"
#include "YqiTitleBar.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmSelOperation.h"
#include "YqmToolMgr.h"
#include "YqnTarvoKit.h"

// The project dialog stays open; a closed project folder sends the import
// and export boxes back to the next project's scene folder.
void YqcCloseWindows(int sceneFileProject) {
  yqiDestroyOnNew = 1;
  YqmXt::closeWindows({YqcTransformCancel, YqcProjectCancel});
  // The windows "Hide All Tools" hid are closed now: the item hides again.
  YqcHideShowToolsReset();
  if (!sceneFileProject) {
    YqcFileSelectorClose();
    YqcSaveClose();
  }
  yqiDestroyOnNew = 0;
}

void YqcUpdateFileSelectors() {
  YqcSaveUpdate();
  YqcFileSelectorUpdate();
  YqcProjectUpdate();
}

namespace {

// Each modelling tool and the menu items and icons that follow whether it
// can edit the selected object. The Mold and Lines icons stay sensitive.
struct SensitiveRow {
  YqmToolMgr::ToolType tool;
  Widget* item;
  Widget* icon;
};

const SensitiveRow kSensitiveRows[] = {
    {YqmToolMgr::MIRROR, &yqiTitleMirror, &yqiIconMirror},
    {YqmToolMgr::POTTER, &yqiTitlePotter, &yqiIconPotter},
    {YqmToolMgr::MOLD, &yqiTitleMold, nullptr},
    {YqmToolMgr::SPLINE_SURFER, &yqiTitleSplineSurfer, &yqiIconSplineSurfer},
    {YqmToolMgr::FACES, &yqiTitleFaces, &yqiIconFaceBuilder},
    {YqmToolMgr::TEXT2D, &yqiTitleText2D, &yqiIconText2D},
    {YqmToolMgr::TEXT3D, &yqiTitleText3D, &yqiIconText3D},
    {YqmToolMgr::LINE, &yqiTitleLines, nullptr},
    {YqmToolMgr::SLICE, &yqiTitleSlice, &yqiIconSlice},
    {YqmToolMgr::PRIMITIVE, &yqiTitlePrimitives, &yqiIconPrimitives},
    {YqmToolMgr::LOD, &yqiTitleLod, &yqiIconLod},
};

// The kit the items were last set for, held with a reference.
YqnTarvoKit* lastHandled = nullptr;
int tableRuns = 0;

void setIfChanged(Widget* w, int sensitive) {
  if (w && *w && (XtIsSensitive(*w) ? 1 : 0) != sensitive) XtSetSensitive(*w, sensitive);
}

}  // namespace

void YqcSelectObjSensitive(YqnTarvoKit* kit) {
  if (kit && !kit->isOfType(YqnTarvoKit::getClassTypeId())) return;
  if (!kit && !lastHandled) return;
  if (kit && lastHandled && YqnTarvoKit::getType(lastHandled) == YqnTarvoKit::getType(kit)) return;
  if (kit) kit->ref();
  if (lastHandled) lastHandled->unref();
  lastHandled = kit;
  tableRuns++;
  YqmToolMgr* tools = YQM_MAIN.toolMgr;
  for (const SensitiveRow& row : kSensitiveRows) {
    int enabled = 1;
    if (kit) {
      YqmTool* tool = tools ? tools->getTool(row.tool, 1) : nullptr;
      enabled = tool && tool->canEditObject(kit, 0) ? 1 : 0;
    }
    setIfChanged(row.item, enabled);
    setIfChanged(row.icon, enabled);
  }
}

int YqcSelectObjSensitiveRuns() { return tableRuns; }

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
    {YqnTarvoKit::POTTER, YqcPotterInit, YqmToolMgr::POTTER},
    {YqnTarvoKit::SPLINE, YqcSplineSurferInit, YqmToolMgr::SPLINE_SURFER},
    {YqnTarvoKit::FACES, YqcFacesInit, YqmToolMgr::FACES},
    {YqnTarvoKit::TEXT3D, YqcText3dInit, YqmToolMgr::TEXT3D},
    {YqnTarvoKit::TEXT2D, YqcText2dInit, YqmToolMgr::TEXT2D},
    {YqnTarvoKit::LINES, YqcLineInit, YqmToolMgr::LINE},
    {YqnTarvoKit::LOD, YqcLodInit, YqmToolMgr::LOD},
    {YqnTarvoKit::WWWINLINE, YqcInlineInit, YqmToolMgr::INLINE},
};

}  // namespace

int YqcEditObject(int reduceFaces) {
  YqmProjectMgr* manager = YQM_MAIN.projectMgr;
  YqnTarvoKit* kit = manager ? manager->getSelectedObj(-1) : nullptr;
  if (!kit) return 0;
  int objType = YqnTarvoKit::getType(kit);
  for (const EditRow& row : kEditRows) {
    if (row.objType != objType) continue;
    row.init();
    if (reduceFaces && objType == YqnTarvoKit::FACES) YqcFacesReduceFace(nullptr, nullptr, nullptr);
    YqmTool* tool = YQM_MAIN.toolMgr ? YQM_MAIN.toolMgr->getTool(row.tool, 1) : nullptr;
    SoPath* path = manager->getSelectedPath(-1);
    if (tool && path) ((YqmSelOperation*)tool)->selectionCallback(path);
    return 1;
  }
  YqcStatisticsInit();
  return 0;
}
