// The 3D calls: transform stacks, the recorded form of each call, and drawing
// through OpenGL into a window on the test display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <Xm/DrawingA.h>
#include <Xm/Xm.h>
#include <math.h>

#include "r3d/Recorder.h"
#include "r3d/r3d.h"
#include "tvtest/XEvents.h"
#include "win32/tvwin.h"

using testing::ElementsAre;
using testing::FloatNear;

namespace {

// Checks the 3D calls from the outside, through their public functions. The stack and recording
// tests create contexts without a device context while recording is on, then compare matrices and
// recorded lines. The drawing test opens a real window instead and reads pixels back from the X
// server. The helper here runs a point through a matrix, so that a test can state where the point
// should end up.
std::vector<float> apply(const float m[16], float x, float y, float z) {
  const float in[3] = {x, y, z};
  float out[3];
  G3dTransformPointF(in, out, m);
  return {out[0], out[1], out[2]};
}

TEST(R3dStacks, PostMultipliedTransformsApplyLastFirst) {
  // Recording starts before the contexts are made: it restarts the handle numbers, so the expected
  // lines can name rc1 and gc2.
  r3d::startRecording();
  R3dHandle rc = R3dCreateRC(nullptr, 1);
  G3dHandle gc = G3dCreateGC(rc);
  float shift[16], m[16];
  G3dIdentityMatrix(shift);
  shift[3] = 5;  // translation in the last column
  G3dSetActiveStack(gc, 0);
  G3dIdentityTransform(gc);
  G3dPostMultTransform(gc, shift);
  const float yAxis[3] = {0, 1, 0};
  // Multiplied on the right, the rotation acts on points before the shift: (1, 0, 0) turns to (0,
  // 0, 1) and then moves to (5, 0, 1).
  G3dRotateTransform(gc, float(M_PI / 2), yAxis);
  G3dGetTransform(gc, m);
  // Turned first (clockwise seen from +Y: x goes to +z), then moved.
  EXPECT_THAT(apply(m, 1, 0, 0), ElementsAre(FloatNear(5, 1e-6), FloatNear(0, 1e-6), FloatNear(1, 1e-6)));
  G3dPushTransform(gc);
  G3dIdentityTransform(gc);
  // Brings back the matrix saved by the push, in place of the identity.
  G3dPopTransform(gc);
  G3dPopTransform(gc);  // the last level stays
  G3dGetTransform(gc, m);
  EXPECT_FLOAT_EQ(m[3], 5);
  G3dDeleteGC(gc);
  R3dDeleteRC(rc);
  // Both kinds of context draw from one number sequence, so the first graphics context after rc1
  // is gc2. Floats are written with six significant digits, which turns pi/2 into 1.5708.
  EXPECT_THAT(r3d::recordedCalls("G3dRotateTransform"), ElementsAre("G3dRotateTransform(gc2, 1.5708, 0 1 0)"));
  EXPECT_EQ(r3d::recordedCalls().front(), "R3dCreateRC(dc, 1) = rc1");
  EXPECT_EQ(r3d::recordedCalls().back(), "R3dDeleteRC(rc1)");
  r3d::stopRecording();
}

TEST(R3dRecording, EveryCallIsOneLineWithItsArguments) {
  r3d::startRecording();
  R3dHandle rc = R3dCreateRC(nullptr, 1);
  G3dHandle gc = G3dCreateGC(rc);
  const float position[3] = {1, 2, 3}, color[4] = {1, 0.5f, 0, 1}, direction[4] = {0, 0, 1, 0};
  const int on = 1;
  R3dSetState(rc, R3D_BACKGROUND, 0xFF007FFF);
  G3dSetState(gc, G3D_LIGHTING, &on);
  G3dSetLight(gc, 0, G3D_LIGHT_DIRECTION, direction);
  G3dBeginPrim(gc, G3D_POINTS, 1);
  G3dAddPrimVtxF(gc, position, nullptr, nullptr, color);
  G3dEndPrim(gc);
  // The first two lines record the creation of the contexts and are skipped. The null normal and
  // texture coordinate appear as "-".
  EXPECT_THAT(std::vector<std::string>(r3d::recordedCalls().begin() + 2, r3d::recordedCalls().end()),
              ElementsAre("R3dSetState(rc1, 51, 0xFF007FFF)", "G3dSetState(gc2, 3, 1)",
                          "G3dSetLight(gc2, 0, 4, 0 0 1 0)", "G3dBeginPrim(gc2, 4, 1)",
                          "G3dAddPrimVtxF(gc2, 1 2 3, -, -, 1 0.5 0 1)", "G3dEndPrim(gc2)"));
  r3d::stopRecording();
}

TEST(R3dDrawing, ATriangleIsDrawnOverTheBackground) {
  ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  XtAppContext app;
  int argc = 1;
  char name[] = "r3dtest";
  char* argv[] = {name, nullptr};
  Widget top = XtVaOpenApplication(&app, "R3dtest", nullptr, 0, &argc, argv, nullptr, applicationShellWidgetClass,
                                   nullptr);
  Widget area = XtVaCreateManagedWidget("area", xmDrawingAreaWidgetClass, top, XmNwidth, 100, XmNheight, 100, nullptr);
  XtRealizeWidget(top);
  // Kept in a picture of its own: other windows over it hide nothing.
  XCompositeRedirectWindow(XtDisplay(top), XtWindow(top), CompositeRedirectAutomatic);
  tvtest::processEvents(app, 100);
  HWND hwnd = tvwin::windowOf(area);
  HDC dc = GetDC(hwnd);
  R3dHandle rc = R3dCreateRC(dc, 1);
  G3dHandle gc = G3dCreateGC(rc);
  R3dSetState(rc, R3D_BACKGROUND, 0xFF0000FF);  // red
  // The half width equals the near distance, so the view spreads 45 degrees to each side. From 5
  // units away, x from -5 to 5 fills the 100 pixels at z = 0, or 10 pixels per unit.
  G3dSetCameraView(gc, 0.1f, -0.1f, 0.1f, -0.1f, 0.1f, 100);
  G3dSetCameraPort(gc, 100, 0, 100, 0);
  const float eye[4] = {0, 0, 5, 1}, look[3] = {0, 0, -1}, up[3] = {0, 1, 0};
  G3dSetCameraPosition(gc, eye, look, up);
  const float green[4] = {0, 1, 0, 1};
  // A square covering the left half of the picture only.
  const float a[3] = {-5, -5, 0}, b[3] = {-0.5f, -5, 0}, c[3] = {-0.5f, 5, 0}, d[3] = {-5, 5, 0};
  // Black matches neither expected colour, so at least one frame is drawn.
  unsigned long left = 0, right = 0;
  // Frames are drawn until the server shows one (the window may still be
  // coming up), for at most two seconds.
  for (int frame = 0; frame < 100 && !(left == 0x00FF00u && right == 0xFF0000u); ++frame) {
    R3dClearBuffers(rc, R3D_CLEAR_COLOR | R3D_CLEAR_DEPTH);
    G3dBeginPrim(gc, G3D_POLYGON, 4);
    for (const float* p : {a, b, c, d}) G3dAddPrimVtxF(gc, p, nullptr, nullptr, green);
    G3dEndPrim(gc);
    R3dSwapBuffers(rc, 0);
    // OpenGL finishes the drawing first, then XSync waits until the server has handled the
    // requests, so that the image is read after the swap.
    glFinish();
    XSync(XtDisplay(area), False);
    // Read from the drawing area, whose picture includes the GL child window lying over it.
    XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 0, 0, 100, 100, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // The square spans pixel columns 0 to 45, so column 20 lies well inside it and column 80 well
    // inside the background. The mask drops the bits above the 24 colour bits.
    left = XGetPixel(image, 20, 50) & 0xFFFFFF;
    right = XGetPixel(image, 80, 50) & 0xFFFFFF;
    XDestroyImage(image);
    if (!(left == 0x00FF00u && right == 0xFF0000u)) tvtest::processEvents(app, 20);
  }
  EXPECT_EQ(left, 0x00FF00u);
  EXPECT_EQ(right, 0xFF0000u);
  // The graphics context points to its rendering context, so it goes first.
  G3dDeleteGC(gc);
  R3dDeleteRC(rc);
  ReleaseDC(hwnd, dc);
}

}  // namespace
