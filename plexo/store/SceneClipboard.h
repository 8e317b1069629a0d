// Copying and cutting the selected parts of the scene to the scene clipboard.
#pragma once

#include "store/Records.h"

// 1 when the branch and every branch below it are selected.
int BranchCompletelySelected(Branch *branch);
// Fills the clipboard with copies of the top-most completely selected
// subtrees; with the flag set the scene is deselected afterwards.
void CopyScene(int deselect);
// Copies the selected subtrees to the clipboard and removes them.
void CutScene();
