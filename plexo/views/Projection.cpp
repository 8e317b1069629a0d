/*
 * Builds the matrices the model is drawn through. A view keeps its camera in viewMatrix, with the
 * 3D distance in element 13, and its projection in projectMatrix; SetUpView joins the camera to
 * the p90 axis swap, loads the result and leaves copies in view->transform and the Current arrays.
 * SussViewProjection, or BoxView through it, must have filled projectMatrix before that. Default
 * views are built when first needed, copied out to views and replaced by RememberView. Vectors are
 * rows, so the matrix multiplied in front acts first.
 */
#include "views/Projection.h"

#include <cmath>
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/Storage.h"
#include "store/DisplaySettings.h"
#include "views/GLBridge.h"
#include "views/GridServices.h"
#include "toolkit/Maths.h"
#include "views/WorkArea.h"

// Turns (x, y, z) into (x, z, -y), so that depth runs along the eye's negative z: (1, 5, 2)
// becomes (1, 2, -5).
double p90[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
float p90f[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
int DefaultViewDir[4] = {61, 4, 0, 1};
int AxisList[6][2] = {{0, 1}, {0, 1}, {1, 2}, {1, 2}, {0, 2}, {0, 2}};
float CurrentViewTransform[16];
float CurrentProjection[16];

namespace {

double ModeRadius() { return ObjectIsolated ? *ObjectRadius() : SceneRadius(); }

double ModeGridExtent() {
  if (ObjectIsolated) return GridSquare(*GridIndex()) * *GridSteps();
  return GridSquare(SceneGridIndex) * SceneGridSteps;
}

float WindowAspect() {
  if (!CurrentWindow || CurrentWindow->height == 0) return 1.0f;
  return float(CurrentWindow->width) / float(CurrentWindow->height);
}

// With the rotation in front, points turn before m moves them, and m's translation in elements 12
// to 14 survives. The result overwrites an operand, which MultMatrix has to tolerate.
void Premultiply(const double *rotation, double *m) { MultMatrix(rotation, m, m); }

View *DefaultOf(int code, bool scene) {
  if (code == 61) return scene ? &DefaultScene3D : DefaultObject3D();
  int axis = code >= 0 && code < 6 ? code : 4;
  return scene ? &DefaultScene2D[axis] : DefaultObject2D(axis);
}

void SetDefaultView(View *view, int code, bool scene) {
  View *source = DefaultOf(code, scene);
  double radius = scene ? SceneRadius() : *ObjectRadius();
  // The radius counts only in this first build; a default already defined is copied as it stands,
  // even if the radius has changed since.
  if (!source->defined) {
    if (code == 61) {
      MakeDefault3dView(source, radius);
    } else {
      MakeDefault2dView(source, radius, code);
    }
  }
  CopyView(view, source);
}

}  // namespace

double *ViewMat(View *view) { return view->transform; }

// The result is a static buffer that the next call overwrites.
double *GridMat(View *view) {
  static double result[16];
  MultMatrix(view->gridMatrix, view->transform, result);
  return result;
}

// Lets the graphics library compute the matrix, reads it back and restores the projection that was
// loaded, so nothing drawn changes yet. SetUpView works out its own clip planes.
void SussViewProjection(View *view, float size) {
  float a = WindowAspect();
  mmode(MPROJECTION);
  Matrix saved, result;
  getmatrix(saved);
  if (view->threeDee) {
    perspective(400, a, 0.1f, 10000.0f);
  } else {
    ortho(-size * a, size * a, -size, size, -size, size);
  }
  getmatrix(result);
  for (int i = 0; i < 16; ++i) view->projectMatrix[i] = result[i / 4][i % 4];
  loadmatrix(saved);
  mmode(MVIEWING);
  view->newProjection = 0;
}

void BoxView(View *view, double size) {
  SussViewProjection(view, float(size));
  if (view->threeDee) {
    view->viewMatrix[12] = 0;
    // The field of view is 400 tenths of a degree, so element 5 is 1/tan(20 degrees), about 2.75.
    // Size 10 gives a distance of about 24.7, at which half the window's height spans 9 units.
    view->viewMatrix[13] = view->projectMatrix[5] * 0.9 * size;
    view->viewMatrix[14] = 0;
  } else {
    view->viewMatrix[12] = view->viewMatrix[13] = view->viewMatrix[14] = 0;
    view->magnification = 1.0;
  }
}

void MakeDefault3dView(View *view, double size) {
  view->threeDee = 1;
  view->hasCOG = 0;
  CopyMatrix(view->viewMatrix, IdentityMatrix);
  BoxView(view, size);
  // These follow BoxView because they keep the distance it set. Yaw is multiplied in last and so
  // acts first, before the pitch tips the model.
  Premultiply(PitchMatrix(15), view->viewMatrix);
  Premultiply(YawMatrix(45), view->viewMatrix);
  SetGridAxis(view, 'y');
  view->defined = 1;
}

void MakeDefault2dView(View *view, double size, int axis) {
  view->axis = axis;
  view->threeDee = 0;
  view->hasCOG = 0;
  CopyMatrix(view->viewMatrix, IdentityMatrix);
  BoxView(view, size);
  switch (axis) {
    case 0: Premultiply(PitchMatrix(90), view->viewMatrix); break;
    case 1: Premultiply(PitchMatrix(-90), view->viewMatrix); break;
    case 2: Premultiply(YawMatrix(90), view->viewMatrix); break;
    case 3: Premultiply(YawMatrix(-90), view->viewMatrix); break;
    case 5: Premultiply(YawMatrix(180), view->viewMatrix); break;
    default: break;  // 4 Front and anything else: unrotated
  }
  SetGridAxis(view, 'y');
  view->defined = 1;
}

void MakeDefaultViews(View *default3D, View *default2D, double size, int *gridIndex,
                      int *gridSteps) {
  if (!default3D->defined) MakeDefault3dView(default3D, size);
  for (int axis = 0; axis < 6; ++axis)
    if (!default2D[axis].defined) MakeDefault2dView(&default2D[axis], size, axis);
  // The grid is refitted on each call, even when the views were already defined.
  FitGrid(size, gridIndex, gridSteps);
}

void MakeDefaultSceneViews() {
  MakeDefaultViews(&DefaultScene3D, DefaultScene2D, SceneRadius(), &SceneGridIndex,
                   &SceneGridSteps);
}

void MakeDefaultObjectViews() {
  MakeDefaultViews(DefaultObject3D(), DefaultObject2D(0), *ObjectRadius(), GridIndex(),
                   GridSteps());
}

void SetDefaultObjectView(View *view, int code) { SetDefaultView(view, code, false); }

void SetDefaultSceneView(View *view, int code) { SetDefaultView(view, code, true); }

void RememberView(View *view) {
  bool scene = !ObjectIsolated;
  View *target = view->threeDee ? DefaultOf(61, scene) : DefaultOf(view->axis, scene);
  if (target != view) CopyView(target, view);
}

void SetUpView(View *view, int nudge) {
  double r = ModeRadius(), g = ModeGridExtent(), m = WorkAreaMagnification();
  Matrix eye;
  for (int i = 0; i < 16; ++i) eye[i / 4][i % 4] = p90f[i];
  loadmatrix(eye);
  if (!view->threeDee) {
    float s = float(view->magnification);
    scale(s, s, s);
  }
  // A nudge of 1 brings the drawing slightly nearer the eye, so it wins the depth test against the
  // same surface drawn without it. In 3D, shrinking about the eye leaves window positions
  // unchanged.
  if (nudge == 1) {
    if (view->threeDee) {
      scale(0.99f, 0.99f, 0.99f);
    } else {
      translate(0, float(-0.01 * r), 0);
    }
  }
  MultGLMatrix(view->viewMatrix);
  // A nudged pass replaces only the model matrix and relies on the projection and view->transform
  // of an earlier call with nudge 0.
  if (nudge != 0) {
    SetWorkArea(nullptr, 1);
    return;
  }
  MultMatrix(view->viewMatrix, p90, view->transform);
  if (!view->threeDee) {
    double *s = ScaleMatrix(view->magnification, view->magnification, view->magnification);
    MultMatrix(view->transform, s, view->transform);
  }
  if (view->threeDee) {
    view->viewRadius = float(r / m);
    // With r = 10, a grid extent of 20, m = 1 and d = 50, R grows from 14.1 to 28.3 and the clip
    // planes fall at 21.7 and 78.3. The near plane is kept above zero, as a perspective needs,
    // when the eye is inside the model.
    double R = r * std::sqrt(2.0);
    double G = std::min(g * std::sqrt(2.0) * m, 100 * R * m);
    R = std::max(R, G);
    double d = view->viewMatrix[13];
    float nearClip = float(d - R), farClip = float(d + R);
    if (nearClip < float(R * 0.0001)) nearClip = float(R * 0.0001);
    if (farClip < float(R)) farClip = float(R);
    view->nearClip = nearClip;
    view->farClip = farClip;
    perspective(400, WindowAspect(), nearClip, farClip);
  } else {
    // The reciprocals recover the half width and half height given to ortho: size 10 at aspect 1.5
    // gives 15 and 10.
    float a = float(1 / view->projectMatrix[0]), b = float(1 / view->projectMatrix[5]);
    float c = float(r * view->magnification);
    view->nearClip = -c;
    view->farClip = c;
    view->viewRadius = c;
    ortho(-a, a, -b, b, -c, c);
  }
  SetWorkArea(view->transform, 1);
  RealMatrixToFloat(view->transform, CurrentViewTransform);
  RealMatrixToFloat(view->projectMatrix, CurrentProjection);
}
