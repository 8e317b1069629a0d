// The paths the transform tool's parts share: the transform a path ends at,
// where it enters its outermost object, and its matrix.
#pragma once

#include <Inventor/SbLinear.h>

class SoPath;
class SoTransform;

namespace YqmTransformPaths {

// The transform node the path ends at, or null.
SoTransform* tailXform(SoPath* path);
// Where the path enters its outermost object, or 0. An action applied to a
// path from the scene's head steps over every object before that one.
int outermostObjectAt(SoPath* path);
// The path's matrix, in two parts: from the head to the outermost object's
// group (whose other objects hold no transform for it), and from the object
// on, so that the cost does not grow with the objects before it.
SbMatrix pathMatrix(SoPath* path);

}  // namespace YqmTransformPaths
