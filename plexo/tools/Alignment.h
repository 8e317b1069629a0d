// Aligning vertices against the origin by their box, and the whole current
// object with its placements in the scene.
#pragma once

// The offset the last DoAlign subtracted.
extern double AlignOffset[3];
// Ways: 0 centre, 1 centre standing on z = 0, then for x, y and z in turn
// the positive side, the centre and the negative side of the plane.
void DoAlign(int way);
// Selects every vertex, aligns them and moves each branch placing the object
// by the same offset, so that it stays where it stood.
void AlignObject(int way);
