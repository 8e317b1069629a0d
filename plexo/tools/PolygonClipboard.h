// The polygon clipboard: copy, cut, delete and the real polygons of a
// paste. The clipboard belongs to no object, so it pastes into any.
#pragma once

#include "store/PasteBuffers.h"
#include "store/Records.h"

// Top-level clipboard polygons (Next/Prev) with their sub-polygons under
// them, and the clipboard vertices their corners refer to.

void FillPolygonPaste();
// Sets Work on the vertices of the polygon and of all its sub-polygons.
void MarkPolygonVertices(Polygon *polygon);
void CopyPolygons();
void CutPolygons();
void DeletePolygons();
void RemoveSelectedPolygons(int deleteVertices, int takeUndoCopy);

// The headless half of a paste: checks, the undo copy and the real
// vertices and polygons (selected), whose vertices are the clipboard
// vertices' CopyLink. 0 (with its message) when nothing was pasted.
int StartPolygonPaste();
// The position controller's functions of a paste.
void ApplyPolygonPaste(const double *matrix, int why);
void PolygonPasteCentre(double centre[3]);
int PolygonPasteTouch(const double *plane, double *distance);
