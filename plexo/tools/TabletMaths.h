// The digitiser's arithmetic: a vertex from its readings on two
// orthographic drawings, aligned by a horizontal line on each and a common
// centre (the alignment globals of the defaults file).
#pragma once

// The nearest integer, halves away from zero.
int Round(double value);
// X, Y from the first view's reading, Z from the second's, scaled so the
// shared axis agrees. 0 when Z has no value (the second view's shared
// coordinate is 0, on the centre line) or does not fit an int.
int CalcTabletXYZ(const int first[2], const int second[2], int xyz[3]);
