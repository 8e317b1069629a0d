// Views as the model is drawn through them: the default views, the
// projection of a view for the current window, and the complete
// model-to-eye transform set up before drawing.
#pragma once

#include "store/ViewRecord.h"

// Camera space (x right, y depth, z up) to the graphics library's eye space.
extern double p90[16];
extern float p90f[16];
// What viewport i shows when its view is rebuilt: 61 the default 3D view,
// else the default 2D view of that axis.
extern int DefaultViewDir[4];
// The two model axes in the plane of each 2D view.
extern int AxisList[6][2];
extern float CurrentViewTransform[16];
extern float CurrentProjection[16];

double *ViewMat(View *view);
double *GridMat(View *view);
void SetUpView(View *view, int nudge);
void SussViewProjection(View *view, float size);
void BoxView(View *view, double size);
void MakeDefault3dView(View *view, double size);
void MakeDefault2dView(View *view, double size, int axis);
void MakeDefaultViews(View *default3D, View *default2D, double size, int *gridIndex,
                      int *gridSteps);
void MakeDefaultSceneViews();
void MakeDefaultObjectViews();
void SetDefaultObjectView(View *view, int code);
void SetDefaultSceneView(View *view, int code);
void RememberView(View *view);
