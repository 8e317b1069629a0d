// The window settings: one per tool window, saying whether it was open when
// the settings were saved, and opening it again when they are read.
#include <cstdio>
#include <cstring>

#include "YqcCommands.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmResourceMgr.h"

namespace {

// The target must have room for VALUE_SIZE bytes, whatever the length of the source. Longer text
// is cut and still ends in a null, and a null source gives an empty string.
void copyText(char* target, const char* source) {
  snprintf(target, YqmResourceMgr::VALUE_SIZE, "%s", source ? source : "");
}

// One row ties a setting's name to the command that opens the window and to the query that tells
// whether it is open. The query returns the window's widget, or null when it is closed.
struct WindowTableRow {
  const char* name;
  XtCallbackProc open;
  YqmResourceMgr::WindowQuery query;
};

// One window setting per tool window: name, open command, window query.
const WindowTableRow kWindowTable[] = {
    {"File.import", YqcLoadFile, YqcImportGetDialog},
    {"File.export", YqcSaveFile, YqcExportGetDialog},
    {"File.projectNotes", YqcNotes, YqcNotesGetDialog},
    {"File.print", YqcPrint, YqcPrintGetDialog},
    {"Edit.clipboard", YqcShowClipboard, YqcClipboardGetDialog},
    {"Chiseler.primitives", YqcChiselerPrimitives, YqcPrimitivesGetDialog},
    {"Chiseler.potter", YqcChiselerPotter, YqcPotterGetDialog},
    {"Chiseler.faceBuilder", YqcChiselerFaces, YqcFacesGetDialog},
    {"Chiseler.text3d", Yqc3DText, YqcText3dGetDialog},
    {"Chiseler.text2d", Yqc2DText, YqcText2dGetDialog},
    {"Chiseler.lines", YqcChiselerLines, YqcLinesGetDialog},
    {"Wardrobe.displayStyle", YqcWardrobeDisplayStyle, YqcDisplayStyleGetDialog},
    {"Wardrobe.color", YqcWardrobeColor, YqcColorGetDialog},
    {"Wardrobe.material", YqcWardrobeMaterial, YqcMaterialEditorGetDialog},
    {"Wardrobe.texture", YqcWardrobeTexture, YqcTextureEditorGetDialog},
    {"Scene.objectList", YqcChiselerObjectList, YqcObjectListGetDialog},
    {"Scene.transform", YqcTransform, YqcTransformGetDialog},
    {"Scene.complexity", YqcChiselerStatistics, YqcStatisticsGetDialog},
    {"Scene.wwwAnchor", YqcAnchor, YqcAnchorGetDialog},
    {"Scene.wwwInline", YqcInline, YqcInlineGetDialog},
    {"Scene.optimizationTips", YqcTips, YqcMessageGetDialog},
    {"Footlamp.lights", YqcLights, YqcLightEditorGetDialog},
    {"Footlamp.environment", YqcEnvironment, YqcEnvironmentGetDialog},
    {"Footlamp.cameraViewpoints", YqcCameraControl, YqcCameraControlGetDialog},
    {"Footlamp.renderOptions", YqcRenderOptions, YqcRenderOptionsGetDialog},
    {"Footlamp.processSheet", YqcRenderProcessSheet, YqcRenderProcessSheetGetDialog},
    {"Footlamp.imageUtilities", YqcImageUtilities, YqcImageUtilitiesGetDialog},
    {"Footlamp.paintOptions", YqcPaintOptions, YqcPaintOptionsGetDialog},
    {"Footlamp.backgroundImage", YqcTitleBackgroundImage, YqcBackgroundImageGetDialog},
    {"Settings.gridSettings", YqcGridControl, YqcGridGetDialog},
    {"Cuecards.onTopic", YqcGetHelpOnTopic, YqcHelpTopicGetDialog},
    {"Cuecards.onContext", YqcGetHelpOnContext, YqcHelpOnContextGetDialog},
};

}  // namespace

// Turns each table row into a string setting that starts as INVISIBLE, and keeps the row's
// functions in windowList, where the two callbacks below find them. A new window therefore needs
// only a new row, with a name not used by another row.
void YqmResourceMgr::createWindowResources() {
  bool first = true;
  for (const WindowTableRow& row : kWindowTable) {
    create(row.name, windowOpenCB, STRING, "INVISIBLE", this, nullptr, 1);
    WindowResource w;
    copyText(w.name, row.name);
    w.open = row.open;
    w.query = row.query;
    windowList.push_back(w);
    // One update callback is enough, because windowUpdateCB refreshes the settings of all the
    // windows in a single pass. Setting it on each row would repeat that whole pass for each of
    // them.
    if (first) setUpdateCB(row.name, windowUpdateCB);
    first = false;
  }
  if (YQM_MAIN.mainWindow) YQM_MAIN.mainWindow->viewerResourceCreate();
}

// Runs with a setting's name and value and opens the window of that name. The search stops at the
// first match, so of two rows with the same name only the first would be opened.
void YqmResourceMgr::windowOpenCB(const char* name, void* userData, void* value) {
  YqmResourceMgr* self = (YqmResourceMgr*)userData;
  // Only the exact word VISIBLE acts. A null value, INVISIBLE or a different spelling is ignored,
  // so a setting can open a window but not close one.
  if (!value || strcmp((const char*)value, "VISIBLE") != 0) return;
  for (const WindowResource& w : self->windowList)
    if (strcmp(w.name, name) == 0) {
      // The command gets null for its widget and both data arguments, so a command that depends on
      // one of them does not fit the table as it is.
      if (w.open) w.open(nullptr, nullptr, nullptr);
      return;
    }
}

void YqmResourceMgr::windowUpdateCB(const char*, void* userData, char**) {
  YqmResourceMgr* self = (YqmResourceMgr*)userData;
  // Asks each window at this moment; a row without a query counts as closed.
  for (const WindowResource& w : self->windowList)
    self->setString(w.name, (w.query && w.query()) ? "VISIBLE" : "INVISIBLE", 0);
}
