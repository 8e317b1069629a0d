// Model materials on the graphics board: numbers from 64 upward in list
// order (below them the program's own), given again at every redefinition.
#pragma once

#include "store/Records.h"

// Defines one material at its board number and computes its packed colour.
void DefineMaterial(Material *material);
// Numbers and defines every material of the model.
void RedefineMaterials();
