// Operations on the scene tree as a whole: queries over subtrees, replacing
// and centring placements, removing every placement of an object, and the
// branch edits of the scene builder (add, rename, reorder, reset).
#pragma once

#include "store/Records.h"

// 1 when the branch or any branch below it places an object.
int AnyObjectsInBranch(Branch *branch);
// The number of selected branches that place an object.
int CountSceneObjectSelections();
// Every selected object branch below the selected branch places the current
// object instead.
void ReplaceObjectInScene();
// Moves every placement so that the scene's box is centred on the origin in
// x and y and rests on z = 0.
void CentraliseScene();
// Removes every branch that places the object, with its subtree, from the
// scene and from the scene clipboard; the scene undo copy goes too.
void KillObjectReferences(Object *object);

// The scene builder's branch edits; each refusal is a message.
void AddBranchAcross();
void AddBranchDown();
// The selected branch's name becomes the text (the rename prompt's answer).
void ChangeBranchName(const char *name);
void ShuffleBranchUp();
void ShuffleBranchDown();
void ResetScene();
