// Work polygons: free-standing polygons with double-precision corners that
// shape generators and clipping build before they enter the model. A tree is
// a list through Next; nested polygons (holes and the triangles the convex
// split cuts off) hang under FirstChild and are handled before their owner.
#pragma once

#include "store/Records.h"

WorkPolyBead *AddToWorkPoly(WorkPoly *poly, const double *position);
WorkPolyBead *LastWorkPolyBead(WorkPolyBead *bead);
void ReverseWorkPoly(WorkPoly *poly);
void CopyWorkPolyInfo(WorkPoly *destination, WorkPoly *source);
void CopyWorkPolyBeadInfo(WorkPolyBead *destination, WorkPolyBead *source);
int PolysInWorkPoly(WorkPoly *tree);
int CalcWorkPolyNormal(WorkPoly *poly);
int CalcWorkPolyPlane(WorkPoly *poly, double *plane);
void MakeWorkPolyConvex(WorkPoly *poly);
void AddWorkPolyToModel(WorkPoly *tree, Texture *texture, int doubleSided, const double *matrix);
void FreeWorkPoly(WorkPoly *tree);
