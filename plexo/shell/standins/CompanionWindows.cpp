// Headless companion windows: none is ever open.
#include "shell/DisplayServices.h"

void DisableSceneBuilder() {}
void EnableSceneBuilder() {}
void DisableObjectBrowser() {}
void EnableObjectBrowser() {}
void DisableStructureEditor() {}
void EnableStructureEditor() {}
void DisableTextureGizmo() {}
void EnableTextureGizmo() {}
