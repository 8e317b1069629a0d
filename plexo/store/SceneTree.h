// The scene tree's branches (first child / next sibling form), deep copies
// and the one-level scene undo with the program-wide undo and clipboard trees.
#pragma once

#include "store/Records.h"

extern Branch *SceneUndo;
extern Branch *ScenePaste;

// Direction 0: the base's first child; 1: the base's next sibling.
Branch *AddBranch(Branch *base, int direction);
void GraftBranch(Branch *branch, Branch *parent);
void PruneBranch(Branch *branch);
// Releases the branch, its subtree and all its following siblings.
void FreeUpBranch(Branch *branch);
void CopyBranchInfo(Branch *copy, Branch *source);
Branch *BranchCopier(Branch *branch);
Branch *CopyOfBranch(Branch *branch);
void CopySceneForUndo();
void UndoScene();
void NewScene();
void FreeScene();
