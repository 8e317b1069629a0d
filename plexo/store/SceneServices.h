// What the store uses of the scene builder: tree walks, scene selection and
// the scene's size, and the companion windows it asks about.
#pragma once

#include "store/Records.h"

struct Window;

extern int SceneChangedSize;
extern int NoSceneSelection;
extern int SceneHit;
// 1 when the last radius was measured from placed objects.
extern int LastSceneRadValid;

// The companion windows; null while closed.
extern Window *SceneBuilder;
extern Window *StructureEditor;
extern Window *ObjectBrowser;

// Calls the function with the branch, then for each child in list order
// first the child's subtree, then the child.
void ScanScene(Branch *branch, void (*function)(Branch *));
// Like ScanScene, but stops at the first non-zero result.
void ScanSceneWithAbort(Branch *branch, int (*function)(Branch *));
// Selects the branch and everything below it (null selects nothing).
void SelectScene(Branch *branch);
void SceneDeselector(Branch *branch);
int AnySceneSelected();
// The radius of the scene's placed objects (recomputed while
// SceneChangedSize is set).
double SceneRadius();
void GetSceneBox(double **min, double **max);
// The box of the objects placed in the branch's subtree (zero when none).
void BoxOfBranch(Branch *branch, double min[3], double max[3]);
