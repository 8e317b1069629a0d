// The box of a set of points, grown one point at a time.
#pragma once

// With no point, resets the corners to an empty box (the largest finite
// double and its negative); else extends them by the point.
void FindVRange(const double *point, double *min, double *max);
