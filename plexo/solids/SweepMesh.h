// The sweep mesh: the path and profile traced into point buffers, the
// profile carried along the path through mitre planes (or round a circle
// for a solid of revolution), normals with creases, texture coordinates and
// the end caps.
#pragma once

#include "solids/Sweeper.h"

void BuildSweep(SweepRecord *sweep);
void CheckPathPlanar(SweepRecord *sweep);
void EvaluateSweepCurves(SweepRecord *sweep);
void AddPathPoint(const double point[3], void *sweep);
void AddProfilePoint(const double point[3], void *sweep);
void AllocateSweepMesh(SweepRecord *sweep);
void FreeSweepMesh(SweepRecord *sweep);
// Sweeps the profile along the path into the mesh and makes its normals.
void SweepAndShade(SweepRecord *sweep);
void CalcSweepTextureCoords(SweepRecord *sweep);
void MakeSweepCaps(SweepRecord *sweep);
void TextureCapPolygon(WorkPoly *poly, double scale);
void FreeSweepBuffers();

// The buffers as the last build left them (index 0 to count, the last one
// being the look-ahead point).
const double *PathPoint(int index);
const double *ProfilePoint(int index);
// Asks the next build to print the path's control points and curve.
extern int PrintSweepCurve;
