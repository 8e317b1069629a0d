// The spline, line and plane manipulators driven by synthetic mouse and
// keyboard events through a handle-event action, as a view sends them: points
// added by clicks, deleted by keys, dragged by their handle; the plane placed
// by dragging the two points of its line.
#include <gtest/gtest.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>

#include <vector>

#include "CaughtMessages.h"
#include "SceneTestSetup.h"
#include "YqnSplineCatRomKit.h"
#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqtBoxManip.h"
#include "YqtLineManip.h"
#include "YqtPlaneManip.h"
#include "YqtSplineManip.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqtUtil.h"
#include "YqxGrid.h"

namespace {

const SbViewportRegion kViewport(200, 200);

// Scene x and y from -2 to 2 across 200 pixels: pixel = 50 * (v + 2).
short px(float v) { return short(50 * (v + 2) + 0.5f); }

class Events : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    initSceneClasses();
  }
  void SetUp() override {
    YqtUndo::init(nullptr);
    YqxGrid::_sSnapToGrid = 0;
    root = newOrthographicRoot();
    branch = new SoSeparator;
    root->addChild(branch);
  }
  void TearDown() override {
    root->unref();
    YqtUndo::close();
    YqxGrid::_sSnapToGrid = 0;
  }

  void send(SoEvent* event, float x, float y, bool shift = false, bool ctrl = false) {
    sendEvent(action, root, event, SbVec2s(px(x), px(y)), shift, ctrl);
  }
  void move(float x, float y, bool shift = false, bool ctrl = false) {
    send(new SoLocation2Event, x, y, shift, ctrl);
  }
  void button(int state, float x, float y, bool shift = false, bool ctrl = false,
              int which = SoMouseButtonEvent::BUTTON1) {
    SoMouseButtonEvent* e = new SoMouseButtonEvent;
    e->setButton((SoMouseButtonEvent::Button)which);
    e->setState((SoButtonEvent::State)state);
    send(e, x, y, shift, ctrl);
  }
  // A click as a view delivers it: the pointer arrives, then presses.
  void click(float x, float y, bool shift = false, bool ctrl = false) {
    move(x, y, shift, ctrl);
    button(SoButtonEvent::DOWN, x, y, shift, ctrl);
    button(SoButtonEvent::UP, x, y, shift, ctrl);
  }
  void drag(float x0, float y0, float x1, float y1) {
    move(x0, y0);
    button(SoButtonEvent::DOWN, x0, y0);
    move((x0 + x1) / 2, (y0 + y1) / 2);
    move(x1, y1);
    button(SoButtonEvent::UP, x1, y1);
  }
  // A button-2 rectangle from one corner to the other.
  void rectangle(float x0, float y0, float x1, float y1) {
    button(SoButtonEvent::DOWN, x0, y0, false, false, SoMouseButtonEvent::BUTTON2);
    move(x1, y1);
    button(SoButtonEvent::UP, x1, y1, false, false, SoMouseButtonEvent::BUTTON2);
  }
  void key(SoKeyboardEvent::Key which, float x, float y, bool shift = false) {
    SoKeyboardEvent* e = new SoKeyboardEvent;
    e->setKey(which);
    e->setState(SoButtonEvent::DOWN);
    send(e, x, y, shift);
  }

  SoHandleEventAction action{kViewport};
  SoSeparator* root = nullptr;
  SoSeparator* branch = nullptr;
};

// ---- the spline manipulator -----------------------------------------------------

class SplineManip : public Events {
 protected:
  // The Lines operation's options: everything allowed.
  YqtSplineManip* make(YqnSplineSetKit* set = nullptr) {
    manip = new YqtSplineManip(root, set, nullptr, 1, 1, 1, 1, 1, 1, 1, -1, changedCB, this);
    branch->addChild(manip);
    return manip;
  }
  static void changedCB(void* data, YqtSplineManip*) { ((SplineManip*)data)->reports++; }
  YqnSplineSetKit* set() { return manip->getSplineSet(); }
  SoMFVec3f& points() { return set()->getCtrl(); }
  // Start and count of every spline, and whether it begins a piece.
  std::vector<std::vector<int>> layout() {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < set()->getNumSplines(); i++) {
      YqnSplineKit* s = set()->getSpline(i);
      out.push_back({s->startCtrlPts.getValue(), s->numCtrlPts.getValue(), s->isStartNew.getValue()});
    }
    return out;
  }
  // A straight polyline through the given points.
  YqnSplineSetKit* polyline(std::vector<SbVec3f> at) {
    SoCoordinate3* c = new SoCoordinate3;
    c->point.setValues(0, (int)at.size(), at.data());
    return new YqnSplineSetKit(c, 1, 1);
  }
  YqtSplineManip* manip = nullptr;
  int reports = 0;
};

