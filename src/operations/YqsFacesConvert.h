// Objects the plane operations cannot edit point by point (primitives, 3D
// text, lathe and spline objects) become Faces objects first.
#pragma once

#include "YqnTarvoKit.h"

class SoSeparatorKit;

// A new Faces object (unreferenced, not in the scene) with the object's
// triangles in its own space, under the same name, placement and material.
YqnTarvoKit* YqsFacesOf(SoSeparatorKit* node);
