/*
 * Measures vertex chains; the member pointer `next` lets the same loops follow either Next or
 * Chain.
 */
#include "tools/VertexRange.h"

#include <cfloat>
#include <cmath>

#include "store/Records.h"
#include "toolkit/Maths.h"

void FindVRange(const double *point, double *min, double *max) {
  for (int axis = 0; axis < 3; axis++) {
    if (!point) {
      min[axis] = DBL_MAX;
      max[axis] = -DBL_MAX;
    } else {
      if (point[axis] < min[axis]) min[axis] = point[axis];
      if (point[axis] > max[axis]) max[axis] = point[axis];
    }
  }
}

void ChainCentre(Vertex *first, Vertex *Vertex::*next, double centre[3]) {
  double min[3], max[3];
  FindVRange(nullptr, min, max);
  for (Vertex *v = first; v; v = v->*next) FindVRange(v->Coordinate, min, max);
  // The box's middle, not the mean: x values 1, 2 and 9 give 5. An empty chain gives 0.
  for (int axis = 0; axis < 3; axis++) centre[axis] = first ? (min[axis] + max[axis]) / 2 : 0;
}

int ChainTouch(Vertex *first, Vertex *Vertex::*next, const double *plane, double *distance) {
  double nearest = DBL_MAX;
  int positive = 0, negative = 0;
  for (Vertex *v = first; v; v = v->*next) {
    double d = DistanceFromPointToPlane(v->Coordinate, plane);
    if (d >= 0) {
      positive = 1;
    } else {
      negative = 1;
    }
    // Compares sizes but keeps the sign: distances 3 and -1 give -1 and a result of 0. An empty
    // chain gives DBL_MAX and 1.
    if (std::fabs(d) < std::fabs(nearest)) nearest = d;
  }
  *distance = nearest;
  return !(positive && negative);
}