TEST_F(SplineManip, ClicksBuildSplinesPiecesAndPointsBeforeTheFirst) {
  make();
  click(-1, 0);
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 1, 0}})) << "a one-point spline";
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Add Spline");
  click(1, 0);
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 2, 0}})) << "the spline grows";
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Add Spline Pt");
  click(1, 1, true);  // Shift at the end: a spline sharing the last point
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 2, 0}, {1, 2, 0}}));
  EXPECT_TRUE(set()->getSpline(1)->isOfType(YqnSplineCatRomKit::getClassTypeId()));

  // Nearer the first point than a fifth of the squared distance to the last:
  // the point goes before the first.
  click(-1.5f, 0.5f);
  ASSERT_EQ(points().getNum(), 4);
  EXPECT_TRUE(points()[0].equals(SbVec3f(-1.5f, 0.5f, 0), 0.03f));
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 3, 0}, {2, 2, 0}}));
  // Elsewhere in empty space it goes after the last.
  click(0, 1.5f);
  EXPECT_TRUE(points()[4].equals(SbVec3f(0, 1.5f, 0), 0.03f));
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 3, 0}, {2, 3, 0}}));

  // Ctrl starts a new piece: the line splits into two polylines, and red
  // markers show where each spline begins.
  click(1.5f, -1.5f, false, true);
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 3, 0}, {2, 3, 0}, {5, 1, 1}}));
  const SoMFInt32& starts =
      ((SoIndexedLineSet*)manip->getStartMarkers()->getPart("shape", TRUE))->coordIndex;
  ASSERT_EQ(starts.getNum(), 3);
  EXPECT_EQ(starts[1], 2);
  EXPECT_EQ(starts[2], 5);
  const SoMFInt32& runs = ((SoLineSet*)manip->getLineKit()->getPart("shape", TRUE))->numVertices;
  ASSERT_EQ(runs.getNum(), 2);
  EXPECT_EQ(runs[0], set()->getSpline(2)->startTessPts.getValue());
  EXPECT_EQ(runs[1], -1);
  EXPECT_EQ(reports, 6) << "each added point is reported";
}

TEST_F(SplineManip, AClickOnTheCurveInsertsAtTheCursorsShareOfTheSegment) {
  make(polyline({SbVec3f(-1, -0.5f, 0), SbVec3f(1, 0.5f, 0)}));
  click(0.5f, 0.25f);  // three quarters of the way along, in screen pixels
  ASSERT_EQ(points().getNum(), 3);
  EXPECT_TRUE(points()[1].equals(SbVec3f(0.5f, 0.25f, 0), 1e-3f));
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 3, 0}}));
  // With snapping, the point slides along the segment to the nearer of the
  // grid lines through its snapped position: here x = -0.5.
  YqxGrid::_sSnapToGrid = 1;
  float step = YqxGrid::snapStep();
  YqxGrid::_sDivSize *= 0.5f / step;  // steps of 0.5
  click(-0.6f, -0.3f);
  YqxGrid::_sDivSize /= 0.5f / step;
  ASSERT_EQ(points().getNum(), 4);
  EXPECT_TRUE(points()[1].equals(SbVec3f(-0.5f, -0.25f, 0), 1e-4f))
      << points()[1][0] << " " << points()[1][1];
}

TEST_F(SplineManip, DraggingAJoinedEndMovesItsPartner) {
  make(polyline({SbVec3f(-1, -1, 0), SbVec3f(1, -1, 0), SbVec3f(1, 1, 0), SbVec3f(-1, 1, 0)}));
  manip->joinEnds(1, 1);
  EXPECT_EQ(points()[3], points()[0]) << "joining closes the curve";
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Join Ends");
  drag(-1, -1, -0.5f, -1.5f);  // the first point, by its handle
  EXPECT_TRUE(points()[0].equals(SbVec3f(-0.5f, -1.5f, 0), 1e-3f))
      << points()[0][0] << " " << points()[0][1];
  EXPECT_EQ(points()[3], points()[0]) << "the joined last point follows";
  EXPECT_EQ(points()[1], SbVec3f(1, -1, 0));
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Move vertex");
  YqtUndo::undo(1);
  EXPECT_EQ(points()[0], SbVec3f(-1, -1, 0));
}

