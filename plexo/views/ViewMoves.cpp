/*
 * Drives a middle-button drag in a model view, either as a rotate, pan and zoom move or as a timed
 * flight. ManipulateView picks one by the modifier keys, sets up its state and hands UpdateWindow
 * a step function and a button function. The button function feeds a Manipulator, whose callbacks
 * take new starting values when the gesture changes; the step function then rewrites the view
 * matrix from the mouse position. All state is file-wide, so one drag runs at a time, and the
 * start function must come before the first step. Flying and WaitTicks share one tick clock.
 */
#include "views/ViewMoves.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/GridServices.h"
#include "views/KeptDrawing.h"
#include "views/WorkArea.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/Projection.h"

// When 0, the left and right buttons no longer pan or zoom a 3D view, which then just rotates; a
// 2D view still pans.
int ZoomPanAllowed = 1;

namespace {

long long SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long tickStart = 0;
int ticking = 0;

// Ten clock milliseconds make a tick; a stopped clock reads 0.
int TickCount() { return ticking ? int((TickClock() - tickStart) / 10) : 0; }

const short FlyStatus[] = {198, 199, 0};
const short ThreeDeeMoveStatus[] = {94, 95, 96, 0};
const short TwoDeeMoveStatus[] = {93, 95, 96, 0};

Manipulator viewManipulator, flyManipulator;

// View-move state.
int startX, startY;
double startMagnification;
double startMatrix[16];
int twistMode = 0;
double twistStart = 0;
// The rotation centre after the work area's shift and scale, not in plain model coordinates.
// StartViewMove sets it, and it has meaning only while the view's hasCOG is set.
double centre[3];

// Fly state.
int flying = 0;
View *flown = nullptr;
int flyMark = 0;
FlyPose pose;
double speed = 0;

int Width() { return CurrentWindow ? CurrentWindow->width : 1; }
int Height() { return CurrentWindow ? CurrentWindow->height : 1; }
double ModeRadius() { return ObjectIsolated ? *ObjectRadius() : SceneRadius(); }

View *AsView(void *context) { return static_cast<View *>(context); }

// ViewMove works from these values and the total mouse offset, so they must be taken afresh
// whenever the buttons change, or the view would jump.
void RememberViewStart(void *context) {
  View *v = AsView(context);
  startX = MouseX;
  startY = MouseY;
  startMagnification = v->magnification;
  CopyMatrix(startMatrix, v->viewMatrix);
}

void ChooseRotateMode(void *context) {
  RememberViewStart(context);
  int hw = Width() / 2, hh = Height() / 2;
  float d = std::hypot(float(startX - hw), float(startY - hh));
  // A drag that starts far from the window centre twists, unless Shift is held. In a 900 by 600
  // window the limit is 300 pixels from (450, 300), so a start at (800, 300) twists and one at
  // (600, 300) turns.
  if (!(LeftShift || RightShift) && d > Width() / 3) {
    twistMode = 1;
    twistStart = std::atan2(double(startX - hw), double(startY - hh)) * 180 / M_PI;
  } else {
    twistMode = 0;
  }
}

// Runs when both buttons are down. BoxView resets the view first; the translation is then changed
// so that the rotation centre lands where the model's origin would have been, and further off
// along eye y by the length of cog.
void ResetViewMove(void *context) {
  View *v = AsView(context);
  BoxView(v, ModeRadius());
  if (v->threeDee && v->hasCOG) {
    double c[3];
    TransformCoordinate(centre, v->viewMatrix, c);
    double *t = v->viewMatrix + 12;
    t[0] -= c[0] - t[0];
    t[1] -= c[1] - t[1] + LengthOfVector(v->cog);
    t[2] -= c[2] - t[2];
  }
}

void Translate(double *m, double x, double y, double z) {
  double r[16];
  MultMatrix(m, TranslationMatrix(x, y, z), r);
  CopyMatrix(m, r);
}

void Turn(double *m, const double *by) {
  double r[16];
  MultMatrix(m, by, r);
  CopyMatrix(m, r);
}

void FlyStop(void *) { speed = 0.0; }
void Nothing(void *) {}

// The view keeps its old centre when the click finds no point.
int ClickRotationCentre(View *view) {
  double eye[3], model[3];
  if (!ClickSomewhere(view, eye, model, 0)) return 0;
  view->hasCOG = 1;
  memcpy(view->cog, model, sizeof model);
  return 1;
}

void DrawHUDLine(int x, int *y, const char *format, double value) {
  char text[64];
  snprintf(text, sizeof text, format, float(value));
  SmallText(x, *y, text, 0xffffff);
  *y -= 19;
}

}  // namespace

long long (*TickClock)() = SteadyMilliseconds;

void StartTicks(int *mark) {
  tickStart = TickClock();
  ticking = 1;
  if (mark) *mark = 0;
}

// Moves the mark on to now. Ticks are counted from the clock's start, so part ticks are not lost:
// reads at 25 ms and 30 ms give 2 and then 1.
int TicksSince(int *mark) {
  int now = TickCount();
  int n = now - *mark;
  *mark = now;
  return n;
}

void StopTicks() { ticking = 0; }

