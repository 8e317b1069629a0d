// The merge window: the merge file's scene and objects, chosen and moved
// with the materials and textures they use into the open file.
#pragma once

struct Window;
extern Window *Merge;

void OpenMergeWindow(const char *fileName);
void DisableMergeWindow();
// "Merge" (1) or "Cancel" (0), as the window's buttons do.
void DoMerge(int merge);
// Chooses or withdraws the merge object in that row of the object pane.
void ToggleMergeObject(int row);
