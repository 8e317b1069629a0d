/*
 * Keeps the work area's bounds and clip planes and applies its shift and magnification to the
 * views. WorkAreaApplies switches it on or off through WorkAreaGizmo; while that is null the
 * transforms do nothing and the visibility tests accept everything. CurrentWorkArea picks the
 * object's or the scene's block, and SetWorkArea carries its values into the bounds, planes and
 * matrices each time a view applies it.
 */
#include "views/WorkArea.h"

#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/Records.h"
#include "store/SceneServices.h"
#include "store/Clipping.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "toolkit/Maths.h"

Window *WorkAreaGizmo = nullptr, *WorkAreaWindow = nullptr;
int WorkAreaOpened = 0, WorkAreaX = 0, WorkAreaY = 0, WorkAreaW = 0, WorkAreaH = 0;
double WaCentre[3];
int SettingWorkArea = 0;

namespace {

// Kept where a . x + b . y + c . z + d >= 0: together |x|, |y|, |z| <= d.
float planes[6][4] = {{1, 0, 0, 0}, {-1, 0, 0, 0}, {0, -1, 0, 0},
                      {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 1, 0}};

void DefineWorkAreaPlanes() {
  if (!ClipPlanesAvailable) return;
  for (int i = 0; i < 6; ++i) clipplane(i, CP_DEFINE, planes[i]);
}

}  // namespace

WorkAreaBlock *CurrentWorkArea() {
  WorkAreaBlock *block = ObjectIsolated ? ObjectWorkArea() : &SceneWorkArea;
  if (!block->areaSet) {
    block->areaSet = 1;
    block->topView = 1;
    block->areaMagnification = 1.0;
    // The default cube reaches to the model's radius at magnification 1.
    block->halfSize = ObjectIsolated ? *ObjectRadius() : SceneRadius();
    block->areaCentre[0] = block->areaCentre[1] = block->areaCentre[2] = 0;
    if (WorkAreaWindow) DirtyWindow(WorkAreaWindow);
  }
  return block;
}

void SetWorkAreaBounds(const WorkAreaBlock *block) {
  const double *c = block->areaCentre, h = block->halfSize;
  WorkAreaLeft = c[0] - h, WorkAreaRight = c[0] + h;
  WorkAreaFront = c[1] - h, WorkAreaBack = c[1] + h;
  WorkAreaBottom = c[2] - h, WorkAreaTop = c[2] + h;
  // The planes lie in the magnified space, where the cube is centred on the origin. With centre x
  // 10, half size 5 and magnification 4, x runs from 5 to 15 and d is 20, which is where (15 - 10)
  // * 4 falls.
  float d = float(block->areaMagnification * h);
  for (float *plane : planes) plane[3] = d;
}

void SetWorkArea(double *matrix, int apply) {
  if (!WorkAreaGizmo) return;
  WorkAreaBlock *block = CurrentWorkArea();
  if (apply) SetWorkAreaBounds(block);
  // The picture window gets fresh bounds but no transform, since WorkAreaView builds the area's
  // centre into its own matrix.
  if (CurrentWindow && CurrentWindow == WorkAreaWindow) return;
  double s = block->areaMagnification;
  const double *c = block->areaCentre;
  if (apply) {
    // Must come before scale and translate, because a clip plane is fixed by the matrix current at
    // its definition.
    DefineWorkAreaPlanes();
    scale(float(s), float(s), float(s));
    translate(float(-c[0]), float(-c[1]), float(-c[2]));
  }
  if (matrix) {
    // Multiplied on the left, so points are shifted by the centre first and scaled after.
    MultMatrix(ScaleMatrix(s, s, s), matrix, matrix);
    MultMatrix(TranslationMatrix(-c[0], -c[1], -c[2]), matrix, matrix);
  }
}

double WorkAreaMagnification() {
  return WorkAreaGizmo ? CurrentWorkArea()->areaMagnification : 1.0;
}

void ClipPlanesOn() {
  if (!WorkAreaGizmo || !ClipPlanesAvailable) return;
  for (int i = 0; i < 6; ++i) clipplane(i, CP_ON, nullptr);
}

void ClipPlanesOff() {
  if (!WorkAreaGizmo || !ClipPlanesAvailable) return;
  for (int i = 0; i < 6; ++i) clipplane(i, CP_OFF, nullptr);
}

// Tests for overlap of the boxes: an object partly inside, or just touching, counts as visible.
int SceneObjectVisible(Branch *branch) {
  if (!WorkAreaGizmo) return 1;
  const double low[3] = {WorkAreaLeft, WorkAreaFront, WorkAreaBottom};
  const double high[3] = {WorkAreaRight, WorkAreaBack, WorkAreaTop};
  for (int i = 0; i < 3; ++i)
    if (branch->BoxMax[i] < low[i] || branch->BoxMin[i] > high[i]) return 0;
  return 1;
}

int PointInsideWorkArea(const float p[3]) {
  if (!WorkAreaGizmo) return 1;
  return WorkAreaLeft <= p[0] && p[0] <= WorkAreaRight && WorkAreaFront <= p[1] &&
         p[1] <= WorkAreaBack && WorkAreaBottom <= p[2] && p[2] <= WorkAreaTop;
}

const float *WorkAreaPlane(int i) { return planes[i]; }

void WorkAreaApplies(Window *gizmo, Window *picture) {
  WorkAreaGizmo = gizmo;
  WorkAreaWindow = picture;
  WorkAreaClipping = gizmo != nullptr;
  if (gizmo) SetWorkAreaBounds(CurrentWorkArea());
}
