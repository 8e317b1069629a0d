// Headless window manager calls: there are no windows to redraw.
#include "toolkit/DisplayServices.h"
#include "shell/StandIns.h"
#include "views/DisplaySettings.h"

void DirtyWindow(Window *) {}
void DirtyModelWindows() {}
void ChangeNoViewports() { NoViewports = NoViewports == 1 ? 3 : 1; }
void RingBell() {}
void DirtyAllWindows() {}
void DirtyTextureGizmo() {}

// A board of the common kind, which keeps what it is given.
std::vector<StandInTextureDefinition> StandInTextures;
int BoardIsARealityEngine() { return 0; }
void DefineTextureOnBoard(int index, int channels, int width, int height, const unsigned char *, int words,
                          const float *properties) {
  StandInTextures.push_back({index, channels, width, height, std::vector<float>(properties, properties + words)});
}
Polygon *SelectSinglePolygon(View *) { return nullptr; }

// The object browser, structure editor, scene builder and texture gizmo
// are never open.
void DisableTextureGizmo() {}
void EnableTextureGizmo() {}
void DisableSceneBuilder() {}
void EnableSceneBuilder() {}
void DisableObjectBrowser() {}
void EnableObjectBrowser() {}
void DisableStructureEditor() {}
void EnableStructureEditor() {}

// The text generator is a window of the display side.
void DisableTextGenerator() {}
void EnableTextGenerator() {}
