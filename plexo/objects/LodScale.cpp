/*
 * Converts between window heights and eye distances so that equal steps in height are equal steps
 * in 1/distance: distance = nearest * H / (H + 16 - y), which gives nearest at y = 16.
 */
#include "objects/LodScale.h"

#include <cmath>

LodScaleState LodScaling = {1, 1, 0, 0, 0};

double LodDistance(int y) {
  double h = LodScaling.halfWidth, H = LodScaling.height;
  double s = ((H + 16 - y) / H) * h;
  // At the top, y = H + 16, the division below would be by zero.
  if (s == 0) s = 0.2;
  return LodScaling.nearest * h / s;
}

int LodYpos(double distance) {
  double h = LodScaling.halfWidth, H = LodScaling.height, n = LodScaling.nearest;
  if (!(distance > 0) || !(n > 0) || !(h > 0)) return 16;
  double y = (H + 16) - ((n * h / distance) * H) / h;
  if (!std::isfinite(y)) return 16;
  if (y < -1e9) return -1000000000;
  if (y > 1e9) return 1000000000;
  return int(y);
}
