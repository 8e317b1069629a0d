// Work polygons drawn as previews: flat grey with a white outline, or lit
// (and textured), nested polygons before their parents.
#pragma once

struct WorkPoly;

void DrawWorkPoly(WorkPoly *tree);
void DrawWorkPolyLit(WorkPoly *tree, int textured);
