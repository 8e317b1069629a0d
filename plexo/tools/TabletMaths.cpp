/*
 * Turns a pair of tablet readings into whole object coordinates. Each reading is measured from its
 * view's centre and turned back by the slope of that view's horizontal line, and the second view
 * is then scaled to match the first.
 */
#include "tools/TabletMaths.h"

#include <climits>
#include <cmath>

#include "toolkit/Settings.h"

namespace {

double LineAngle(int x1, int y1, int x2, int y2) {
  if (x2 == x1 && y2 == y1) return 0;
  return -std::atan2(double(y2 - y1), double(x2 - x1));
}

bool Fits(double v) { return std::isfinite(v) && v > INT_MIN && v < INT_MAX; }

}  // namespace

int Round(double value) { return int(value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5)); }

int CalcTabletXYZ(const int first[2], const int second[2], int xyz[3]) {
  double a = LineAngle(AlignAX1, AlignAY1, AlignAX2, AlignAY2);
  double b = LineAngle(AlignBX1, AlignBY1, AlignBX2, AlignBY2);
  double s1 = double(first[0]) - AlignCX1, t1 = double(first[1]) - AlignCY1;
  double s2 = double(second[0]) - AlignCX2, t2 = double(second[1]) - AlignCY2;
  double x1 = s1 * std::cos(a) - t1 * std::sin(a), y1 = t1 * std::cos(a) + s1 * std::sin(a);
  double x2 = s2 * std::cos(b) - t2 * std::sin(b), y2 = t2 * std::cos(b) + s2 * std::sin(b);
  double shared = TabletRotation == 1 ? y2 : x2;
  if (shared == 0) return 0;
  // Rotating around X, the views share X: with x1 = 100, x2 = 50 and y2 = 20, z is 2 * 20 = 40.
  double z = TabletRotation == 1 ? (y1 / y2) * x2 : (x1 / x2) * y2;
  // Tested before Round, because converting a double outside int's range is undefined.
  if (!Fits(x1) || !Fits(y1) || !Fits(z) || !Fits(z + (z < 0 ? -0.5 : 0.5))) return 0;
  xyz[0] = Round(x1);
  xyz[1] = Round(y1);
  xyz[2] = Round(z);
  return 1;
}
