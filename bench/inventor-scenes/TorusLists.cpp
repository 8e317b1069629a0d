/*
 * Steps the ring angle u outside and the side angle v inside in both lists, so entry i * sides + j
 * is a point and its own normal.
 */
#include "TorusLists.h"

#include <cmath>

namespace ivbench {

void writeTorusPoints(FILE* f, int rings, int sides, double big, double small) {
  for (int i = 0; i < rings; i++)
    for (int j = 0; j < sides; j++) {
      // The angles stop one step short of a full turn; callers wrap their indices instead of
      // repeating points.
      double u = 2 * M_PI * i / rings, v = 2 * M_PI * j / sides, r = big + small * std::cos(v);
      std::fprintf(f, "        %.6g %.6g %.6g,\n", r * std::cos(u), r * std::sin(u), small * std::sin(v));
    }
}

void writeTorusNormals(FILE* f, int rings, int sides) {
  for (int i = 0; i < rings; i++)
    for (int j = 0; j < sides; j++) {
      double u = 2 * M_PI * i / rings, v = 2 * M_PI * j / sides;
      std::fprintf(f, "        %.6g %.6g %.6g,\n", std::cos(v) * std::cos(u), std::cos(v) * std::sin(u),
                   std::sin(v));
    }
}

}  // namespace ivbench
