// The rotation dial of the grid and offset gizmos: a lit ring around the
// centre (x, y) of radius r, with the pointer at the angle in degrees.
#pragma once

void DrawRotateGadget(float x, float y, float r, float angle);
