/*
 * Copies or cuts the selected parts of the scene into ScenePaste, which holds at most one tree.
 * CollectSelected finds the subtrees to take, CopyScene links their copies as siblings, and
 * CutScene does the same before it prunes the originals. A selected branch with an unselected one
 * somewhere below it is not taken itself; the search goes on among its children.
 */
#include "store/SceneClipboard.h"

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/TrackedTable.h"
#include "store/Accessors.h"
#include "store/RecordLife.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "store/StoreHooks.h"

namespace {

// The top-most completely selected subtrees below and including the branch,
// in tree order.
void CollectSelected(Branch *branch, TrackedTable<Branch *> &found) {
  if (BranchCompletelySelected(branch)) {
    found.Push(branch);
    return;
  }
  for (Branch *child = branch->Across; child; child = child->Down) CollectSelected(child, found);
}

}  // namespace

int BranchCompletelySelected(Branch *branch) {
  if (!branch->Selected) return 0;
  for (Branch *child = branch->Across; child; child = child->Down)
    if (!BranchCompletelySelected(child)) return 0;
  return 1;
}

void CopyScene(int deselect) {
  if (!AnySceneSelected()) {
    TellUser(49);
    return;
  }
  FreeUpBranch(ScenePaste);
  ScenePaste = nullptr;
  TrackedTable<Branch *> selected;
  CollectSelected(*Scene(), selected);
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
  // Keeps the clipboard to one top branch: copies A and B end as holder->Across = A and A->Down =
  // B, while a lone copy needs no holder.
  if (first && first->Down) {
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
  if (!AnySceneSelected()) {
    TellUser(49);
    return;
  }
  CopySceneForUndo();
  CopyScene(0);
  Branch *root = *Scene();
  if (root->Selected) {
    TellUser(50);
    return;
  }
  // Collected in full before the first prune, because pruning frees branches. The search stops at
  // each subtree it takes, so the entries never overlap and no prune frees a later one.
  TrackedTable<Branch *> selected;
  CollectSelected(root, selected);
  for (unsigned i = 0; i < selected.Count(); i++) PruneBranch(selected[i]);
  SelectScene(nullptr);
  SceneChangedSize = 1;
  StoreHooks.DirtyModelWindows();
}