TEST_F(SplineManip, APointPastTheFieldLimitIsRefusedAndSaysSo) {
  std::vector<SbVec3f> at;
  for (int i = 0; i < YqnSplineSetKit::MAX_POINTS; i++) at.push_back(SbVec3f(i * 1e-4f, 0, 0));
  make(polyline(at));
  const char* lastStep = YqtUndo::getData(1, -1) ? YqtUndo::getData(1, -1)->label : nullptr;
  CaughtMessages caught;
  manip->addVert(YqnSplineSetKit::MAX_POINTS, SbVec3f(4, 1, 0), 0, 0);
  EXPECT_EQ(points().getNum(), YqnSplineSetKit::MAX_POINTS) << "the curve keeps its points";
  std::vector<CaughtMessages::Message> said = caught.take();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].kind, YqnMessage::REFUSED);
  const char* nowStep = YqtUndo::getData(1, -1) ? YqtUndo::getData(1, -1)->label : nullptr;
  EXPECT_EQ(nowStep, lastStep) << "a refused point leaves no undo step";
}

TEST_F(SplineManip, DeletingPointsAndUndoRestoreTheCurve) {
  make(polyline({SbVec3f(-1.5f, 0, 0), SbVec3f(-0.5f, 0, 0), SbVec3f(0.5f, 0, 0),
                 SbVec3f(1.5f, 0, 0)}));
  manip->addVert(4, SbVec3f(1.5f, 1.5f, 0), 1, 0);  // a second spline sharing point 3
  ASSERT_EQ(layout(), (std::vector<std::vector<int>>{{0, 4, 0}, {3, 2, 0}}));
  std::vector<SbVec3f> before(points().getValues(0), points().getValues(0) + points().getNum());

  // Backspace in empty space near the end deletes the last point, and with
  // it the two-point spline it ended.
  key(SoKeyboardEvent::BACKSPACE, 1.5f, 1.9f);
  EXPECT_EQ(points().getNum(), 4);
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 4, 0}}));
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Delete Spline Pt");
  YqtUndo::undo(1);
  ASSERT_EQ(points().getNum(), 5);
  for (int i = 0; i < 5; i++) EXPECT_EQ(points()[i], before[i]) << i;
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 4, 0}, {3, 2, 0}}));

  // Deleting an inner point shrinks its spline; later splines move down.
  manip->delVert(1, 0);
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 3, 0}, {2, 2, 0}}));
  EXPECT_EQ(points()[1], SbVec3f(0.5f, 0, 0));

  // Without adding allowed, nothing is deleted and no step is left.
  manip->setAllowAdd(0);
  size_t steps = YqtUndo::getList(1)->size();
  key(SoKeyboardEvent::DELETE, 0.5f, 0);
  EXPECT_EQ(points().getNum(), 4);
  EXPECT_EQ(YqtUndo::getList(1)->size(), steps);

  // A rectangle's points go together as one step; the ends stay now that
  // adding at the ends went off with adding.
  manip->setAllowAdd(1);
  SoMFInt32 chosen;
  chosen.setValues(0, 3, std::vector<int32_t>{0, 1, 2}.data());
  manip->delVerts(&chosen, 0);
  EXPECT_EQ(points().getNum(), 2);
  for (const auto& spline : layout())
    EXPECT_LE(spline[0] + spline[1], points().getNum()) << "every spline inside the points";
  EXPECT_EQ(layout().back()[0] + layout().back()[1], points().getNum()) << "the last point is covered";
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Delete Spline Pts");
  YqtUndo::undo(1);
  EXPECT_EQ(points().getNum(), 4);
}

TEST_F(SplineManip, KeysActOnTheRectanglesPoints) {
  make(polyline({SbVec3f(-1.5f, 0, 0), SbVec3f(-0.5f, 0, 0), SbVec3f(0.5f, 0, 0),
                 SbVec3f(1.5f, 0, 0)}));
  rectangle(-1, -0.3f, 0.7f, 0.3f);
  ASSERT_EQ(manip->getSelection().getNum(), 2);
  key(SoKeyboardEvent::F, 0, 1);  // finer: a point between the two
  ASSERT_EQ(points().getNum(), 5);
  EXPECT_TRUE(points()[2].equals(SbVec3f(0, 0, 0), 1e-5f));
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Finer Region");
  EXPECT_EQ(manip->getSelection().getNum(), 3) << "the rectangle selects the new point too";
  key(SoKeyboardEvent::BACKSPACE, 0, 1);
  EXPECT_EQ(points().getNum(), 2);
  EXPECT_EQ(points()[1], SbVec3f(1.5f, 0, 0));
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Delete Spline Pts");
}

