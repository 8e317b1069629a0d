/*
 * Scales homogeneous values by the reciprocal of w, which is rounded to single precision first, so
 * w may end a hair off 1, and prints them, an HFrame row by row through the Vector4 printer.
 */
#include "Homogeneous.h"

#include <ostream>

void Homogeneous::normalize() {
  float r = static_cast<float>(1.0 / static_cast<double>(v[3]));
  for (float& c : v) c *= r;
}

Homogeneous normalize(const Homogeneous& h) {
  Homogeneous r = h;
  r.normalize();
  return r;
}

std::ostream& operator<<(std::ostream& s, const Homogeneous& h) {
  return s << "Homogeneous(" << static_cast<double>(h[0]) << "," << static_cast<double>(h[1]) << ","
           << static_cast<double>(h[2]) << "," << static_cast<double>(h[3]) << ")\n";
}

std::ostream& operator<<(std::ostream& s, const HFrame& f) {
  s << "HFrame {\n";
  for (int i = 0; i < 4; ++i) s << "  " << static_cast<const Vector4&>(f[i]);
  return s << "}\n";
}
