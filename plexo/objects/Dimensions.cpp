/*
 * Keeps one shared record of the object's extents and of the size being entered. Measuring must
 * come first, since an entry is divided by the measured extent. The ratio leaves the unit out, and
 * the unit's factor is multiplied in only when the vertices are scaled, so the unit may be chosen
 * before or after typing.
 */
#include "objects/Dimensions.h"

#include <cfloat>
#include <cstdio>
#include <cstring>

#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/Storage.h"
#include "toolkit/Numbers.h"
#include "store/ViewRecord.h"
#include "store/StoreHooks.h"

DimensionState Dimension;

int SussObjectDimensions() {
  double min[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, max[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (Vertex *v = *FirstVertex(); v; v = v->Next)
    for (int axis = 0; axis < 3; axis++) {
      if (v->Coordinate[axis] < min[axis]) min[axis] = v->Coordinate[axis];
      if (v->Coordinate[axis] > max[axis]) max[axis] = v->Coordinate[axis];
    }
  double largest = 0;
  for (int axis = 0; axis < 3; axis++) {
    // With no vertices the limits still hold their starting values and the difference would be
    // meaningless, so the extent is set to 0.
    Dimension.size[axis] = *FirstVertex() ? max[axis] - min[axis] : 0;
    if (Dimension.size[axis] > largest) largest = Dimension.size[axis];
  }
  if (!(largest > 0)) return 0;
  double scaled = largest;
  // The largest extent picks the unit for all three, so they can be compared. ScaleIndex is read
  // right after the call that sets it.
  const char *unit = ScaleNumber(&scaled);
  int index = ScaleIndex;
  for (int axis = 0; axis < 3; axis++)
    snprintf(Dimension.shown[axis], sizeof Dimension.shown[axis], "%s %s",
             PrintNoDecimals(Dimension.size[axis] / ScaleScales[index], 3), unit);
  Dimension.unit = index;
  return 1;
}

int DimensionKeyAllowed(int key, int position, const char *text) {
  int hasPoint = strchr(text, '.') != nullptr;
  // A point in the text allows two more places: positions 0 to 4 without it, 0 to 6 with it.
  if (key >= '1' && key <= '9') return position < (hasPoint ? 7 : 5);
  if (key == '0') return !(position == 2 && strcmp(text, "0.") == 0);
  if (key == '.') return !hasPoint;
  return 0;
}

int DimensionEntered(int field, const char *text) {
  double value = 0;
  // An axis of size 0 gives no ratio: refused like a 0.
  if (sscanf(text, "%lf", &value) != 1 || value == 0 || !(Dimension.size[field] > 0)) {
    RingBell();
    return 0;
  }
  // The typed number is divided by metres whatever the unit. For 2 m, typing 50 gives 25; with
  // centimetres the factor becomes 25 * 0.01 = 0.25, which makes the object 0.5 m.
  Dimension.ratio = value / Dimension.size[field];
  Dimension.entered = 1;
  Dimension.lastField = field;
  return 1;
}

const char *ScaledSizeText(int field) {
  return PrintNoDecimals(Dimension.size[field] * Dimension.ratio, 3);
}

void ApplyDimensions() {
  double factor = Dimension.ratio * ScaleScales[Dimension.unit];
  fprintf(debug, "Scales = %f,%f,%f\n", factor, factor, factor);
  // The copy comes before the vertices are looked up, because it changes which record is the
  // current object.
  CopyCurrentObject();
  for (Vertex *v = *FirstVertex(); v; v = v->Next)
    for (int axis = 0; axis < 3; axis++) v->Coordinate[axis] *= factor;
  *ConnectionsOK() = 0;
  *NormalsOK() = 0;
  // Derived data no longer fits the moved vertices, so connections and normals are marked stale
  // above and the views are invalidated before the windows redraw.
  DevalidateObjectViews();
  StoreHooks.DirtyModelWindows();
}
