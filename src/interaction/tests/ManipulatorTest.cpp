// The manipulators: the box manipulator's rectangle selection, its
// transformer box that moves the selected points as one undo step, the
// vertex handle, and the pieces they share (the list of transform
// manipulators, limiting handles, double clicks).
#include <gtest/gtest.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/manips/SoTransformerManip.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoWWWAnchor.h>

#include <string>
#include <vector>

#include "SceneTestSetup.h"
#include "YqnManipUtil.h"
#include "YqtBoxManip.h"
#include "YqtCoordinate3Manip.h"
#include "YqtEventCallback.h"
#include "YqtManipList.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqtUtil.h"
#include "YqtVRMLTool.h"
#include "YqxGrid.h"

namespace {

const SbViewportRegion kViewport(200, 200);

// Each test gets a fresh scene of four points under a box manipulator, and drives it with
// synthetic events. root is the one pointer the fixture releases; branch, coords and manip are
// borrowed and must not be used after TearDown.
class Manipulators : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    initSceneClasses();
  }
  void SetUp() override {
    YqtUndo::init(nullptr);
    root = newOrthographicRoot();
    branch = new SoSeparator;
    root->addChild(branch);
    coords = new SoCoordinate3;
    // At 50 pixels a unit with the origin at pixel (100, 100), the last point lies at (25, 175),
    // outside the small rectangles the tests draw.
    const SbVec3f points[4] = {SbVec3f(-1, -1, 0), SbVec3f(1, -1, 0), SbVec3f(1, 1, 0),
                               SbVec3f(-1.5f, 1.5f, 0)};
    coords->point.setValues(0, 4, points);
    // Passing `this` as the callback data lets the static selCB and valCB find the counters of the
    // running test.
    manip = new YqtBoxManip(root, coords, nullptr, 0, 1, 1, this, selCB, valCB);
    branch->addChild(manip);
  }
  void TearDown() override {
    root->unref();
    YqtUndo::close();
  }
  static void selCB(void* d, SoMFInt32*& list) { ((Manipulators*)d)->selections++; (void)list; }
  static void valCB(void* d, SoMFInt32*&) { ((Manipulators*)d)->moves++; }

  // Pixel positions: y up from the bottom, as the scene library counts them.
  // Keeps the event's own Ctrl state (the undo key sets it).
  void send(SoEvent* event, int x, int y, bool shift = false) {
    // Ctrl is read from the event before the call, so the value handed on is the one the test set;
    // Shift comes from the parameter instead.
    sendEvent(action, root, event, SbVec2s(x, y), shift, event->wasCtrlDown());
  }
  SoMouseButtonEvent* button(int which, SoButtonEvent::State state) {
    SoMouseButtonEvent* e = new SoMouseButtonEvent;
    e->setButton((SoMouseButtonEvent::Button)which);
    e->setState(state);
    return e;
  }
  // A button-2 drag with one stop halfway: (40, 40) to (160, 60) passes (100, 50). Equal corners
  // make it a plain click. Shift goes with all four events, not just the press.
  void rectangle(int x0, int y0, int x1, int y1, bool shift = false) {
    send(button(SoMouseButtonEvent::BUTTON2, SoButtonEvent::DOWN), x0, y0, shift);
    send(new SoLocation2Event, (x0 + x1) / 2, (y0 + y1) / 2, shift);
    send(new SoLocation2Event, x1, y1, shift);
    send(button(SoMouseButtonEvent::BUTTON2, SoButtonEvent::UP), x1, y1, shift);
  }
  // Copies the indices in the order the manipulator holds them, so comparisons with a vector check
  // the order too.
  std::vector<int> selected() {
    std::vector<int> out;
    for (int i = 0; i < manip->getSelection().getNum(); i++) out.push_back(manip->getSelection()[i]);
    return out;
  }

  // One action serves all events of a test because the action remembers the grabber between
  // applies. With a new action for each event, a dragger that took the press would lose the moves
  // after it.
  SoHandleEventAction action{kViewport};
  SoSeparator* root = nullptr;
  SoSeparator* branch = nullptr;
  SoCoordinate3* coords = nullptr;
  YqtBoxManip* manip = nullptr;
  int selections = 0, moves = 0;
};

