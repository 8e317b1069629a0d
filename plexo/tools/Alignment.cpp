/*
 * Aligning runs in two stages: find the box around the selected vertices, then subtract one offset
 * from those vertices so that the chosen point of the box lands on the origin. The offset stays in
 * AlignOffset, through which AlignObject passes it on to the scene scan that moves the placements
 * the other way.
 */
#include "tools/Alignment.h"

#include "toolkit/DisplayServices.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/Storage.h"
#include "tools/VertexRange.h"
#include "toolkit/Maths.h"
#include "store/StoreHooks.h"

double AlignOffset[3] = {0, 0, 0};

namespace {

Object *aligned = nullptr;

// Called for each branch of the scene scan; branches placing some other object are left alone.
// AlignObject must set `aligned` and AlignOffset before the scan starts.
void ShiftObjectBranch(Branch *branch) {
  if (branch->Obj != aligned) return;
  MultMatrix(TranslationMatrix(AlignOffset[0], AlignOffset[1], AlignOffset[2]), branch->Trans,
             branch->Trans);
}

}  // namespace

void DoAlign(int way) {
  AlignOffset[0] = AlignOffset[1] = AlignOffset[2] = 0;
  double min[3], max[3];
  FindVRange(nullptr, min, max);
  int any = 0;
  for (Vertex *v = *FirstVertex(); v; v = v->Next)
    if (v->Selected) {
      FindVRange(v->Coordinate, min, max);
      any = 1;
    }
  // With nothing selected the offset is still zero and no undo copy has been taken.
  if (!any) return;
  CopyCurrentObject();
  double centre[3];
  for (int axis = 0; axis < 3; axis++) centre[axis] = (min[axis] + max[axis]) / 2;
  double *o = AlignOffset;
  // Axes a case does not mention keep offset 0 and do not move. For a box from 2 to 6 in x, way 2
  // subtracts 2 and leaves 0 to 4, while way 3 subtracts 4 and leaves -2 to 2.
  switch (way) {
    case 0: o[0] = centre[0]; o[1] = centre[1]; o[2] = centre[2]; break;
    case 1: o[0] = centre[0]; o[1] = centre[1]; o[2] = min[2]; break;
    case 2: o[0] = min[0]; break;
    case 3: o[0] = centre[0]; break;
    case 4: o[0] = max[0]; break;
    case 5: o[1] = min[1]; break;
    case 6: o[1] = centre[1]; break;
    case 7: o[1] = max[1]; break;
    case 8: o[2] = min[2]; break;
    case 9: o[2] = centre[2]; break;
    case 10: o[2] = max[2]; break;
    default: break;
  }
  for (Vertex *v = *FirstVertex(); v; v = v->Next)
    if (v->Selected)
      for (int axis = 0; axis < 3; axis++) v->Coordinate[axis] -= o[axis];
  *ConnectionsOK() = 0;
  *NormalsOK() = 0;
  StoreHooks.DirtyModelWindows();
}

void AlignObject(int way) {
  for (Vertex *v = *FirstVertex(); v; v = v->Next) v->Selected = 1;
  *VertexSelectionChanged() = 1;
  DoAlign(way);
  // A zero offset moved nothing, so the placements must stay as they are.
  if (AlignOffset[0] == 0 && AlignOffset[1] == 0 && AlignOffset[2] == 0) return;
  aligned = *CurrentObject();
  ScanScene(*Scene(), ShiftObjectBranch);
  SceneChangedSize = 1;
}
