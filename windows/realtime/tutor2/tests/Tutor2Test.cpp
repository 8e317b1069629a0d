// tutor2: the mouse turns the red bar and never moves it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <Xm/Xm.h>
#include <math.h>

#include "DemoTesting.h"
#include "Tutor2.h"
#include "r3d/Recorder.h"
#include "win32/tvwin.h"

using testing::ElementsAre;
using testing::FloatNear;

namespace {

// Drives the view by hand on a headless window: initial update, size, one frame, then a second
// initial update. The recorder keeps the calls in order, so back() is the last one so far and each
// check has to follow its step directly.
TEST(Tutor2Scene, TheViewBuildsTheBoxTheBarAndTheBackground) {
  demotest::Headless kernel(400, 200);
  Ctutor2View view;
  view.m_hWnd = kernel.window;
  view.OnInitialUpdate();
  EXPECT_EQ(r3d::recordedCalls("R3dSetState").back(), "R3dSetState(rc1, 51, 0xFF7F7F00)");
  view.OnSize(0, 400, 200);
  // The contexts made again at the first update get the background again.
  EXPECT_EQ(r3d::recordedCalls("R3dSetState").back(), "R3dSetState(rc3, 51, 0xFF7F7F00)");
  quilletInstance->frameStep();
  // A 400 x 200 client: a view window of half-width 0.1, half-height 0.05.
  EXPECT_EQ(r3d::recordedCalls("G3dSetCameraView").back(), "G3dSetCameraView(gc4, 0.1, -0.1, 0.05, -0.05, 0.1, 5000)");
  float p[3];
  view.m_bar->getPosition(p);
  EXPECT_EQ(p[2], -10);
  // The move factor is a tenth of the universe's radius, so it is compared with the radius of the
  // finished scene.
  EXPECT_FLOAT_EQ(view.m_sensor->moveFactor, 0.1f * quilletInstance->getCurrentUniverse()->getRadius());
  // Later initial updates build nothing again.
  geometryClass* bar = view.m_bar;
  view.OnInitialUpdate();
  EXPECT_EQ(view.m_bar, bar);
  // The box and the bar make two; building again would raise this count.
  EXPECT_EQ(quilletInstance->getCurrentUniverse()->getGeometryCount(), 2);
}

TEST(Tutor2Screen, TheLeftButtonHeldAtTheRightEdgeTurnsTheBar) {
  ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  CDemoApp app(tutor2Program());
  ASSERT_TRUE(demotest::start(app));
  auto* view = dynamic_cast<Ctutor2View*>(app.m_pMainWnd->GetActiveView());
  ASSERT_NE(view, nullptr);
  demotest::pump(app, 200);
  Widget widget = view->GetWidget();
  Dimension width = 0, height = 0;
  XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
  Position rootX = 0, rootY = 0;
  XtTranslateCoords(widget, 0, 0, &rootX, &rootY);

  // XSendEvent passes the press through the X server, so it arrives later and the loop is pumped
  // until the sensor has seen it. The root coordinates are the widget's origin on the screen plus
  // x and y. No release follows, so the bar goes on turning in the frames below.
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.display = XtDisplay(widget);
  press.xbutton.window = XtWindow(widget);
  press.xbutton.button = Button1;
  press.xbutton.x = width;
  press.xbutton.y = height / 2;
  press.xbutton.x_root = rootX + width;
  press.xbutton.y_root = rootY + height / 2;
  press.xbutton.same_screen = True;
  XSendEvent(XtDisplay(widget), XtWindow(widget), False, ButtonPressMask, &press);
  ASSERT_TRUE(demotest::pumpUntil(app, [&] { return view->m_sensor->leftButton == 1; }, 5000));
  EXPECT_FLOAT_EQ(view->m_sensor->turn.y, -0.1f);

  // Held by value, since the bar turns on before the two axes are compared.
  const vectorClass xBefore = view->m_bar->getAxis(0);
  float positionBefore[3], channelBefore[3];
  view->m_bar->getPosition(positionBefore);
  view->m_channel->getPosition(channelBefore);
  int frameBefore = quilletInstance->getFrameNumber();
  ASSERT_TRUE(demotest::pumpUntil(app, [&] { return quilletInstance->getFrameNumber() >= frameBefore + 5; }, 5000));
  // The wait may end past the fifth frame, so the expected angle comes from the frames really
  // counted: 5 give 0.5 radians, 7 give 0.7.
  int frames = quilletInstance->getFrameNumber() - frameBefore;
  const vectorClass& xAfter = view->m_bar->getAxis(0);
  // The bar turned about its own Y axis by a tenth of a radian a frame.
  float turned = atan2f(xBefore.x * xAfter.z - xBefore.z * xAfter.x, xBefore.x * xAfter.x + xBefore.z * xAfter.z);
  EXPECT_NEAR(fabsf(turned), fmodf(0.1f * frames, 2 * float(M_PI)), 1e-3);
  EXPECT_NEAR(view->m_bar->getAxis(1).y, 1, 1e-5);
  float positionAfter[3], channelAfter[3];
  view->m_bar->getPosition(positionAfter);
  view->m_channel->getPosition(channelAfter);
  // Exact equality, as a turn must not touch the position at all. The channel is compared too,
  // because a moved viewpoint would look like a moved bar.
  EXPECT_EQ(std::vector<float>(positionAfter, positionAfter + 3), std::vector<float>(positionBefore, positionBefore + 3));
  EXPECT_EQ(std::vector<float>(channelAfter, channelAfter + 3), std::vector<float>(channelBefore, channelBefore + 3));
}

}  // namespace
