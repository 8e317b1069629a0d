// Making polygons: by connecting existing vertices, freehand (new vertices
// on the grid where no vertex is clicked), or as regular n-gons dragged out
// on the grid; and the selection tests the polygon tools run first.
#pragma once

#include "views/ToolSlots.h"  // HidingVertices

struct View;
struct Polygon;

extern int CreatingPolyFreehand;

int SomePolygonsSelected();
int APolygonIsSelected();
int IsSubPolygonOf(Polygon *p, Polygon *q);
int NoParentSelected(Polygon *p);
void SelectAllUnselectedChildren();
void SelectAllUnselectedParents();

void CreatePolysByConnecting();
void CreatePolysFreehand();
void CreateCircularPolys();
void DrawNewPolygon(View *view);
void FreePolyEnterList();
void ChangeCircleSides();

// The tools' slot functions, for the dispatcher and tests.
int ConnectClick(View *view);
int PolyCreator(View *view);
int NewPolygonKey(View *view, int key);
int PolyCircleCreator(View *view);
int PolyCircleKey(View *view, int key);
int PolyCircleRight(View *view);  // the "Create n-gons" pop-up
// The number of entries waiting to become the next polygon.
int NewPolygonEntries();