TEST_F(Manipulators, RectanglesSelectPointsAndShiftAddsToTheSelection) {
  // (-1,-1) is pixel (50,50), (1,1) is (150,150).
  rectangle(40, 40, 160, 60);
  // In scene units the rectangle spans x from -1.2 to 1.2 and y from -1.2 to -0.8, which holds
  // points 0 and 1 only.
  EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
  EXPECT_EQ(selections, 1);
  EXPECT_TRUE(manip->isBoxManipAttached());
  rectangle(140, 140, 160, 160, true);
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
  // A click without Shift empties the selection; both report it.
  rectangle(100, 100, 100, 100);
  EXPECT_TRUE(selected().empty());
  // One report for each of the three rectangles, the one that selected nothing included.
  EXPECT_EQ(selections, 3);
  EXPECT_FALSE(manip->isBoxManipAttached());
  // Points outside the last rectangle are found again after they moved back.
  rectangle(0, 0, 200, 200);
  EXPECT_EQ(selected().size(), 4u);
}

TEST_F(Manipulators, DraggingTheBoxMovesTheSelectionAsOneUndoStep) {
  rectangle(40, 40, 160, 60);
  // Without the box the press below would have no dragger to meet, so the test stops here.
  ASSERT_TRUE(manip->isBoxManipAttached());
  // With snapping on, the points could land on grid lines instead of moving by the pointer's exact
  // distance. The setting is static and outlives the test.
  YqxGrid::_sSnapToGrid = 0;
  // Button 1 on the box's front face, beside the rotating knob at its
  // middle, drags it in the view plane.
  send(button(SoMouseButtonEvent::BUTTON1, SoButtonEvent::DOWN), 70, 50);
  send(new SoLocation2Event, 80, 60);
  send(new SoLocation2Event, 90, 70);
  send(button(SoMouseButtonEvent::BUTTON1, SoButtonEvent::UP), 90, 70);
  // The pointer goes from (70, 50) to (90, 70): 20 pixels, or 0.4 units, each way. So x goes from
  // -1 to -0.6 here, and from 1 to 1.4 for the next point.
  EXPECT_TRUE(coords->point[0].equals(SbVec3f(-0.6f, -0.6f, 0), 1e-4f)) << coords->point[0][0];
  EXPECT_TRUE(coords->point[1].equals(SbVec3f(1.4f, -0.6f, 0), 1e-4f));
  EXPECT_EQ(coords->point[2], SbVec3f(1, 1, 0)) << "unselected points stay";
  EXPECT_GE(moves, 1);
  YqtUndoData* step = YqtUndo::getData(1, -1);
  // The label is read through this pointer, and getData gives null when there is no step.
  ASSERT_NE(step, nullptr);
  EXPECT_STREQ(step->label, "Move vertices");
  ASSERT_NE(YqtUndo::getList(1), nullptr);
  // The drag had two moves, yet there is a single step; the selecting rectangle has left none of
  // its own either.
  EXPECT_EQ(YqtUndo::getList(1)->size(), 1u) << "one drag, one step";

  // Ctrl+Z reaches the undo manager through the manipulator.
  SoKeyboardEvent* key = new SoKeyboardEvent;
  key->setKey(SoKeyboardEvent::Z);
  key->setState(SoButtonEvent::DOWN);
  key->setCtrlDown(TRUE);
  send(key, 10, 10);
  // Compared exactly, unlike after the drag: undo must bring back the old coordinates themselves,
  // with no rounding left over.
  EXPECT_EQ(coords->point[0], SbVec3f(-1, -1, 0));
  EXPECT_EQ(coords->point[1], SbVec3f(1, -1, 0));
  EXPECT_TRUE(selected().empty()) << "undo resets the box";
}

