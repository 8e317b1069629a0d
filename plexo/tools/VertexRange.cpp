#include "tools/VertexRange.h"

#include <cfloat>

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
