/*
 * Draws the dial in layers: a flat disc, a lit ring from r to 1.1 r, then the antialiased pointer,
 * its arrowhead and an arc marking the angle. Lighting and smoothing are switched off again after
 * use.
 */
#include "views/RotateGadget.h"

#include <cmath>
#include <initializer_list>

#include "irisgl/gl.h"
#include "views/Board.h"

void DrawRotateGadget(float x, float y, float r, float angle) {
  cpack(0x404040);
  circf(x, y, r);
  SetLighting();
  lmbind(MATERIAL, 7);
  bgnqstrip();
  // Step 64 repeats the angle of step 0 to close the strip.
  for (int k = 0; k <= 64; ++k) {
    double a = k * M_PI / 32;
    float c = float(std::cos(a)), s = float(std::sin(a));
    float n1[3] = {-c, -s, 0}, v1[3] = {x + r * c, y + r * s, 0};
    float n2[3] = {-0.866f * c, -0.866f * s, 0.5f}, v2[3] = {x + 1.1f * r * c, y + 1.1f * r * s, 0};
    n3f(n1);
    v3f(v1);
    n3f(n2);
    v3f(v2);
  }
  endqstrip();
  lmbind(MATERIAL, 0);
  Subpixelling(1);
  LineAntialiasing(1);
  // Smooth lines are blended by their alpha: opaque white.
  cpack(0xffffffff);
  // Zero points up and positive angles turn clockwise: 90 gives p = 0, to the right.
  double p = (90 - angle) * M_PI / 180;
  move2(x, y);
  draw2(x, y + r);
  move2(x, y);
  draw2(x + r * float(std::cos(p)), y + r * float(std::sin(p)));
  for (double side : {-10.0, 10.0}) {
    double q = (90 - angle + side) * M_PI / 180;
    move2(x + 0.85f * r * float(std::cos(q)), y + 0.85f * r * float(std::sin(q)));
    draw2(x + r * float(std::cos(p)), y + r * float(std::sin(p)));
  }
  // The arc runs anticlockwise in tenths of a degree, so the smaller end comes first: an angle of
  // 30 gives 600 to 900.
  double from = std::fmin(90, 90 - angle), to = std::fmax(90, 90 - angle);
  arc(x, y, r / 4, Angle(from * 10), Angle(to * 10));
  LineAntialiasing(0);
  Subpixelling(0);
}
