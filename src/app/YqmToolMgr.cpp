#include "YqmToolMgr.h"

#include "YqkCameraControl.h"
#include "YqlDisplayStyle.h"
#include "YqlMaterialEditor.h"
#include "YqlPhotorealEditor.h"
#include "YqlEnvironment.h"
#include "YqlLight.h"
#include "YqlPaintOptions.h"
#include "YqlRenderOptions.h"
#include "YqlShading.h"
#include "YqlTextureEditor.h"
#include "YqkController.h"
#include "YqmAnchor.h"
#include "YqmSelOperation.h"
#include "YqmStatistics.h"
#include "YqmTool.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmTransform.h"
#include "YqsFaces.h"
#include "YqsLine.h"
#include "YqsInline.h"
#include "YqsLod.h"
#include "YqsMirror.h"
#include "YqsMold.h"
#include "YqsPotter.h"
#include "YqsPrimitive.h"
#include "YqsSlice.h"
#include "YqsSplineSurfer.h"
#include "YqsText2d.h"
#include "YqsText3d.h"

YqmToolMgr::YqmToolMgr(SoSelection* sel) : selection(sel) {
  tools[LIGHT] = new YqlLight(selection);
  tools[CAMERA_CONTROL] = new YqkCameraControl(selection);
  tools[ENVIRONMENT] = new YqlEnvironment(selection);
  tools[RENDER_OPTIONS] = new YqlRenderOptions(selection);
  tools[PAINT_OPTIONS] = new YqlPaintOptions(selection);
  tools[CONTROLLER] = new YqkController(selection);
  tools[TRANSFORM] = new YqmTransform(selection);
  tools[DISPLAY_STYLE] = new YqlDisplayStyle(selection);
  tools[MATERIAL] = new YqlMaterialEditor(selection);
  tools[PHOTOREAL] = new YqlPhotorealEditor(selection);
  tools[TEXTURE] = new YqlTextureEditor(selection);
  tools[SHADING] = new YqlShading(selection);
  tools[STATISTICS] = new YqmStatistics(selection);
  tools[ANCHOR] = new YqmAnchor(selection);
  tools[FACES] = new YqsFaces(selection);
  tools[POTTER] = new YqsPotter(selection);
  tools[TEXT3D] = new YqsText3d(selection);
  tools[TEXT2D] = new YqsText2d(selection);
  tools[PRIMITIVE] = new YqsPrimitive(selection);
  tools[SPLINE_SURFER] = new YqsSplineSurfer(selection);
  tools[MOLD] = new YqsMold(selection);
  tools[MIRROR] = new YqsMirror(selection);
  tools[SLICE] = new YqsSlice(selection);
  tools[LOD] = new YqsLod(selection);
  tools[INLINE] = new YqsInline(selection);
  tools[LINE] = new YqsLine(selection);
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
    YqmProjectMgr::QuietChanges quiet(YQM_MAIN.projectMgr);
    if (tools[TRANSFORM]) ((YqmSelOperation*)tools[TRANSFORM])->selectionCallback(path);
  }
  if (transformOnly) return;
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
  for (int type = operationsOnly ? FACES : TRANSFORM; type < NUM_TOOLS; type++)
    if (tools[type] && tools[type]->object == kit) return 1;
  return 0;
}

YqxViewer* YqmToolMgr::textureViewer() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  YqlTextureEditor* tool = manager ? (YqlTextureEditor*)manager->getTool(TEXTURE) : nullptr;
  return tool ? tool->getViewer() : nullptr;
}

Widget YqmToolMgr::materialEditorWindow() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  YqlMaterialEditor* tool = manager ? (YqlMaterialEditor*)manager->getTool(MATERIAL) : nullptr;
  return tool ? tool->getColorWindow() : nullptr;
}

void YqmToolMgr::reapplySelectHilite() {
  YqmToolMgr* manager = YQM_MAIN.toolMgr;
  YqmTransform* tool = manager ? (YqmTransform*)manager->getTool(TRANSFORM) : nullptr;
  if (tool) tool->setSelectHilite(tool->getSelectHilite());
}
