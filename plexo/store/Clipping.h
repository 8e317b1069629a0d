// Clip polygons: single-precision copies of model polygons, clipped against
// the front clip plane (eye space), the work area (object space) or the
// drag box (window space). Every clip consumes the ring it is given and
// returns it unchanged, a new ring, or null.
#pragma once

#include "store/Records.h"

// The work area's bounds and whether it is in use (its window is open).
extern int WorkAreaClipping;
extern double WorkAreaLeft, WorkAreaRight, WorkAreaFront, WorkAreaBack, WorkAreaBottom,
    WorkAreaTop;
// The drag box in window pixels.
extern int DragLeft, DragRight, DragTop, DragBottom;
// Front clipping acts only in perspective views.
extern int SelectPerspective;
// The scene object's transform in software drawing.
extern int DoObjectTransform;
extern float ObjectTransformation[16];

PolyClipBead *MakeClipPolygon(Polygon *polygon, int textured);
PolyClipBead *ClipPolygonToFrontClipPlane(PolyClipBead *ring);
PolyClipBead *ClipPolygonToWorkArea(PolyClipBead *ring);
PolyClipBead *ClipPolygonToDragBox(PolyClipBead *ring);
