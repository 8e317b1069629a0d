/*
 * Holds the start-up switches that stay in force for the whole run, and turns the window flags
 * into open windows. OpenUserWindows opens a window for each nonzero flag, and main calls it once
 * a model is loaded or a new one started.
 */
#include "shell/LastSession.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "toolkit/DisplayServices.h"
#include "store/DisplaySettings.h"
#include "store/Records.h"
#include "materials/MaterialPalette.h"
#include "materials/TextureGizmo.h"
#include "objects/ObjectBrowser.h"
#include "objects/SceneBuilder.h"
#include "objects/StructureEditor.h"
#include "views/GridGizmo.h"

// At 0, main's CheckArgs empties FileName when no model is named, so a new file starts.
int DoAutoLoad = 1;
int SceneBuilderOpen = 0, GridOpen = 0, PaletteOpen = 0, ObjectBrowserOpen = 0,
    StructureOpen = 0, TextureGizmoOpen = 0;

void OpenUserWindows() {
  if (SceneBuilderOpen) OpenSceneBuilder();
  if (GridOpen) OpenGridGizmo();
  if (PaletteOpen) OpenMaterialPalette();
  if (ObjectBrowserOpen) OpenObjectBrowser();
  if (StructureOpen) OpenStructureEditor();
  if (TextureGizmoOpen) OpenTextureGizmo();
}
