#include "tools/PositionController.h"

Window *OffsetGizmo = nullptr;
int OffsetGizmoOpened = 0, OffsetX = 0, OffsetY = 0;
