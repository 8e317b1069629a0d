// The arithmetic of the texture mapping methods: the texture coordinates
// that painting, planar, cubic and cylindrical mapping give the beads of
// polygons, from a frame that takes model positions into grid coordinates
// (row vectors, p x M) and the grid square s. Each also gives the polygon
// the texture and its texture material.
#pragma once

#include "store/Records.h"

// The texture square's corners: (0, 0), (0.99, 0), (0.99, 0.99), (0, 0.99).
extern const float TextureSquare[4][2];

// Bead k of the ring gets corner (rotation + k) mod 4; Flags are kept.
void PaintSquare(Polygon *polygon, int rotation, Texture *texture, Material *material);

enum CubeFace { PlusX, MinusX, PlusY, MinusY, PlusZ, MinusZ };
// The face a normal, turned by the upper 3 x 3 of m, looks at; ties of the
// largest components fall to the later axis.
CubeFace CubicFace(const float *normal, const double *m);

// Planar (along the grid's Z) or cubic projection of the listed polygons
// with m = inverse(controller transform) x inverse(grid frame); clears
// the environment-map bit.
void ApplyPositionedMapping(Polygon *const *polygons, int count, const double *m, double s, bool cubic,
                            Texture *texture, Material *material);

// The cylinder frame: gridInverse shifted so that the grid's Z axis runs
// through the centre (in X and Y) of the selected polygons' beads.
void CylinderFrame(Polygon *firstSelected, const double *gridInverse, double *frame);
// Wraps the selected polygons around the frame's Z axis: u = angle / 2 pi
// x repeat, v = z / s / stretch, (0, 0) on the axis; a polygon across the
// seam at +-180 degrees gets continuous u.
void ApplyCylindricalMapping(Polygon *firstSelected, const double *frame, double s, double repeat, double stretch,
                             Texture *texture, Material *material);
