// Headless companion windows: none is ever open.
#include "shell/DisplayServices.h"

void DisableTextureGizmo() {}
void EnableTextureGizmo() {}
