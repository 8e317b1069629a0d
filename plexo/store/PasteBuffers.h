// What the polygon and vertex clipboards hold: copies outside every object,
// freed when a new model starts or the next copy replaces them.
#pragma once

struct Polygon;
struct Vertex;

extern Polygon *PolygonPaste;
extern Vertex *PolygonPasteVertices;
// Vertices owned by the vertex clipboard, newest first (Next/Prev).
extern Vertex *VertexPaste;

void FreePolygonPaste();
void FreeVertexPaste();
