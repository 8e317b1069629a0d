// Splitting a face of many corners into triangles: a fan from the first
// corner when the face is convex, else the GLU tessellator, which also
// handles concave faces.
#pragma once

#include <vector>

#include "objtokaz.h"

// A corner's values, and the table places they came from (see
// NO_ENTRY); a corner the tessellator makes has MADE_CORNER in all three.
const int MADE_CORNER = -2;
struct corner {
  vec3 p, n, t;
  int ip, in, it;
};

// Appends the triangles of the face as triples of corners. Corners that the
// tessellator makes where edges cross are appended to `corners`, so indices
// may point past the face's own corners.
void split_face(std::vector<corner>& corners, std::vector<int>& triangles);
