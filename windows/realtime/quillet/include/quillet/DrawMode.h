// How polygons are shown (points, outlines, triangles or filled polygons;
// smooth or flat; with or without their materials), and the drawers that
// send primitive sets to the 3D library.
#pragma once

#include "quillet/Maths.h"
#include "r3d/r3d.h"

typedef void (*drawerFunc)(G3dHandle gc, sLinkClass* primitives);

enum {
  DRAW_NORMALS = 1,
  DRAW_BOUNDING_BOXES = 2,
  DRAW_STAMP = 8,
  DRAW_MATERIALS = 32,
};

class drawModeClass {
 public:
  drawModeClass();
  void selectDrawers();

  int shading = 1;  // 1 smooth, else flat
  int style = 3;    // 0 points, 1 outlines, 2 triangles, 3 filled polygons
  int outline = 0;
  int flags = 0;
  float timeStamp = 0;
  drawerFunc pointDrawer;
  drawerFunc lineDrawer;
  drawerFunc polygonDrawer;
};

// The drawers.
void drawPointList(G3dHandle gc, sLinkClass* points);
void drawLines(G3dHandle gc, sLinkClass* lines);
void drawPolygonPoints(G3dHandle gc, sLinkClass* polygons);
void drawPolygonPointsMaterials(G3dHandle gc, sLinkClass* polygons);
void drawPolygonOutlines(G3dHandle gc, sLinkClass* polygons);
void drawPolygonOutlinesMaterials(G3dHandle gc, sLinkClass* polygons);
void drawTriangleOutlines(G3dHandle gc, sLinkClass* polygons);
void drawTriangleOutlinesMaterials(G3dHandle gc, sLinkClass* polygons);
void drawSmoothTriangles(G3dHandle gc, sLinkClass* polygons);
void drawSmoothTrianglesMaterials(G3dHandle gc, sLinkClass* polygons);
void drawFlatTriangles(G3dHandle gc, sLinkClass* polygons);
void drawFlatTrianglesMaterials(G3dHandle gc, sLinkClass* polygons);
void drawSmoothPolygons(G3dHandle gc, sLinkClass* polygons);
void drawSmoothPolygonsMaterials(G3dHandle gc, sLinkClass* polygons);
void drawFlatPolygons(G3dHandle gc, sLinkClass* polygons);
void drawFlatPolygonsMaterials(G3dHandle gc, sLinkClass* polygons);

// Seconds of the day from the system time.
float timeOfDay();
