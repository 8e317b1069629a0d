// The vertex clipboard (cut and copy; the paste is placed by the position
// controller) and the guard of every vertex command.
#pragma once

struct Vertex;

// Vertices owned by the clipboard, newest first (Next/Prev).
extern Vertex *VertexPaste;

// 1 when vertices are selected, else message 36 and 0.
int SomeVerticesSelected();
void FreeVertexPaste();
void CutVertices();
void CopyVertices();
