/*
 * Picks the drawer functions that match a draw mode's style, shading, outline and material flag,
 * and reads the time of day. The pointers are a snapshot: after a change of those fields,
 * selectDrawers() has to run before it shows.
 */
#include "quillet/DrawMode.h"

#include "win32/windows.h"

drawModeClass::drawModeClass()
    : pointDrawer(drawPointList), lineDrawer(drawLines), polygonDrawer(drawSmoothPolygons) {}

void drawModeClass::selectDrawers() {
  lineDrawer = drawLines;
  bool materials = flags & DRAW_MATERIALS;
  bool smooth = shading == 1;
  switch (style) {
    case 0:
      polygonDrawer = materials ? drawPolygonPointsMaterials : drawPolygonPoints;
      break;
    case 1:
      polygonDrawer = materials ? drawPolygonOutlinesMaterials : drawPolygonOutlines;
      break;
    case 2:
      // Outline is tested first, so shading has no effect while it is 1.
      if (outline == 1) polygonDrawer = materials ? drawTriangleOutlinesMaterials : drawTriangleOutlines;
      else if (smooth) polygonDrawer = materials ? drawSmoothTrianglesMaterials : drawSmoothTriangles;
      else polygonDrawer = materials ? drawFlatTrianglesMaterials : drawFlatTriangles;
      break;
    case 3:
      if (outline == 1) polygonDrawer = materials ? drawPolygonOutlinesMaterials : drawPolygonOutlines;
      else if (smooth) polygonDrawer = materials ? drawSmoothPolygonsMaterials : drawSmoothPolygons;
      else polygonDrawer = materials ? drawFlatPolygonsMaterials : drawFlatPolygons;
      break;
    // An unknown style keeps the polygon drawer chosen before.
    default:
      break;
  }
}

// Seconds since midnight UTC: 01:02:03.5 gives 3723.5. The value falls back to 0 at midnight, so a
// difference taken across it is negative.
float timeOfDay() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return float(now.wHour * 3600 + now.wMinute * 60 + now.wSecond + now.wMilliseconds * 0.001);
}
