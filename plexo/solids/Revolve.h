// The " Solid of revolution" window: a profile drawn in the left pane is
// turned round the axis through `Sides` steps and previewed, lit and in
// perspective, in the right pane; "Add revolve to model" places it on the
// construction grid of the current view.
#pragma once

#include "solids/Sweeper.h"

struct Window;

extern SweepRecord RevolveSweep;
extern Window *Revolve;
extern int RevolveOpened, RevolveX, RevolveY, RevolveW, RevolveH;
extern int RevolveGridSnap;
extern double RevolvePreview[16];

void DoRevolve();
void InitRevolve();
void FreeRevolve();
void MarkRevolveRebuild();
int RevolveKey(int key);
void ResetRevolveView(double *matrix);
// The profile point under the mouse, snapped when asked (and the grid snap
// is on), held within 0.1 to 15 across and -8 to 8 up.
void RevolveMouseToProfile(double out[3], int snap, double offsetX, double offsetY);
void RevolveProfileClick();
void SidesChanged(int user, int step);

const int RevolveNew = 265;
