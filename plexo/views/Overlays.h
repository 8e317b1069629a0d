// Marks drawn over the model picture at a fixed size in pixels: vertex
// markers, picked points, the label of the vertex being entered, the view's
// name in its top-left corner and its axis indicator in the bottom-left.
#pragma once

struct View;
struct Lod;
struct Vertex;

// The vertices being entered, newest first (through Next), and whether the
// newest gets a label of its coordinates.
extern Vertex *NewVertices;
extern int LabelLastNewVertex;
// While set, the selected vertices are labelled with their coordinates.
extern int LabelSelectedVertices;

void DrawVertices(View *view, Lod *lod);
void DrawVertexLabel(View *view, const float eyePoint[3], const char *text);
void DrawPickedPoints(View *view);
// Calls draw(size) with the GL matrix at `point` (model coordinates) without
// rotation; size is the length of one pixel there.
void DrawDeRotated(View *view, const double point[3], void (*draw)(double size));
void LabelWindow(View *view, unsigned colour, const char *name);
// The right end of the box LabelWindow draws at the window's top left, or 0
// when the labels are off.
int WindowLabelRight(View *view, const char *name);
void Draw3dAxis(View *view);
// Senses: 1 right or up, -1 left or down.
void Draw2dAxis(int xSense, const char *xLetter, int ySense, const char *yLetter);
// The text of the newest vertex's label (bounded whatever its coordinates).
const char *VertexLabelText(const double coordinate[3]);
