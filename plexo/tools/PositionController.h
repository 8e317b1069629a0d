// The position controller: one offset matrix built up by translating,
// rotating and scaling (by drags in the model windows, a dial, scale bars
// or typed numbers), with its own undo stack, handed to the tool that
// opened it after every change.
#pragma once

#include "views/ToolSlots.h"  // OffsetGizmo, OffsetVertex

struct Window;
struct View;
struct Gooey;

extern int OffsetGizmoOpened, OffsetX, OffsetY;

// The tool's side: apply the matrix to the selection as it was at the
// start (why: 0 translate drag, 1 dial drag, 2 scale drag, 3 other), undo
// everything, keep the result, the centre of the selection, and the
// distance the selection must travel to touch a plane (may be null).
struct PositionTool {
  void (*apply)(const double *matrix, int why);
  void (*cancel)();
  void (*finish)();
  void (*centre)(double point[3]);
  int (*touch)(const double *plane, double *distance);
  int titleMessage;
};

void OpenOffsetGizmo(const PositionTool &tool);
void ForceOffsetUpdate();
void ShowRotationAxis(View *view);

// What the pages hold, for the drawing and for tests.
struct OffsetStatus {
  int page;  // 0 Translate, 1 Rotate, 2 Scale
  double matrix[16];
  double offsets[3];
  int translateMode;
  int locks[3];
  int axisChoice;
  int centreChoice;
  double angle;
  double rotationCentre[3];
  double axis[3];
  double scale[3];
  int keepOrthogonal;
};
OffsetStatus &CurrentOffset();
// The three offset texts, the angle text and the three scale texts.
char *OffsetText(int axis);
char *AngleText();
char *ScaleText(int axis);
void OffsetReturn(int axis, int advance);
void AngleReturn();
void ScaleReturn(int axis, int advance);
void UndoRedoOffset();
void RotateOffset(double degrees);
void ShowOffsetAngle();
void ChangeOffsetPage();
// Scale bars: the factor of a pixel column and back (0 when off the bar).
double PixelToScale(int pixel);
int ScaleToPixel(double scale, int *pixel);
// The number of page gadgets and whether each page's gadgets show.
int OffsetPageGadgets(int page);
int OffsetPageShown(int page);
