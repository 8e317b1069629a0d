/*
 * Walks the scene tree and answers what is selected and how large the scene is. The size is
 * measured lazily: SceneChangedSize marks it stale, and the next SceneRadius call scans the tree,
 * gathers the placed object boxes into the shared SceneMin and SceneMax and clears the mark. Code
 * that changes the scene must therefore set SceneChangedSize, or the old radius and box stay in
 * use.
 */
#include "store/SceneServices.h"

#include <cmath>

#include "store/Accessors.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Maths.h"
#include "store/StoreHooks.h"

int SceneChangedSize = 1;
int NoSceneSelection = 1;
int SceneHit = 0;
int LastSceneRadValid = 0;
Window *ObjectBrowser = nullptr;
Window *SceneBuilder = nullptr;
Window *StructureEditor = nullptr;

namespace {

double SceneMin[3], SceneMax[3];
double SceneRadiusValue = 1000.0;
bool SceneBoxEmpty;

// Each child after its own descendants.
void ScanChildren(Branch *branch, void (*function)(Branch *)) {
  // The step to the next sibling reads child->Down after the callback has run, so the callback
  // must not free or unlink the branch it is given.
  for (Branch *child = branch->Across; child; child = child->Down) {
    ScanChildren(child, function);
    function(child);
  }
}

int ScanChildrenWithAbort(Branch *branch, int (*function)(Branch *)) {
  for (Branch *child = branch->Across; child; child = child->Down) {
    if (ScanChildrenWithAbort(child, function)) return 1;
    if (function(child)) return 1;
  }
  return 0;
}

void ClearSelected(Branch *branch) { branch->Selected = 0; }
void SetSelected(Branch *branch) { branch->Selected = 1; }

int AnySelectedFound;

// Returning the flag makes ScanSceneWithAbort stop at the first selected branch. AnySelectedFound
// is shared, so AnySceneSelected zeroes it before each walk.
int NoteSelected(Branch *branch) {
  if (branch->Selected) AnySelectedFound = 1;
  return AnySelectedFound;
}

void ExtendBox(const double p[3]) {
  for (int axis = 0; axis < 3; axis++) {
    if (SceneBoxEmpty || p[axis] < SceneMin[axis]) SceneMin[axis] = p[axis];
    if (SceneBoxEmpty || p[axis] > SceneMax[axis]) SceneMax[axis] = p[axis];
  }
  SceneBoxEmpty = false;
}

// Adds the corners of the branch's object box, carried by its placement, to
// the box; the placed box is kept in the branch. The object is made current
// so that a stale box is measured again first.
void GatherBranchBox(Branch *branch) {
  Object *object = branch->Obj;
  if (!object) return;
  Object *current = CurrentFile->CurrentObject;
  CurrentFile->CurrentObject = object;
  ObjectRadius();
  CurrentFile->CurrentObject = current;
  if (!object->FirstVertex) return;
  double low[3], high[3];
  // The three low bits of the corner number choose Min or Max per axis: corner 5 (binary 101)
  // takes Min[0], Max[1] and Min[2]. All eight corners are needed, since a rotated placement can
  // make a different one the extreme on each axis.
  for (int corner = 0; corner < 8; corner++) {
    double p[3] = {(corner & 1) ? object->Min[0] : object->Max[0],
                   (corner & 2) ? object->Min[1] : object->Max[1],
                   (corner & 4) ? object->Min[2] : object->Max[2]};
    double q[3];
    TransformCoordinate(p, branch->Trans, q);
    for (int j = 0; j < 3; j++) {
      if (corner == 0 || q[j] < low[j]) low[j] = q[j];
      if (corner == 0 || q[j] > high[j]) high[j] = q[j];
    }
  }
  for (int j = 0; j < 3; j++) {
    branch->BoxMin[j] = low[j];
    branch->BoxMax[j] = high[j];
  }
  // The two opposite corners are enough to extend the scene's box by the whole placed box.
  ExtendBox(low);
  ExtendBox(high);
}

}  // namespace

void ScanScene(Branch *branch, void (*function)(Branch *)) {
  if (!branch) return;
  function(branch);
  ScanChildren(branch, function);
}

void ScanSceneWithAbort(Branch *branch, int (*function)(Branch *)) {
  if (!branch) return;
  if (function(branch)) return;
  ScanChildrenWithAbort(branch, function);
}

void SelectScene(Branch *branch) {
  ScanScene(*Scene(), ClearSelected);
  if (branch) ScanScene(branch, SetSelected);
  // A merge changes the branch flags but leaves the open file's selected branch and its windows
  // alone.
  if (!Mergeing) {
    CurrentFile->SelectedBranch = branch;
    NoSceneSelection = branch ? 0 : 1;
    StoreHooks.DirtyModelWindows();
    if (SceneBuilder) DirtyWindow(SceneBuilder);
  }
}

void SceneDeselector(Branch *branch) { branch->Selected = 0; }

int AnySceneSelected() {
  AnySelectedFound = 0;
  ScanSceneWithAbort(*Scene(), NoteSelected);
  return AnySelectedFound;
}

double SceneRadius() {
  if (!SceneChangedSize) return SceneRadiusValue;
  SceneChangedSize = 0;
  SceneBoxEmpty = true;
  ScanScene(*Scene(), GatherBranchBox);
  // With no placed geometry the current object's radius stands in, but never less than 1000: a
  // radius of 20 gives 1000, one of 2500 stays 2500.
  if (SceneBoxEmpty) {
    for (int axis = 0; axis < 3; axis++) SceneMin[axis] = SceneMax[axis] = 0.0;
    double radius = *ObjectRadius();
    SceneRadiusValue = radius < 1000.0 ? 1000.0 : radius;
    LastSceneRadValid = 0;
    return SceneRadiusValue;
  }
  // The radius is taken about the origin, not the box's middle, with a tenth added. A box from
  // (-3, -4, 0) to (1, 2, 0) has the bounds 3, 4 and 0, so the result is 5 * 1.1 = 5.5.
  double sum = 0.0;
  for (int axis = 0; axis < 3; axis++) {
    double bound = std::fmax(std::fabs(SceneMin[axis]), std::fabs(SceneMax[axis]));
    sum += bound * bound;
  }
  SceneRadiusValue = std::sqrt(sum) * 1.1;
  LastSceneRadValid = 1;
  return SceneRadiusValue;
}

void GetSceneBox(double **min, double **max) {
  SceneRadius();
  *min = SceneMin;
  *max = SceneMax;
}

void BoxOfBranch(Branch *branch, double min[3], double max[3]) {
  // GatherBranchBox writes to the shared scene box, so this call overwrites what GetSceneBox
  // handed out pointers to.
  SceneBoxEmpty = true;
  ScanScene(branch, GatherBranchBox);
  for (int axis = 0; axis < 3; axis++) {
    min[axis] = SceneBoxEmpty ? 0.0 : SceneMin[axis];
    max[axis] = SceneBoxEmpty ? 0.0 : SceneMax[axis];
  }
  // The scene's own box was used for this one.
  SceneChangedSize = 1;
}