TEST_F(SplineManip, TypeChangesAreOneStepEachAndKeepPieces) {
  make(polyline({SbVec3f(-1, 0, 0), SbVec3f(0, 0, 0), SbVec3f(1, 0, 0)}));
  manip->addVert(3, SbVec3f(1.5f, -1, 0), 1, 1);  // a new piece
  manip->addVert(4, SbVec3f(1.5f, 1, 0), 0, 0);
  ASSERT_EQ(layout(), (std::vector<std::vector<int>>{{0, 3, 0}, {3, 2, 1}}));
  SoMFInt32 chosen;
  chosen.setValue(4);
  manip->selectVerts(&chosen, 0, 0);
  size_t steps = YqtUndo::getList(1)->size();
  manip->setSplineType(YqtSplineManip::LINE);
  EXPECT_EQ(YqtUndo::getList(1)->size(), steps) << "already straight: nothing recorded";
  manip->setSplineType(YqtSplineManip::SPLINE);
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Line/Spline");
  EXPECT_EQ(YqtUndo::getList(1)->size(), steps + 1);
  EXPECT_EQ(YqtSplineManip::getSplineType(set()->getSpline(1)), YqtSplineManip::SPLINE);
  EXPECT_EQ(YqtSplineManip::getSplineType(set()->getSpline(0)), YqtSplineManip::LINE);
  EXPECT_EQ(layout(), (std::vector<std::vector<int>>{{0, 3, 0}, {3, 2, 1}})) << "still a piece";
  manip->setSplineType(YqtSplineManip::SPLINE);
  EXPECT_EQ(YqtUndo::getList(1)->size(), steps + 1);
  YqtUndo::undo(1);
  EXPECT_EQ(YqtSplineManip::getSplineType(set()->getSpline(1)), YqtSplineManip::LINE);
}

TEST_F(SplineManip, RubberLineShowsWhereTheNextPointGoes) {
  make(polyline({SbVec3f(-1, 0, 0), SbVec3f(1, 0, 0)}));
  SoMFVec3f& rubber = ((SoCoordinate3*)manip->getRubberLine()->getPart("coordinate3", TRUE))->point;
  move(1.5f, 1);
  ASSERT_EQ(rubber.getNum(), 2);
  EXPECT_EQ(rubber[0], SbVec3f(1, 0, 0)) << "from the last point";
  EXPECT_TRUE(rubber[1].equals(SbVec3f(1.5f, 1, 0), 0.03f)) << "to the cursor";
  move(-1.2f, 0.3f);
  ASSERT_EQ(rubber.getNum(), 2);
  EXPECT_EQ(rubber[0], SbVec3f(-1, 0, 0)) << "near the start, from the first point";
}

// ---- the line manipulator ----------------------------------------------------------

TEST_F(Events, LineManipEditsAPolylineAndStartsNoSplines) {
  SoCoordinate3* coords = new SoCoordinate3;
  const SbVec3f at[2] = {SbVec3f(-1, 0, 0), SbVec3f(1, 0, 0)};
  coords->point.setValues(0, 2, at);
  YqtLineManip* manip = new YqtLineManip(root, coords);
  branch->addChild(manip);
  click(1.5f, 1, true);  // Shift may not start a spline here
  EXPECT_EQ(coords->point.getNum(), 3);
  EXPECT_EQ(manip->getSplineSet()->getNumSplines(), 1);
  EXPECT_EQ(YqtSplineManip::getSplineType(manip->getSplineSet()->getSpline(0)), YqtSplineManip::LINE);
  EXPECT_TRUE(manip->isOfType(YqtSplineManip::getClassTypeId()));
}

// ---- the plane manipulator ------------------------------------------------------------

class PlaneManip : public Events {
 protected:
  YqtPlaneManip* make(SbPlane* plane) {
    selection = new SoSelection;
    branch->addChild(selection);
    manip = new YqtPlaneManip(selection, plane, nullptr, changedCB, finishedCB, this);
    selection->addChild(manip);
    return manip;
  }
  static void changedCB(void* data, YqtPlaneManip*) { ((PlaneManip*)data)->changes++; }
  static void finishedCB(void* data) { ((PlaneManip*)data)->finishes++; }
  SoSelection* selection = nullptr;
  YqtPlaneManip* manip = nullptr;
  int changes = 0, finishes = 0;
};

