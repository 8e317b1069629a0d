// Paste and move of polygons: the position controller places them.
#pragma once

void PastePolygons();
void MovePolygons();
