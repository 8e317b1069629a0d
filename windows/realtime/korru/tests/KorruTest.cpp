// korru: the mobile, its A and B keys, and its frame on the test display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <Xm/Xm.h>

#include "DemoTesting.h"
#include "Korru.h"
#include "win32/tvwin.h"

using testing::ElementsAre;
using testing::FloatNear;

namespace {

geometryClass* box(int number) { return mobileBoxes[number - 1]->geometry; }

// Entry 0 is box 1, so before[1] in the test below is box 2.
std::vector<std::vector<float>> worldPositions() {
  std::vector<std::vector<float>> all;
  for (int i = 1; i <= 9; ++i) {
    float p[3];
    box(i)->getWorldPosition(p);
    all.push_back({p[0], p[1], p[2]});
  }
  return all;
}

void expectSamePlaces(const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[i][k], b[i][k], 1e-4) << "box " << i + 1;
}

TEST(KorruMobile, BreaksAndMakesTheHierarchyWithBAndA) {
  // Declared before the view so that it is destroyed after it: the view's destructor still deletes
  // boxes, sensor and channel.
  demotest::Headless kernel(400, 200);
  CKorruView view;
  view.m_hWnd = kernel.window;
  view.OnInitialUpdate();
  universeClass* universe = quilletInstance->getCurrentUniverse();
  // Box 1 and the marker are the top level; the others hang below box 1.
  EXPECT_EQ(universe->getGeometryCount(), 2);
  EXPECT_EQ(box(9)->getParent(), box(8));
  EXPECT_EQ(box(8)->getParent(), box(1));

  // Thirty steps of 0.017 make 0.51 radians, which takes box 2 from (2, 0, 0) to about x = 1.745
  // and z = -0.976.
  for (int frame = 0; frame < 30; ++frame) quilletInstance->frameStep();
  // Box 1 turns about Y and carries the rest: box 2 has left (2, 0, 0).
  float p[3];
  box(2)->getWorldPosition(p);
  EXPECT_NEAR(p[0], 2 * cosf(30 * 0.017f), 1e-3);
  EXPECT_NEAR(p[2], -2 * sinf(30 * 0.017f), 1e-3);

  view.OnKeyDown('A', 1, 0);  // already attached: nothing
  EXPECT_EQ(universe->getGeometryCount(), 2);

  // Taken just before the key, with no frame step in between, so any difference comes from
  // unlinking alone. Breaking the hierarchy must not move a box.
  auto before = worldPositions();
  view.OnKeyDown('B', 1, 0);
  EXPECT_EQ(mobileAttached, 0);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(box(i)->getParent(), nullptr) << i;
  // Nine loose boxes and the marker: a box without a parent counts as top level again.
  EXPECT_EQ(universe->getGeometryCount(), 10);
  expectSamePlaces(worldPositions(), before);

  // Box 2 still spins, but about its own centre, so its position shows whether box 1 still carries
  // it.
  quilletInstance->frameStep();  // box 1 turns alone now
  box(2)->getWorldPosition(p);
  EXPECT_NEAR(p[0], before[1][0], 1e-4);

  // The step has turned box 1 since the break, so linking again has to work from the current
  // places rather than restore the old offsets.
  before = worldPositions();
  view.OnKeyDown('A', 1, 0);
  EXPECT_EQ(box(3)->getParent(), box(2));
  EXPECT_EQ(universe->getGeometryCount(), 2);
  expectSamePlaces(worldPositions(), before);
  // A key with no meaning here leaves the hierarchy linked.
  view.OnKeyDown('Q', 1, 0);
  EXPECT_EQ(mobileAttached, 1);
  EXPECT_TRUE(kernel.boxes.empty());
}

TEST(KorruMobile, TheMarkerFollowsTheSmallestBoxOfTheLastArm) {
  demotest::Headless kernel(400, 200);
  CKorruView view;
  view.m_hWnd = kernel.window;
  view.OnInitialUpdate();
  for (int frame = 0; frame < 40; ++frame) quilletInstance->frameStep();
  // Has to match the offset in buildMobile, or the two points differ.
  const float offset[3] = {-0.125f, -0.1255f, -0.125f};
  float expected[3], marker[3];
  // Box 9 sits two levels below box 1, so this point includes the turning of box 1 and box 8 as
  // well as its own.
  box(9)->localToWorld(offset, expected);
  mobileMarker->getWorldPosition(marker);
  EXPECT_THAT(std::vector<float>(marker, marker + 3),
              ElementsAre(FloatNear(expected[0], 1e-3), FloatNear(expected[1], 1e-3), FloatNear(expected[2], 1e-3)));
  quatClass q;
  box(9)->getWorldOrientation(q);
  // The marker has no parent, so its own orientation is its world orientation. Only w is compared,
  // which checks the size of the turn and not its axis.
  EXPECT_NEAR(mobileMarker->getOrientation().w, q.w, 1e-5);
}

using demotest::labelOf;

// Unlike the tests above, this one starts the whole application on a real X display, so it stops
// at once when DISPLAY is not set.
TEST(KorruScreen, TheShortMenuAndTheKeysOfTheView) {
  ASSERT_TRUE(getenv("DISPLAY")) << "no DISPLAY: run the tests through scripts/test";
  CDemoApp app(korruProgram());
  ASSERT_TRUE(demotest::start(app));
  auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetMenuItem(ID_FILE_NEW), nullptr);
  EXPECT_EQ(labelOf(frame->GetMenuItem(ID_APP_ABOUT)), "About korru...");
  char* title = nullptr;
  XtVaGetValues(frame->GetShell(), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Untitled - Quillet Hierarchy Demo");
  EXPECT_THAT(demotest::showAbout(app),
              ElementsAre("Quillet Hierarchy Demo\n\nHit 'B' to break hierarchy\nHit 'A' to attach Hierarchy",
                          "About korru"));

  // A key press in the view reaches the mobile.
  Widget view = frame->GetActiveView()->GetWidget();
  XEvent press{};
  press.xkey.type = KeyPress;
  press.xkey.display = XtDisplay(view);
  press.xkey.window = XtWindow(view);
  // Keycodes depend on the server's keyboard map, so the code is looked up from the key symbol.
  // The unshifted b has to arrive as key 66.
  press.xkey.keycode = XKeysymToKeycode(XtDisplay(view), XK_b);
  press.xkey.same_screen = True;
  XSendEvent(XtDisplay(view), XtWindow(view), False, KeyPressMask, &press);
  // The event travels through the X server, so the change shows only after the application has
  // handled it; hence the wait with a limit.
  EXPECT_TRUE(demotest::pumpUntil(app, [] { return mobileAttached == 0; }, 5000));
  // Box 5 is the tip of arm 4, so this shows that the second level was unlinked too.
  EXPECT_EQ(box(5)->getParent(), nullptr);
}

}  // namespace
