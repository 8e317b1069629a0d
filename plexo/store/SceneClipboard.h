// Copying and cutting the selected parts of the scene to the scene clipboard.
#pragma once

// Fills the clipboard with copies of the top-most completely selected
// subtrees; with the flag set the scene is deselected afterwards.
void CopyScene(int deselect);
// Copies the selected subtrees to the clipboard and removes them.
void CutScene();
