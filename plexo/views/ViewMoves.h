// The middle button in a model view: rotate, pan and zoom, a new centre of
// rotation, and fly mode with its head-up read-out and its tick clock.
#pragma once

struct View;

// Tracks the left and right buttons for two-button gestures.
struct Manipulator {
  int engaged;
  int leftButton;
  int rightButton;
  void (*bothPressed)(void *context);
  void (*buttonReleased)(void *context);
  void (*buttonPressed)(void *context);
};

struct FlyPose {
  double x, y, z;
  double heading, pitch, roll;
};

extern int ZoomPanAllowed;

// The fly clock: 100 ticks a second of a monotonic clock, read in the move
// loop. Tests replace the clock (milliseconds).
extern long long (*TickClock)();
void StartTicks(int *mark);
int TicksSince(int *mark);
void StopTicks();

void SetManipulator(Manipulator *m, void (*bothPressed)(void *), void (*buttonReleased)(void *),
                    void (*buttonPressed)(void *));
void UpdateManipulator(void *context, int device, int value, Manipulator *m);
void MatrixToPose(const double *m, FlyPose *pose);
void PoseToMatrix(double *m, const FlyPose *pose);
void ManipulateView(View *view);
void DrawHUD(View *view);

// The steps of the move loops, for the loop and for tests.
void StartViewMove(View *view);
void ViewMove(void *view);
void ViewMoveButtons(void *view, int device, short value);
void StartFlying(View *view);
void FlyStep(void *view);
void FlyButtons(void *view, int device, short value);
void StopFlying();
double FlySpeed();
const FlyPose &FlyingPose();
// Waits `ticks` ticks of the tick clock (the drawing loops' pauses).
void WaitTicks(int ticks);
