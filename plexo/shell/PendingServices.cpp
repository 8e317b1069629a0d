/*
 * Gives the auto-load switch, the companion window flags and two window pointers their starting
 * values, and sounds the bell.
 */
#include "shell/PendingServices.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "shell/ProgramState.h"
#include "shell/Toolkit.h"
#include "shell/WindowManager.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/Storage.h"
#include "shell/DisplayServices.h"
#include "views/DisplaySettings.h"
#include "store/Records.h"

int DoAutoLoad = 1;
int SceneBuilderOpen = 0, GridOpen = 0, PaletteOpen = 0, ObjectBrowserOpen = 0,
    StructureOpen = 0, TextureGizmoOpen = 0;
Window *MaterialPalette = nullptr, *TextureGizmo = nullptr;

// setbell comes first because it selects the short bell that ringbell then sounds.
void RingBell() {
  setbell(1);
  ringbell();
}
