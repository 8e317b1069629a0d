// Headless clipboards of the polygon and vertex tools: always empty.
#include "shell/DisplayServices.h"

void FreePolygonPaste() {}
void FreeVertexPaste() {}