TEST_F(PlaneManip, PlacesItsLineFromPlanesAndTransforms) {
  make(nullptr);
  EXPECT_EQ(manip->getPlane().getNormal(), SbVec3f(0, 0, 1));
  EXPECT_EQ(manip->getPlane().getDistanceFromOrigin(), 0.0f);
  EXPECT_EQ(manip->getLine()->point[0], SbVec3f(0, 0, 0));
  EXPECT_EQ(manip->getLine()->point[1], SbVec3f(0, 0, 1)) << "the arrow points along +z, one unit";

  SoTransform* placed = new SoTransform;
  placed->ref();
  placed->translation.setValue(0.5f, 1, 2);
  manip->setPlane(placed, 0);
  EXPECT_EQ(changes, 0) << "no report without notify";
  EXPECT_TRUE(manip->getPlane().getNormal().equals(SbVec3f(1, 0, 0), 1e-6f));
  EXPECT_NEAR(manip->getPlane().getDistanceFromOrigin(), 0.5f, 1e-6f);
  SoTransform* back = new SoTransform;
  back->ref();
  manip->getPlaneXform(back);
  EXPECT_EQ(back->translation.getValue(), SbVec3f(0.5f, 1, 2));
  EXPECT_TRUE(back->rotation.getValue().equals(SbRotation::identity(), 1e-6f));
  manip->setPlane(SbPlane(SbVec3f(0, 1, 0), -1), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(manip->getLine()->point[0], SbVec3f(0, -1, 0));
  // Its line holds its two points: no rubber line offers a third.
  move(1.5f, 1.5f);
  EXPECT_EQ(((SoCoordinate3*)manip->getLineManip()->getRubberLine()->getPart("coordinate3", TRUE))->point.getNum(), 0);
  button(SoButtonEvent::DOWN, 1.5f, 1.5f);
  EXPECT_EQ(manip->getLine()->point.getNum(), 2);
  placed->unref();
  back->unref();
}

TEST_F(PlaneManip, DraggingTheBaseMovesThePlaneWithoutTurningIt) {
  SbPlane start(SbVec3f(1, 0, 0), 0);
  make(&start);
  // Make the line longer than one unit: the tip drag turns and resizes.
  drag(1, 0, 1, 1);
  EXPECT_TRUE(manip->getPlane().getNormal().equals(SbVec3f(1, 1, 0) / sqrtf(2), 1e-3f));
  EXPECT_EQ(finishes, 1);
  SbVec3f length = manip->getLine()->point[1] - manip->getLine()->point[0];

  changes = finishes = 0;
  drag(0, 0, -0.5f, 0.2f);
  EXPECT_TRUE(manip->getLine()->point[0].equals(SbVec3f(-0.5f, 0.2f, 0), 1e-3f));
  EXPECT_TRUE((manip->getLine()->point[1] - manip->getLine()->point[0]).equals(length, 1e-5f))
      << "normal and drawn size kept";
  EXPECT_NEAR(manip->getPlane().getDistanceFromOrigin(), SbVec3f(-0.5f, 0.2f, 0).dot(length) / length.length(),
              1e-3f);
  EXPECT_GE(changes, 1);
  EXPECT_EQ(finishes, 1) << "one finish per drag";
}

TEST_F(PlaneManip, DragsThatDoNotMoveThePlaneChangeNothing) {
  SbPlane start(SbVec3f(1, 0, 0), 0);
  make(&start);
  size_t steps = YqtUndo::getList(1)->size();
  // Pressed and released on the handle without moving.
  move(0, 0);
  button(SoButtonEvent::DOWN, 0, 0);
  button(SoButtonEvent::UP, 0, 0);
  // The tip dragged onto the base: a line of no length has no normal.
  move(1, 0);
  button(SoButtonEvent::DOWN, 1, 0);
  move(0, 0);
  button(SoButtonEvent::UP, 0, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(finishes, 0);
  EXPECT_EQ(manip->getPlane().getNormal(), SbVec3f(1, 0, 0));
  EXPECT_EQ(manip->getLine()->point[1], SbVec3f(1, 0, 0)) << "the tip went back";
  EXPECT_EQ(YqtUndo::getList(1)->size(), steps) << "no undo step for drags that moved nothing";
}

}  // namespace