// With recording off the undo manager destroys the drag's step at once; the
// locked axis still comes from where the drag began.
TEST_F(Manipulators, ALockedAxisHoldsWhileUndoIsDisabled) {
  rectangle(40, 40, 160, 60);
  ASSERT_TRUE(manip->isBoxManipAttached());
  YqxGrid::_sSnapToGrid = 0;
  // x and z stay free and y is locked.
  manip->setDOF(1, 0, 1, 0);
  // Recording goes off before the press, so the whole drag runs without a step that lasts.
  YqtUndo::setState(YqtUndo::DISABLED);
  send(button(SoMouseButtonEvent::BUTTON1, SoButtonEvent::DOWN), 70, 50);
  send(new SoLocation2Event, 80, 60);
  send(new SoLocation2Event, 90, 70);
  send(button(SoMouseButtonEvent::BUTTON1, SoButtonEvent::UP), 90, 70);
  YqtUndo::setState(YqtUndo::RECORDING);
  // The same 20-pixel drag as with free axes: x still gains 0.4, but y stays at -1 although the
  // pointer rose.
  EXPECT_TRUE(coords->point[0].equals(SbVec3f(-0.6f, -1, 0), 1e-4f)) << coords->point[0][1];
  EXPECT_TRUE(coords->point[1].equals(SbVec3f(1.4f, -1, 0), 1e-4f));
  EXPECT_EQ(YqtUndo::getData(1, -1), nullptr);
}

TEST_F(Manipulators, ListsFindEntriesAndRemoveThem) {
  YqtManipList list;
  SoSeparator* a = new SoSeparator;
  SoSeparator* b = new SoSeparator;
  root->addChild(a);
  root->addChild(b);
  // A path can only be extended by a child of its tail, so a and b had to join root first.
  SoPath* pa = new SoPath(root);
  pa->append(a);
  SoPath* pb = new SoPath(root);
  pb->append(b);
  SoTransformerManip* m = new SoTransformerManip;
  list.append(pa, nullptr, m);
  list.append(pb, nullptr, nullptr);
  EXPECT_EQ(list.find(pb, 0), 1);
  // The entry for pa is at 0, and a search from 1 does not look back.
  EXPECT_EQ(list.find(pa, 1), -1);
  EXPECT_EQ(list.find(pa, 5), -1) << "a start past the end";
  EXPECT_EQ(list.find(m, 0), 0);
  list.remove(0);
  EXPECT_EQ(list.getLength(), 1);
  // Removing entry 0 moves the later one down from 1, so indices kept across a remove go stale.
  EXPECT_EQ(list.find(pb, 0), 0);
  // Inventor cuts a stored path short when its node leaves the scene: the
  // entry then ends at the node above, and is found there.
  SoSeparator* c = new SoSeparator;
  a->addChild(c);
  SoPath* pc = new SoPath(root);
  pc->append(a);
  pc->append(c);
  list.append(pc, nullptr, nullptr);
  SoPath* toA = new SoPath(root);
  // This path is only searched for and never stored in the list, so the test holds its own
  // reference.
  toA->ref();
  toA->append(a);
  // The stored path runs on to c, and a path that is merely its beginning does not match.
  EXPECT_EQ(list.find(toA, 0), -1);
  a->removeChild(c);
  EXPECT_EQ(pc->getTail(), a);
  // toA and pc are separate objects that now hold the same nodes: find compares contents, not
  // pointers.
  EXPECT_EQ(list.find(toA, 0), 1);
  list.remove(1);
  EXPECT_EQ(list.find(toA, 0), -1);
  toA->unref();
}

TEST_F(Manipulators, DoubleClicksAreMeasuredPerButton) {
  YqtEventCallback* node = new YqtEventCallback;
  node->ref();
  // Hands measure an event with a chosen time, so the result depends on neither the clock nor a
  // scene.
  auto press = [&](int which, double at) {
    SoMouseButtonEvent e;
    e.setButton((SoMouseButtonEvent::Button)which);
    e.setState(SoButtonEvent::DOWN);
    e.setTime(SbTime(at));
    node->measure(&e);
  };
  press(SoMouseButtonEvent::BUTTON1, 10.0);
  press(SoMouseButtonEvent::BUTTON2, 10.1);
  // 0.29 seconds after button 1's last press, just inside the limit; button 2's press at 10.1 lies
  // between.
  press(SoMouseButtonEvent::BUTTON1, 10.29);
  EXPECT_EQ(node->doubleClick[0], 1) << "button 2 between does not count";
  EXPECT_EQ(node->doubleClick[1], 0);
  press(SoMouseButtonEvent::BUTTON1, 10.59);
  EXPECT_EQ(node->doubleClick[0], 0) << "0.3 seconds apart is too slow";
  node->unref();
}