void SetManipulator(Manipulator *m, void (*bothPressed)(void *), void (*buttonReleased)(void *),
                    void (*buttonPressed)(void *)) {
  *m = {0, 0, 0, bothPressed, buttonReleased, buttonPressed};
}

// Left down calls buttonPressed, and right down as well engages and calls bothPressed. The first
// release then does nothing; the second disengages and calls buttonReleased. Without this wait,
// letting go of a two-button gesture would start a one-button one.
void UpdateManipulator(void *context, int device, int value, Manipulator *m) {
  int *slot, *other;
  if (device == RIGHTMOUSE) {
    slot = &m->rightButton;
    other = &m->leftButton;
  } else if (device == LEFTMOUSE) {
    slot = &m->leftButton;
    other = &m->rightButton;
  } else {
    return;
  }
  *slot = value;
  if (!m->engaged) {
    if (!value) {
      if (m->buttonReleased) m->buttonReleased(context);
    } else if (!*other) {
      if (m->buttonPressed) m->buttonPressed(context);
    } else {
      m->engaged = 1;
      if (m->bothPressed) m->bothPressed(context);
    }
  } else if (!*slot && !*other) {
    m->engaged = 0;
    if (m->buttonReleased) m->buttonReleased(context);
  }
}

// Undoes PoseToMatrix: the negated translation turned by the transposed rotation gives the eye's
// position. Angles are in degrees.
void MatrixToPose(const double *m, FlyPose *pose) {
  double t[3] = {-m[12], -m[13], -m[14]}, p[3];
  Rotate3d(t, MatrixTranspose(m), p);
  pose->x = p[0], pose->y = p[1], pose->z = p[2];
  double pitch = std::asin(-m[9]);
  double roll, heading;
  // Looking almost straight up or down, the elements used by both atan2 calls are near zero and
  // the angles cannot be told apart, so roll is taken as 0.
  if (std::fabs(std::cos(pitch)) < 0.001) {
    roll = 0;
    heading = std::acos(m[0]);
  } else {
    roll = std::atan2(m[8], m[10]);
    heading = std::atan2(m[1], m[5]);
  }
  pose->pitch = pitch * 180 / M_PI;
  pose->roll = roll * 180 / M_PI;
  pose->heading = heading * 180 / M_PI;
}

// The order matters: the eye is moved to the origin first, then heading, pitch and roll are
// applied about it.
void PoseToMatrix(double *m, const FlyPose *pose) {
  double a[16], b[16];
  CopyMatrix(a, TranslationMatrix(-pose->x, -pose->y, -pose->z));
  MultMatrix(a, YawMatrix(pose->heading), b);
  MultMatrix(b, PitchMatrix(pose->pitch), a);
  MultMatrix(a, RollMatrix(pose->roll), m);
}

void StartViewMove(View *view) {
  SetManipulator(&viewManipulator, ResetViewMove, ChooseRotateMode, RememberViewStart);
  ChooseRotateMode(view);
  if (view->hasCOG) {
    double M[16];
    // With magnification 2 and area centre (10, 0, 0), a cog of (12, 0, 0) becomes (4, 0, 0). With
    // no work area the matrix stays the identity.
    CopyMatrix(M, IdentityMatrix);
    SetWorkArea(M, 0);
    TransformCoordinate(view->cog, M, centre);
  }
}

void ViewMove(void *context) {
  View *v = AsView(context);
  if (viewManipulator.engaged) return;
  // Each step starts again from the saved matrix, so rounding errors don't build up over a drag.
  CopyMatrix(v->viewMatrix, startMatrix);
  double c[3];
  if (v->hasCOG) {
    TransformCoordinate(centre, v->viewMatrix, c);
  } else {
    memcpy(c, v->viewMatrix + 12, sizeof c);
  }
  double h = Height();
  if (viewManipulator.rightButton && ZoomPanAllowed) {
    double f = (MouseY - startY) / (h / 2.0);
    if (!v->threeDee) {
      // Up enlarges and down shrinks, and the factor stays positive: half a window height up gives
      // f = 1 and 3 times, the same distance down gives f = -1 and a half.
      double s = f >= 0 ? 2 * f + 1 : -1 / (f - 1);
      v->magnification = startMagnification * s;
      v->newProjection = 1;
    } else {
      // The step is in proportion to the centre's distance; the floor of 1% of the view radius
      // keeps the zoom moving when the centre is at the eye.
      double d = std::fmax(v->viewRadius * 0.01, LengthOfVector(c));
      Translate(v->viewMatrix, 0, -f * d, 0);
    }
  } else if (!v->threeDee || (viewManipulator.leftButton && ZoomPanAllowed)) {
    double p;
    // The size of a pixel at the centre's depth, so that the centre keeps up with the pointer.
    PixelToEye(v, std::fabs(c[1]), &p);
    Translate(v->viewMatrix, (MouseX - startX) * p, 0, (MouseY - startY) * p);
  } else {
    // The centre is brought to the eye's origin for the turn and put back after it, so it stays
    // still on the screen. Three pixels turn one degree.
    for (int i = 0; i < 3; ++i) v->viewMatrix[12 + i] -= c[i];
    if (!twistMode) {
      Turn(v->viewMatrix, YawMatrix((MouseX - startX) / 3.0));
      Turn(v->viewMatrix, PitchMatrix((startY - MouseY) / 3.0));
    } else {
      double a = std::atan2(double(MouseX - Width() / 2), double(MouseY - Height() / 2)) * 180 / M_PI;
      Turn(v->viewMatrix, RollMatrix(a - twistStart));
    }
    for (int i = 0; i < 3; ++i) v->viewMatrix[12 + i] += c[i];
  }
}

