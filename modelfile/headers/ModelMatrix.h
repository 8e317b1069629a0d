// 4x4 float matrices for row vectors (a point p becomes p times M, the
// translation in the bottom row), as the importers' instances and block
// insertions use them.
#pragma once

#include "PlexoLibrary.h"

void CopyMatrix(MMatrix destination, const MMatrix source);
// result = a times b; result may be a or b.
void MultMatrix(const MMatrix a, const MMatrix b, MMatrix result);
void IdentityMatrix(MMatrix m);
void TranslationMatrix(MMatrix m, real x, real y, real z);
void RotMatrix(MMatrix m, real degrees);  // about z
void ScaleMatrix(MMatrix m, real x, real y, real z);
void TransformPoint(const real* point, const MMatrix m, real* result);