TEST_F(Manipulators, TheVertexHandleFollowsOnePointOnly) {
  YqtCoordinate3Manip* vertex = new YqtCoordinate3Manip;
  vertex->ref();
  EXPECT_EQ(vertex->isAttached(), 0);
  vertex->attach(&coords->point, 2, nullptr);
  EXPECT_EQ(vertex->isAttached(), 1);
  SoDragger* dragger = vertex->getDragger();
  ASSERT_NE(dragger, nullptr);
  // Row 3 of the matrix holds the translation, which attaching has set to point 2.
  EXPECT_EQ(SbVec3f(dragger->getMotionMatrix()[3]), SbVec3f(1, 1, 0));
  SbMatrix moved = dragger->getMotionMatrix();
  moved[3][0] = 0.5f;
  dragger->setMotionMatrix(moved);
  // Runs the dragger's value-changed callbacks, the way by which a motion reaches the edited
  // point.
  dragger->valueChanged();
  EXPECT_EQ(coords->point[2], SbVec3f(0.5f, 1, 0));
  EXPECT_EQ(coords->point[1], SbVec3f(1, -1, 0));
  // An index past the end changes neither side.
  vertex->editIndex = 9;
  moved[3][0] = -3;
  dragger->setMotionMatrix(moved);
  dragger->valueChanged();
  // Writing at index 9 would have grown the field to ten points, so the count shows that nothing
  // was written.
  EXPECT_EQ(coords->point.getNum(), 4);
  vertex->detach();
  EXPECT_EQ(vertex->isAttached(), 0);
  vertex->unref();
}

TEST_F(Manipulators, TwoFreeAxesFreeAllThreeForTheDragger) {
  rectangle(40, 40, 160, 60);
  manip->setDOF(1, 1, 0, 1);
  // z was passed as 0 but reads back as 1, because x and y were both free.
  EXPECT_EQ(manip->getDOF()[2], 1);
  EXPECT_FALSE(manip->isDOFConstrained());
  manip->setDOF(1, 0, 0, 0);
  // A single free axis is kept as asked, and so counts as a constraint.
  EXPECT_TRUE(manip->isDOFConstrained());
}

// The URL half of the anchor tool.
class RecordingURLTool : public YqtVRMLTool {
 public:
  // Stores a copy of the text, so the list stays valid whatever becomes of the caller's string.
  void setURLOp(const char* url) override { seen.push_back(url); }
  std::vector<std::string> seen;
};

TEST(URLTool, StoresClassifiesAndHandsOnURLs) {
  // This test has no fixture to set up the scene library, which must be initialised before a node
  // is made.
  SoDB::init();
  RecordingURLTool tool;
  EXPECT_STREQ(tool.getURL(), "http://");
  EXPECT_EQ(tool.isEmpty(), 0) << "no node, nothing to call empty";
  SoWWWAnchor* anchor = new SoWWWAnchor;
  anchor->ref();
  tool.node = anchor;
  EXPECT_EQ(tool.isEmpty(), 1);
  tool.setURL("page.html", "http://example.org/page.html");
  // Of the two arguments it is the second, the full address, that is stored and handed on.
  EXPECT_STREQ(tool.getURL(), "http://example.org/page.html");
  EXPECT_EQ(tool.type, YqtVRMLTool::REMOTE);
  tool.setURL("<Undefined URL>");
  EXPECT_STREQ(tool.getURL(), "http://example.org/page.html") << "an undefined URL is not stored";
  tool.setURL("local.wrl");
  EXPECT_EQ(tool.type, YqtVRMLTool::LOCAL);
  // All three calls arrive in order, even the undefined URL that was not stored: handing on does
  // not depend on storing.
  EXPECT_EQ(tool.seen, (std::vector<std::string>{"http://example.org/page.html", "<Undefined URL>",
                                                 "local.wrl"}));
  for (const char* empty : {"", "http://", "file://", "<Undefined>"})
    EXPECT_EQ(YqtVRMLTool::isEmptyURL(empty), 1) << empty;
  anchor->unref();
}

}  // namespace
