/*
 * Puts new branches into the scene and moves selected ones with the position controller. Pasting
 * and attaching save the undo copy, add their branch and pass it to PositionNewBranch, which
 * selects it, centres it and starts MoveScene. MoveScene stores each selected placement and gives
 * the controller a set of callbacks that apply, cancel or finish the move. The undo copy must
 * predate the new branch, because cancelling is done by UndoScene.
 */
#include "objects/ScenePlacement.h"

#include <cmath>
#include <vector>

#include "objects/SceneBuilder.h"
#include "objects/SceneOperations.h"
#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "tools/PositionController.h"
#include "tools/VertexRange.h"
#include "store/DisplaySettings.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "store/ViewRecord.h"
#include "views/WorkArea.h"
#include "store/WorkAreaBlock.h"

namespace {

double moveMatrix[16];

// Walks with its own stack from the root, so the result is not in the order shown on screen. The
// callers here do not depend on the order.
std::vector<Branch *> SelectedObjectBranches() {
  std::vector<Branch *> found;
  std::vector<Branch *> stack = {*Scene()};
  while (!stack.empty()) {
    Branch *b = stack.back();
    stack.pop_back();
    if (b->Selected && b->Obj) found.push_back(b);
    for (Branch *c = b->Across; c; c = c->Down) stack.push_back(c);
  }
  return found;
}

// Filled by CentreNewBranch before its scan and read by the callback.
double shift[3];
void ShiftPlacement(Branch *branch) {
  if (branch->Obj)
    MultMatrix(branch->Trans, TranslationMatrix(shift[0], shift[1], shift[2]), branch->Trans);
}

// The matrix is the whole move so far and is applied to SavedTrans, not to the current Trans.
// Moves of 3 and then 5 thus end at 5, where working from Trans would build up to 8.
void ApplySceneMove(const double *matrix, int) {
  CopyMatrix(moveMatrix, matrix);
  for (Branch *b : SelectedObjectBranches()) MultMatrix(b->SavedTrans, matrix, b->Trans);
  SceneChangedSize = 1;
}

// UndoScene goes back to the copy taken before the move. After a paste or an attachment that copy
// is older than the new branch, so cancelling removes the branch as well.
void CancelSceneMove() {
  EnableSceneBuilder();
  if (SceneBuilder) DirtyWindow(SceneBuilder);
  UndoScene();
}

void FinishSceneMove() {
  EnableSceneBuilder();
  SelectScene(nullptr);
}

// Each selected object's box carried by its placement.
void FindMoveCentre(double point[3]) {
  double min[3], max[3];
  // The null point starts an empty range, with min above max until a real point is added.
  FindVRange(nullptr, min, max);
  Object *current = CurrentFile->CurrentObject;
  for (Branch *b : SelectedObjectBranches()) {
    // ObjectRadius takes no argument and works on the current object, so each object is made
    // current in turn and the user's own is put back after the loop.
    CurrentFile->CurrentObject = b->Obj;
    ObjectRadius();
    if (!b->Obj->FirstVertex) continue;
    // Each bit of the counter picks Min or Max on one axis: corner 5 is binary 101, so Min x, Max
    // y, Min z. All eight are needed because a rotated placement can make any of them the
    // outermost.
    for (int corner = 0; corner < 8; corner++) {
      double p[3] = {(corner & 1) ? b->Obj->Min[0] : b->Obj->Max[0],
                     (corner & 2) ? b->Obj->Min[1] : b->Obj->Max[1],
                     (corner & 4) ? b->Obj->Min[2] : b->Obj->Max[2]};
      double q[3];
      TransformCoordinate(p, b->Trans, q);
      FindVRange(q, min, max);
    }
  }
  CurrentFile->CurrentObject = current;
  // The range is still inverted if no selected object had vertices, and the centre is then 0.
  for (int axis = 0; axis < 3; axis++)
    point[axis] = min[axis] <= max[axis] ? (min[axis] + max[axis]) / 2 : 0;
}

// Finds the signed distance to the plane of the nearest vertex when all lie on one side. Distances
// -5 and -2 give -2, and 3 and 7 give 3. With -1 and 4 the plane cuts the selection, so 0 is
// returned and the distance is left unset. A vertex exactly on the plane counts as above, and no
// vertices at all give distance 0.
int FindMovePlaneGap(const double *plane, double *distance) {
  int below = 0, above = 0;
  double nearestBelow = -HUGE_VAL, nearestAbove = HUGE_VAL;
  for (Branch *b : SelectedObjectBranches())
    for (Vertex *v = b->Obj->FirstVertex; v; v = v->Next) {
      double q[3];
      TransformCoordinate(v->Coordinate, b->Trans, q);
      double d = DistanceFromPointToPlane(q, plane);
      if (d < 0) {
        below = 1;
        if (d > nearestBelow) nearestBelow = d;
      } else {
        above = 1;
        if (d < nearestAbove) nearestAbove = d;
      }
    }
  if (below && above) return 0;
  *distance = below ? nearestBelow : above ? nearestAbove : 0;
  return 1;
}

}  // namespace

