// Pasting the scene clipboard, attaching the current object to the tree on
// the construction grid, and moving the selected placed objects with the
// position controller.
#pragma once

#include "store/Records.h"

// Grafts a copy of the clipboard under the selected branch (or, unless a
// selection is required, the root) and opens the position controller on it;
// with force the copy is centred.
void PasteScene(int selectionRequired, int force);
// A new branch placing the current object on the grid of that viewport.
void AttachObjectToBranch(int selectionRequired, int viewport);
// AttachObjectToBranch for the viewport window that is current.
void AddSceneObject();
// Opens the position controller on the selected object branches.
void MoveScene(int undo);
void PositionNewBranch(Branch *branch, int force);
void CentreNewBranch(Branch *branch, int force);
