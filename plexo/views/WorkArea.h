// The work area: a cube of the model (per object and for the scene) that the
// views show magnified and cut out of the rest, while its window is open.
#pragma once

#include "store/WorkAreaBlock.h"

struct Window;
struct View;
struct Branch;

// The work-area window and its picture; the area applies exactly while the
// window is open.
extern Window *WorkAreaGizmo, *WorkAreaWindow;
extern int WorkAreaOpened, WorkAreaX, WorkAreaY, WorkAreaW, WorkAreaH;
// The area's centre when the current middle-button drag started.
extern double WaCentre[3];
extern int SettingWorkArea;

// The current mode's block, given its defaults on first use.
WorkAreaBlock *CurrentWorkArea();
// The cube's bounds and the clip planes' distance from the block.
void SetWorkAreaBounds(const WorkAreaBlock *block);
void SetWorkArea(double *matrix, int apply);
double WorkAreaMagnification();
void ClipPlanesOn();
void ClipPlanesOff();
int SceneObjectVisible(Branch *branch);
int PointInsideWorkArea(const float p[3]);
// The equation of clip plane i (a, b, c, d), for tests.
const float *WorkAreaPlane(int i);
// Makes the area apply (its window opened) or stop (closed).
void WorkAreaApplies(Window *gizmo, Window *picture);

// The work-area window and the "Set work area" mode.
void OpenWorkAreaGizmo();
void DoWorkArea();
int SelectWorkArea(View *view);
int WorkAreaKey(View *view, int key);
int WorkAreaMenu(View *view);
// The steps of the window's middle-button drag, for the loop and tests.
void WorkAreaDragStart(void *context = nullptr);
void WorkAreaDrag(void *context);
void WorkAreaReset(void *context = nullptr);
void WorkAreaButtons(void *context, int device, short value);
// The view the work-area picture is drawn with (rebuilt at every use).
View *WorkAreaView();
// Chooses the top (0) or front (1) view of the work-area window.
void WorkAreaViewChanged(int id);
// Sets the area from a circle of `radius` pixels round a point clicked in
// view: the point in eye and model coordinates. Returns 0 when the values
// make no area (then nothing changes).
int SetWorkAreaFromCircle(View *view, const double eye[3], const double model[3], double radius);
