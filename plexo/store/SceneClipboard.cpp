#include "store/SceneClipboard.h"

#include "shell/Allocator.h"
#include "shell/DisplayServices.h"
#include "shell/TrackedTable.h"
#include "store/Accessors.h"
#include "store/RecordLife.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"

namespace {

// A branch whose whole subtree is selected.
bool CompletelySelected(Branch *branch) {
  if (!branch->Selected) return false;
  for (Branch *child = branch->Across; child; child = child->Down)
    if (!CompletelySelected(child)) return false;
  return true;
}

// The top-most completely selected subtrees below and including the branch,
// in tree order.
void CollectSelected(Branch *branch, TrackedTable<Branch *> &found) {
  if (CompletelySelected(branch)) {
    found.Push(branch);
    return;
  }
  for (Branch *child = branch->Across; child; child = child->Down) CollectSelected(child, found);
}

}  // namespace

void CopyScene(int deselect) {
  TrackedTable<Branch *> selected;
  CollectSelected(*Scene(), selected);
  if (selected.Empty()) {
    TellUser(49);
    return;
  }
  FreeUpBranch(ScenePaste);
  Branch *first = nullptr, *last = nullptr;
  for (unsigned i = 0; i < selected.Count(); i++) {
    Branch *copy = CopyOfBranch(selected[i]);
    if (last) {
      last->Down = copy;
      copy->Up = last;
    } else {
      first = copy;
    }
    last = copy;
  }
  if (first->Down) {
    Branch *holder = NewBranch();
    holder->Name = CopyOfString(Mergeing ? "Merge" : "Paste");
    holder->Across = first;
    first->Parent = holder;
    first = holder;
  }
  ScenePaste = first;
  if (deselect) SelectScene(nullptr);
}

void CutScene() {
  TrackedTable<Branch *> selected;
  CollectSelected(*Scene(), selected);
  if (selected.Empty()) {
    TellUser(49);
    return;
  }
  CopyScene(0);
  CopySceneForUndo();
  Branch *root = *Scene();
  for (unsigned i = 0; i < selected.Count(); i++) {
    if (selected[i] != root) {
      PruneBranch(selected[i]);
      continue;
    }
    while (root->Across) PruneBranch(root->Across);  // the root itself stays
  }
  SelectScene(nullptr);
  SceneChangedSize = 1;
  DirtyModelWindows();
}
