// Headless window manager calls: there are no windows to redraw.
#include "shell/DisplayServices.h"
#include "views/DisplaySettings.h"

void DirtyWindow(Window *) {}
void DirtyModelWindows() {}
void ChangeNoViewports() { NoViewports = NoViewports == 1 ? 3 : 1; }
void RingBell() {}
Polygon *SelectSinglePolygon(View *) { return nullptr; }

// The object browser, structure editor and scene builder are never open.
void DisableSceneBuilder() {}
void EnableSceneBuilder() {}
void DisableObjectBrowser() {}
void EnableObjectBrowser() {}
void DisableStructureEditor() {}
void EnableStructureEditor() {}

// The text generator is a window of the display side.
void DisableTextGenerator() {}
void EnableTextGenerator() {}
