// The vertex clipboard (cut and copy; the paste is placed by the position
// controller) and the guard of every vertex command.
#pragma once

#include "store/PasteBuffers.h"

struct Vertex;

// 1 when vertices are selected, else message 36 and 0.
int SomeVerticesSelected();
void CutVertices();
void CopyVertices();
