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
  // Waiting for the remaining modelling operations: each such type
  // holds a tool of its base class until its own class replaces it here.
  for (int type = 0; type < NUM_TOOLS; type++) {
    switch (type) {
      case LIGHT: tools[type] = new YqlLight(selection); break;
      case CAMERA_CONTROL: tools[type] = new YqkCameraControl(selection); break;
      case ENVIRONMENT: tools[type] = new YqlEnvironment(selection); break;
      case CONTROLLER: tools[type] = new YqkController(selection); break;
      case PAINT_OPTIONS: tools[type] = new YqlPaintOptions(selection); break;
      case RENDER_OPTIONS: tools[type] = new YqlRenderOptions(selection); break;
      case TRANSFORM: tools[type] = new YqmTransform(selection); break;
      case DISPLAY_STYLE: tools[type] = new YqlDisplayStyle(selection); break;
      case MATERIAL: tools[type] = new YqlMaterialEditor(selection); break;
      case PHOTOREAL: tools[type] = new YqlPhotorealEditor(selection); break;
      case TEXTURE: tools[type] = new YqlTextureEditor(selection); break;
      case SHADING: tools[type] = new YqlShading(selection); break;
      case STATISTICS: tools[type] = new YqmStatistics(selection); break;
      case ANCHOR: tools[type] = new YqmAnchor(selection); break;
      case FACES: tools[type] = new YqsFaces(selection); break;
      case MIRROR: tools[type] = new YqsMirror(selection); break;
      case SLICE: tools[type] = new YqsSlice(selection); break;
      case PRIMITIVE: tools[type] = new YqsPrimitive(selection); break;
      case POTTER: tools[type] = new YqsPotter(selection); break;
      case SPLINE_SURFER: tools[type] = new YqsSplineSurfer(selection); break;
      case MOLD: tools[type] = new YqsMold(selection); break;
      case LINE: tools[type] = new YqsLine(selection); break;
      case LOD: tools[type] = new YqsLod(selection); break;
      case INLINE: tools[type] = new YqsInline(selection); break;
      case TEXT2D: tools[type] = new YqsText2d(selection); break;
      case TEXT3D: tools[type] = new YqsText3d(selection); break;
      default:
        tools[type] = type < TRANSFORM ? new YqmTool(selection) : new YqmSelOperation(selection);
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
