// The "Digitiser" window: vertices of the current object entered from two
// orthographic drawings on a bit-pad tablet, after aligning the drawings
// once (kept in the defaults file).
#pragma once

struct Window;

extern Window *TabletBase;
extern int TabletOpened, TabletX, TabletY;

// count 0: choose, align or enter; 1 to 3: collect that many points for
// `done` (null on cancel). More than 3 are refused.
void DigitiseVertices(int count, void (*done)(double points[][3]));
void CheckTablet(int device, short value);

// The state the window shows, for tests.
int TabletPhase();
int TabletStep();
// The choose phase's buttons (0 align, 1 enter, 2 cancel), the rotation
// buttons (0 around X, 1 around Y), method A or B, Cancel/Done.
void ChooseTabletPhase(int choice);
void ChooseTabletRotation(int rotation);
void ChooseEnterMethod(int methodB);
void TabletCancel();
