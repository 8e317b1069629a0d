// Peak and raise walls, the model side: pyramids on the selected polygons,
// or the polygons lifted along their normals with walls round them. The
// height is set in grid squares of `square` model units; the bases left at
// the bottom stay, reversed, only while CapBottoms ("Close base") is set.
#pragma once

struct Polygon;

extern int CapBottoms;
// 1 while Peak runs, 0 while Raise walls runs.
extern int Peaking;

// The starts: the model is changed at a height of one square. 0 when the
// tool does not start (with its message); *skipped tells whether polygons
// with sub-polygons were left out of a peak.
int StartPeak(double square, int *skipped);
int StartLift(double square);
void UpdatePeakHeight(double squares);
void UpdateLiftHeight(double squares);
// "Close base" switched: the bases go back in or come out.
void ChangeCapping();
// The ends, after Done (or after the Undo of Cancel).
void EndPeak();
void EndLift();
// The bases currently in the object or taken out of it.
int BaseCount();
Polygon *Base(int i);
