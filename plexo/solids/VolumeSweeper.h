// The volume sweeper: a path drawn on the construction grid of the model
// views, a profile drawn in the " Volume sweeper" window, the live preview
// of the profile carried along the path, and "Done" adding the sweep.
#pragma once

#include "solids/Sweeper.h"

struct View;
struct Window;
struct Gooey;

extern SweepRecord VolumeSweep;
extern Window *Sweeper;
extern int SweeperOpened, SweeperX, SweeperY, SweeperW, SweeperH;
extern int SweeperGridSnap;

void DoVolumeSweep();
void DrawNewSweep(View *view);
void RemakeSweep();
void FreeSweeper();
// The keys every edge list knows ("b", "c", "l", "n", "h", Delete, Alt+X,
// 260); 1 when the key is one of them, `changed` 0 when it changed nothing.
int EdgeListKey(Elist *list, int key, int *changed);
// Reads a typed number (at least 0.01) into the setting and shows it as
// "%.2f"; rings the bell and keeps the setting when it does not read.
void ParseFloatInput(float *value, char *text, Gooey *input, void (*then)());
int SweepKey(View *view, int key);
int ProfileKey(int key);
int PathLeftClick(View *view);
int PathRightClick(View *view);
void ProfileLeftClick();
// The grid-size box's text ("1 m") and its limits, shared with the revolve
// window.
const char *GridIndexText(int index);
void ClampGridSize(int *index);

// Command codes of the sweeper.
const int SweepDone = 32, SweepHelp = 63, SweepDelete = 127, SweepAltX = 177, SweepPrint = 143,
          SweepClose = 153, SweepRebuild = 256, SweepNew = 257, SweepNewPath = 258, SweepNewProfile = 259,
          SweepCurvePoint = 260, SweepWall = 261, SweepRoad = 262, SweepBevel = 263, SweepCircle = 264;