// Pass undo as 0 when the caller has already saved the scene. A second copy would replace the
// first, and cancelling would then keep the newly added branch.
void MoveScene(int undo) {
  if (CountSceneObjectSelections() == 0) {
    TellUser(56);
    return;
  }
  if (undo) CopySceneForUndo();
  // ApplySceneMove starts from SavedTrans, so this has to be done before the controller opens.
  for (Branch *b : SelectedObjectBranches()) CopyMatrix(b->SavedTrans, b->Trans);
  // Locks the tree window so that branches cannot be edited or reselected there during the move.
  // Both the cancel and the finish callback unlock it.
  DisableSceneBuilder();
  PositionTool tool = {ApplySceneMove, CancelSceneMove, FinishSceneMove, FindMoveCentre,
                       FindMovePlaneGap, 108};
  OpenOffsetGizmo(tool);
}

void CentreNewBranch(Branch *branch, int force) {
  double min[3], max[3];
  BoxOfBranch(branch, min, max);
  double centre[2] = {(min[0] + max[0]) / 2, (min[1] + max[1]) / 2};
  double z0 = min[2];
  // Without a work area or force, the branch stays where its placement puts it.
  if (!WorkAreaGizmo && !force) return;
  if (WorkAreaGizmo) {
    const WorkAreaBlock &area = SceneWorkArea;
    double left = area.areaCentre[0] - area.halfSize, right = area.areaCentre[0] + area.halfSize;
    double front = area.areaCentre[1] - area.halfSize, back = area.areaCentre[1] + area.halfSize;
    if (centre[0] < left || centre[0] > right || centre[1] < front || centre[1] > back) {
      // Leaves just the offset from the area's centre, so the shift ends there: with a centre of
      // 130 and an area centre of 100, the shift is -30 and the branch lands at 100.
      centre[0] -= area.areaCentre[0];
      centre[1] -= area.areaCentre[1];
    }
  }
  shift[0] = -centre[0];
  shift[1] = -centre[1];
  // Brings the lowest point of the branch to z = 0.
  shift[2] = -z0;
  ScanScene(branch, ShiftPlacement);
  SceneChangedSize = 1;
}

// Selecting must come first, since MoveScene works on the selection. The callers have saved the
// undo copy already, hence MoveScene(0).
void PositionNewBranch(Branch *branch, int force) {
  SelectScene(branch);
  CentreNewBranch(branch, force);
  SceneChangedSize = 1;
  MoveScene(0);
  DirtyModelWindows();
}

// The refusals all come before CopySceneForUndo, so a paste that is turned down leaves the
// previous undo copy alone.
void PasteScene(int selectionRequired, int force) {
  if (!ScenePaste) {
    TellUser(53);
    return;
  }
  Branch *target = *SelectedBranch();
  if (!target) {
    if (selectionRequired) {
      TellUser(51);
      return;
    }
    target = *Scene();
  }
  if (target->Obj) {
    TellUser(52);
    return;
  }
  CopySceneForUndo();
  // A copy is grafted and the clipboard keeps its own tree, so the same contents can be pasted
  // again.
  Branch *copy = CopyOfBranch(ScenePaste);
  GraftBranch(copy, target);
  SceneChangedSize = 1;
  SelectScene(copy);
  PositionNewBranch(copy, force);
}

void AttachObjectToBranch(int selectionRequired, int viewport) {
  Branch *target = *SelectedBranch();
  if (!target && !selectionRequired) target = *Scene();
  if (!target) {
    TellUser(46);
    return;
  }
  CopySceneForUndo();
  SceneRadius();
  // Must be read before the branch is added, because the later SceneRadius call takes the new
  // object into account.
  bool sceneWasEmpty = !LastSceneRadValid;
  // An object branch takes no children, so the new branch becomes its sibling; under any other
  // target it becomes a child.
  Branch *branch = AddBranch(target, target->Obj ? 1 : 0);
  branch->Name = CopyOfString("Object");
  branch->Obj = *CurrentObject();
  // The scene view as that viewport shows it (made from the defaults when
  // it was never shown).
  View *view = ObjectIsolated ? &SceneView[viewport] : ViewportView(viewport);
  CopyMatrix(branch->Trans, view->defined ? view->gridMatrix : IdentityMatrix);
  SceneChangedSize = 1;
  // Measured again with the object in place, so that views remade below use the real radius.
  SceneRadius();
  if (sceneWasEmpty) {
    // The views of an empty scene were made for its stand-in radius, where
    // the 3D view stands too far off to show the first object; they are
    // made again for the scene as it now is.
    DevalidateSceneViews();
    DirtyModelWindows();
  }
  ShowGrid(1);
  PositionNewBranch(branch, 0);
}

// Does nothing when the current window is none of the three viewports. The null test keeps an
// unused viewport from matching when no window is current.
void AddSceneObject() {
  for (int i = 0; i < 3; ++i)
    if (Viewport[i] && Viewport[i] == CurrentWindow) {
      AttachObjectToBranch(0, i);
      return;
    }
}
