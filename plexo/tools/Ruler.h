// The ruler: a small window through which a tool sets one length in grid
// squares, by dragging a marker along a scale of 5 or 10 squares or by
// typing. One exists at a time.
#pragma once

struct Window;

extern Window *RulerGizmo;
extern int RulerGizmoOpened, RulerX, RulerY;

// onChange gets each new value; onRelease (may be null) the end of a
// drag; exactly one of onCancel and onDone (each may be null) runs when
// the window goes.
void OpenRulerGizmo(const char *label, void (*onChange)(double), void (*onRelease)(),
                    void (*onCancel)(), void (*onDone)(), double initial);
// A tool's own end of the ruler: Done when `done` is nonzero, else Cancel.
void CloseRulerWindow(int done);

// The marker (pixels from the left end of the scale) and its value.
int RulerMarker();
double RulerValue();
double RulerPixelToValue(int pixel);
int RulerValueToPixel(double value);
// One step of a marker drag with the mouse at window x; the typed text's
// return; the range buttons' change.
void RulerDragTo(int mouseX);
void RulerReturn();
void ChangeRulerSize();
char *RulerText();
