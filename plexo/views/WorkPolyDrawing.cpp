/*
 * Draws a tree of work polygons by recursion, each polygon's children before itself and siblings
 * in list order; a null tree draws nothing.
 */
#include "views/WorkPolyDrawing.h"

#include "irisgl/gl.h"
#include "store/Records.h"

void DrawWorkPoly(WorkPoly *tree) {
  lmbind(MATERIAL, 0);
  for (WorkPoly *w = tree; w; w = w->Next) {
    DrawWorkPoly(w->FirstChild);
    cpack(0x555555);
    bgnpolygon();
    for (WorkPolyBead *b = w->FirstBead; b; b = b->Next) v3d(b->Coordinate);
    endpolygon();
    cpack(0xffffff);
    bgnclosedline();
    for (WorkPolyBead *b = w->FirstBead; b; b = b->Next) v3d(b->Coordinate);
    endclosedline();
  }
}

void DrawWorkPolyLit(WorkPoly *tree, int textured) {
  for (WorkPoly *w = tree; w; w = w->Next) {
    DrawWorkPolyLit(w->FirstChild, textured);
    // Its children are already drawn by now.
    if (!w->FirstBead) continue;
    bgnpolygon();
    n3f(w->Normal);
    for (WorkPolyBead *b = w->FirstBead; b; b = b->Next) {
      // The normal and texture coordinate must be set before the vertex they apply to.
      if (textured) t2f(b->TextureCoord);
      v3d(b->Coordinate);
    }
    endpolygon();
  }
}
