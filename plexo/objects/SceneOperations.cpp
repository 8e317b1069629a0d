/*
 * Edits the scene tree and answers questions about it. Edits that can be undone call
 * CopySceneForUndo before touching the tree, then set SceneChangedSize or change the selection so
 * that the views follow. Whole-tree work goes through ScanScene with small callbacks, which take
 * just a branch and so get their other values from file variables set beforehand.
 */
#include "objects/SceneOperations.h"

#include <cstdio>

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "toolkit/Maths.h"
#include "store/StoreHooks.h"
#include "store/ViewRecord.h"

namespace {

int objectSelections = 0;
void CountSelectedObjectBranch(Branch *branch) {
  if (branch->Selected && branch->Obj) objectSelections++;
}

void SceneObjectReplacer(Branch *branch) {
  if (branch->Obj && branch->Selected) branch->Obj = *CurrentObject();
}

// Set by CentraliseScene before the scan, since the callback receives nothing but the branch.
double centreShift[3];
void SceneCentraliser(Branch *branch) {
  if (!branch->Obj) return;
  // The translation is the second operand, so it acts after the placement and moves along the
  // scene's axes. Trans is both input and output, which MultMatrix has to allow.
  MultMatrix(branch->Trans, TranslationMatrix(centreShift[0], centreShift[1], centreShift[2]),
             branch->Trans);
}

// Cuts out, in one walk, every branch below `parent` that places the object.
int PruneList(Branch *parent, Object *object) {
  // The parent itself is not tested, so a caller whose top branch may place the object must check
  // that one first. The count is of cut branches, not of the branches lost beneath them.
  int pruned = 0;
  Branch *branch = parent->Across;
  while (branch) {
    // Taken before PruneBranch, because the branch's own link cannot be relied on once it is cut
    // out.
    Branch *next = branch->Down;
    if (branch->Obj == object) {
      PruneBranch(branch);
      pruned++;
    } else {
      pruned += PruneList(branch, object);
    }
    branch = next;
  }
  return pruned;
}

Branch *Selected() { return *SelectedBranch(); }

// Direction 0 adds a child and 1 a sibling. The name must be an allocated copy, as
// ChangeBranchName later frees it.
void NewBranchFrom(Branch *base, int direction) {
  CopySceneForUndo();
  Branch *branch = AddBranch(base, direction);
  branch->Name = CopyOfString(msg(4));
  SceneChangedSize = 1;
  SelectScene(branch);
}

void RedrawBuilder() {
  if (SceneBuilder) DirtyWindow(SceneBuilder);
}

// Swaps a branch with the next one of its sibling list.
void SwapWithNext(Branch *first) {
  // The first branch must have a Down. Up is null at the head of a list, and the head is the one
  // that holds Parent, so both Parent and the parent's Across move when the head is swapped. From
  // A, B, C, swapping A gives B, A, C: B takes over Parent, A.Down is C and C.Up is A.
  Branch *second = first->Down;
  Branch *before = first->Up, *after = second->Down;
  Branch *parent = before ? nullptr : first->Parent;
  second->Up = before;
  second->Down = first;
  first->Up = second;
  first->Down = after;
  if (after) after->Up = first;
  if (before) {
    before->Down = second;
  } else {
    first->Parent = nullptr;
    second->Parent = parent;
    if (parent) parent->Across = second;
  }
}

}  // namespace

// Stops at the first object found, and a null branch counts as having none.
int AnyObjectsInBranch(Branch *branch) {
  if (!branch) return 0;
  if (branch->Obj) return 1;
  for (Branch *child = branch->Across; child; child = child->Down)
    if (AnyObjectsInBranch(child)) return 1;
  return 0;
}

int CountSceneObjectSelections() {
  objectSelections = 0;
  ScanScene(*Scene(), CountSelectedObjectBranch);
  return objectSelections;
}

// Trans and the branch name are left alone, so the new object appears where the old one stood.
void ReplaceObjectInScene() {
  Branch *selected = Selected();
  if (!selected) return;
  CopySceneForUndo();
  ScanScene(selected, SceneObjectReplacer);
  SceneChangedSize = 1;
  StoreHooks.DirtyModelWindows();
}

void CentraliseScene() {
  // The box as the placements stand now, not as last drawn.
  double *min, *max;
  GetSceneBox(&min, &max);
  CopySceneForUndo();
  // A box with x 2 to 6, y -1 to 3 and z 5 to 9 gives a shift of -4, -1, -5, and so ends at -2 to
  // 2, -2 to 2 and 0 to 4.
  centreShift[0] = -(min[0] + max[0]) / 2;
  centreShift[1] = -(min[1] + max[1]) / 2;
  centreShift[2] = -min[2];
  ScanScene(*Scene(), SceneCentraliser);
  SceneChangedSize = 1;
  StoreHooks.DirtyModelWindows();
}

void KillObjectReferences(Object *object) {
  int pruned = PruneList(*Scene(), object);
  fprintf(debug, "%d branches pruned\n", pruned);
  if (ScenePaste) {
    // PruneList does not test the branch it starts from, so a clipboard whose top branch places
    // the object is freed whole here.
    if (ScenePaste->Obj == object) {
      FreeUpBranch(ScenePaste);
      ScenePaste = nullptr;
    } else {
      PruneList(ScenePaste, object);
    }
  }
  // The undo copy could still point to the object, and restoring it would bring that pointer back
  // into the scene.
  FreeUpBranch(SceneUndo);
  SceneUndo = nullptr;
  SceneChangedSize = 1;
}

void AddBranchAcross() {
  Branch *selected = Selected();
  if (!selected) {
    TellUser(44);
  } else if (selected->Obj) {
    // A branch that places an object takes no children.
    TellUser(47);
  } else {
    NewBranchFrom(selected, 0);
  }
}

void AddBranchDown() {
  Branch *selected = Selected();
  if (!selected) {
    // The root is refused because layout, drawing and picking treat it as having no siblings. An
    // object branch is accepted here, unlike in AddBranchAcross.
    TellUser(45);
  } else if (selected == *Scene()) {
    TellUser(48);
  } else {
    NewBranchFrom(selected, 1);
  }
}

// The text must not be the branch's own stored name, which is freed before the text is copied.
void ChangeBranchName(const char *name) {
  Branch *selected = Selected();
  if (!selected) return;
  CopySceneForUndo();
  if (selected->Name) Free(selected->Name);
  selected->Name = CopyOfString(name);
  SelectScene(nullptr);
}

void ShuffleBranchUp() {
  Branch *selected = Selected();
  if (!selected) {
    TellUser(49);
    return;
  }
  // Moving up is the same swap started from the previous sibling. The first of a list stays where
  // it is.
  if (selected->Up) SwapWithNext(selected->Up);
  RedrawBuilder();
}

void ShuffleBranchDown() {
  Branch *selected = Selected();
  if (!selected) {
    TellUser(49);
    return;
  }
  if (selected->Down) SwapWithNext(selected);
  RedrawBuilder();
}

// Scene and views are both saved before NewScene replaces the tree, so that one undo can bring
// them back together.
void ResetScene() {
  CopySceneForUndo();
  KeepSceneViewsForUndo();
  NewScene();
  SceneChangedSize = 1;
  SelectScene(nullptr);
  RedrawBuilder();
  StoreHooks.DirtyModelWindows();
}
