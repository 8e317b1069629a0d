/*
 * Builds, copies and frees scene trees, and keeps one undo tree beside the open scene. Across
 * leads to a branch's first child, and Down and Up link siblings. Only a first child carries
 * Parent, so each change at the head of a child list has to move that pointer. CopySceneForUndo
 * must run before the scene is altered; UndoScene then exchanges the two trees.
 */
#include "store/SceneTree.h"

#include <cstdio>
#include <cstring>

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/RecordLife.h"
#include "store/SceneServices.h"
#include "store/ViewRecord.h"
#include "store/StoreHooks.h"

Branch *SceneUndo = nullptr;
Branch *ScenePaste = nullptr;

Branch *AddBranch(Branch *base, int direction) {
  WorkSaved = 0;
  if (direction != 0 && direction != 1) {
    fprintf(stderr, "Bad branch direction, returning NULL, crash expected!\n");
    return nullptr;
  }
  Branch *branch = NewBranch();
  // Children A, B become N, A, B: A gets N as Up and gives up its Parent pointer, which N takes
  // over.
  if (direction == 0) {
    Branch *oldFirst = base->Across;
    branch->Down = oldFirst;
    if (oldFirst) {
      oldFirst->Up = branch;
      oldFirst->Parent = nullptr;
    }
    base->Across = branch;
    branch->Parent = base;
  } else {
    branch->Down = base->Down;
    if (base->Down) base->Down->Up = branch;
    base->Down = branch;
    branch->Up = base;
  }
  return branch;
}

// The branch must already be detached from its old place, because its sibling links are
// overwritten here without mending the old neighbours.
void GraftBranch(Branch *branch, Branch *parent) {
  Branch *oldFirst = parent->Across;
  branch->Up = nullptr;
  branch->Down = oldFirst;
  if (oldFirst) {
    oldFirst->Up = branch;
    oldFirst->Parent = nullptr;
  }
  parent->Across = branch;
  branch->Parent = parent;
}

void PruneBranch(Branch *branch) {
  // No Up means the head of a list, so the next sibling inherits the Parent pointer and the
  // parent's Across. Pruning A from A, B leaves B as first child; pruning B just ends the list at
  // A.
  if (!branch->Up) {
    Branch *parent = branch->Parent;
    if (parent) parent->Across = branch->Down;
    if (branch->Down) {
      branch->Down->Up = nullptr;
      branch->Down->Parent = parent;
    }
  } else {
    branch->Up->Down = branch->Down;
    if (branch->Down) branch->Down->Up = branch->Up;
  }
  // FreeUpBranch also frees the following siblings, so Down must be null here or the rest of the
  // list would go too.
  branch->Down = nullptr;
  branch->Up = nullptr;
  branch->Parent = nullptr;
  FreeUpBranch(branch);
}

void FreeUpBranch(Branch *branch) {
  while (branch) {
    Branch *next = branch->Down;
    FreeUpBranch(branch->Across);
    if (branch->Name) Free(branch->Name);
    FreeBranch(branch);
    branch = next;
  }
}

void CopyBranchInfo(Branch *copy, Branch *source) {
  // Linked both ways, so either branch can find its counterpart. The Selected flag is not carried
  // over.
  copy->CopyLink = source;
  source->CopyLink = copy;
  if (source->Name) copy->Name = CopyOfString(source->Name);
  copy->Obj = source->Obj;
  if (source->Obj) memcpy(copy->Trans, source->Trans, sizeof(copy->Trans));
  copy->Visible = source->Visible;
  copy->Folded = source->Folded;
}

Branch *BranchCopier(Branch *branch) {
  // Siblings are copied in a loop, children recursively.
  Branch *first = nullptr, *previous = nullptr;
  for (Branch *source = branch; source; source = source->Down) {
    Branch *copy = NewBranch();
    if (previous) {
      previous->Down = copy;
      copy->Up = previous;
    } else {
      first = copy;
    }
    if (source->Across) {
      copy->Across = BranchCopier(source->Across);
      copy->Across->Parent = copy;
    }
    CopyBranchInfo(copy, source);
    previous = copy;
  }
  return first;
}

Branch *CopyOfBranch(Branch *branch) {
  if (!branch) return nullptr;
  Branch *down = branch->Down;
  // BranchCopier follows Down from the branch it is given, so the siblings are hidden for the time
  // of the copy and put back afterwards.
  branch->Down = nullptr;
  Branch *copy = BranchCopier(branch);
  branch->Down = down;
  return copy;
}

void CopySceneForUndo() {
  WorkSaved = 0;
  // Views kept for an earlier undo do not belong to the tree stored next; UndoScene would
  // otherwise swap them in with it.
  ForgetKeptSceneViews();
  FreeUpBranch(SceneUndo);
  SceneUndo = CopyOfBranch(*Scene());
}

void UndoScene() {
  if (!SceneUndo) return;
  WorkSaved = 0;  // the scene differs from what was saved
  Branch *current = *Scene();
  // The trees change places and nothing is freed, so a second undo brings back the scene as it was
  // before the first.
  CurrentFile->Scene = SceneUndo;
  SceneUndo = current;
  if (!Mergeing) SwapKeptSceneViews();
  SelectScene(nullptr);
  SceneChangedSize = 1;
  if (SceneBuilder) DirtyWindow(SceneBuilder);
  StoreHooks.DirtyModelWindows();
}

void NewScene() {
  FreeUpBranch(CurrentFile->Scene);
  CurrentFile->Scene = nullptr;
  CurrentFile->SelectedBranch = nullptr;
  // The scene views belong to the open file, not to a merge store.
  if (!Mergeing) DevalidateSceneViews();
}

void FreeScene() {
  // Has to come before NewScene, since it walks the tree to clear the flags.
  if (!Mergeing) SelectScene(nullptr);
  NewScene();
  FreeUpBranch(SceneUndo);
  SceneUndo = nullptr;
  if (!Mergeing) ForgetKeptSceneViews();
  FreeUpBranch(ScenePaste);
  ScenePaste = nullptr;
  if (Quitting) FreeSpareBranches();
}
