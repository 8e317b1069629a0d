// Model materials on the graphics board: numbers from 64 upward in list
// order (below them the program's own), given again at every redefinition.
#pragma once

// Redraws the texture gizmo when it is open.
void DirtyTextureGizmo();

#include "store/Records.h"

// Defines one material at its board number and computes its packed colour.
void DefineMaterial(Material *material);
// Numbers and defines every material of the model.
void RedefineMaterials();
// The lighting or a material changed: the lit previews of the solid tool
// and the sweeper follow.
void DirtyOtherLightThings();
// A material changed: the lit previews and the texture gizmo's swatches
// follow, and a texture application in progress takes the new material.
void DirtyOtherMatThings();