void ViewMoveButtons(void *view, int device, short value) {
  UpdateManipulator(view, device, value, &viewManipulator);
}

void StartFlying(View *view) {
  flying = 1;
  flown = view;
  speed = 0.0;
  SetManipulator(&flyManipulator, FlyStop, nullptr, Nothing);
  MatrixToPose(view->viewMatrix, &pose);
  StartTicks(&flyMark);
}

void FlyStep(void *context) {
  View *v = AsView(context);
  int n = TicksSince(&flyMark);
  if (n <= 0) return;
  // Roll fades by 2% a tick, to about 13% after a second.
  pose.roll *= std::pow(0.98, n);
  double t = n / 100.0;
  int dx = MouseX - Width() / 2, dy = MouseY - Height() / 2;
  // The turning rate grows with the square of the distance from the window centre: 100 pixels give
  // 3 degrees a second, 200 give 12.
  pose.heading += dx * std::abs(dx) * 0.0003 * t;
  if (pose.heading > 360) {
    pose.heading -= 360;
  } else if (pose.heading < 0) {
    pose.heading += 360;
  }
  pose.pitch -= dy * std::abs(dy) * 0.0003 * t;
  if (pose.pitch > 180) {
    pose.pitch -= 360;
  } else if (pose.pitch < -180) {
    pose.pitch += 360;
  }
  PoseToMatrix(v->viewMatrix, &pose);
  if (!flyManipulator.engaged) {
    // For a radius of 10 this is about 0.3 a step. Braking against the present direction is four
    // times as strong.
    double a = std::log10(ModeRadius() * 100.0) * std::pow(1.3, t) / 10.0;
    if (flyManipulator.leftButton) {
      speed += speed < 0 ? 4 * a : a;
    } else if (flyManipulator.rightButton) {
      speed -= speed > 0 ? 4 * a : a;
    }
  }
  // The pose lives in the magnified space, so the step is scaled to keep the speed in model units.
  // Column 1 of the matrix is the eye's y axis, the direction of flight.
  double step = t * speed * WorkAreaMagnification();
  const double *m = v->viewMatrix;
  pose.x += step * m[1];
  pose.y += step * m[5];
  pose.z += step * m[9];
}

void FlyButtons(void *view, int device, short value) {
  UpdateManipulator(view, device, value, &flyManipulator);
}

// Leaves `flying` set, so DrawHUD goes on showing the last pose until the next ManipulateView.
void StopFlying() { StopTicks(); }

double FlySpeed() { return speed; }
const FlyPose &FlyingPose() { return pose; }

void ManipulateView(View *view) {
  ViewOnlyMove keep;  // the model's passes are kept while the view moves
  flying = 0;
  DontDirtyAfterMove = 1;
  bool ctrl = LeftCtrl || RightCtrl, shift = LeftShift || RightShift;
  if (view->threeDee && ctrl) {
    StartFlying(view);
    MoveStatusList = FlyStatus;
    UpdateWindow(view, MIDDLEMOUSE, FlyStep, FlyButtons);
    // Ctrl wins over Shift. A Shift click that finds a point sets the centre inside the next
    // condition and falls through to the ordinary move.
    StopFlying();
  } else if (view->threeDee && shift && !ClickRotationCentre(view)) {
    TellUser(201);
  } else {
    StartViewMove(view);
    MoveStatusList = view->threeDee ? ThreeDeeMoveStatus : TwoDeeMoveStatus;
    UpdateWindow(view, MIDDLEMOUSE, ViewMove, ViewMoveButtons);
  }
  RememberView(view);
  MoveStatusList = nullptr;
}

void DrawHUD(View *view) {
  if (!flying || view != flown) return;
  VanillaView();
  int x = 10, y = CurrentWindow->height - 55;
  DrawHUDLine(x, &y, "x = %10.2f", pose.x);
  DrawHUDLine(x, &y, "y = %10.2f", pose.y);
  DrawHUDLine(x, &y, "z = %10.2f", pose.z);
  y -= 4;
  DrawHUDLine(x, &y, "heading = %.1f", pose.heading);
  DrawHUDLine(x, &y, "pitch = %.1f", pose.pitch);
  DrawHUDLine(x, &y, "speed = %.2f m/s", speed);
}

// Restarts and then stops the shared clock, so it must not run during a flight. It spins until the
// time has passed; 0 or less returns at once.
void WaitTicks(int ticks) {
  int mark = 0, passed = 0;
  StartTicks(&mark);
  while (passed < ticks) passed += TicksSince(&mark);
  StopTicks();
}
