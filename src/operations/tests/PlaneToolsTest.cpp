// The slice and mirror operations on a project of their own: objects in the
// scene, the plane moved as the window would move it.
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "ProjectFixture.h"
#include "MeshChecks.h"
#include "YqmError.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqnNormTexKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsMirror.h"
#include "YqsSlice.h"
#include "YqtPlaneManip.h"
#include <Inventor/nodes/SoSwitch.h>

#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqtUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

class PlaneTools : public ProjectFixture {
 protected:
  // A unit cube about the origin as a selected Faces object.
  YqnTarvoKit* cube(const char* name) {
    // The kit is built by hand and selected at the end, because the operations under test take
    // their object from the selection.
    YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
    SoCoordinate3* coords = (SoCoordinate3*)kit->getPart("coordinate3", TRUE);
    SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
    // A new SoCoordinate3 already holds one point at the origin. Both fields are emptied so that
    // the cube's eight corners are points 0 to 7, which the mirror test relies on.
    coords->point.setNum(0);
    shape->coordIndex.setNum(0);  // not the default [0]
    // The 0.5 is half the edge, so the cube spans -0.5 to 0.5 and has volume 1. The volumes
    // expected below are fractions of that.
    addCube(coords->point, shape->coordIndex, 0.5f);
    kit->setPart("shape", shape);
    manager->addObj(kit, name, nullptr);
    manager->selectObj(kit);
    return kit;
  }
  // Returns the live field, looked up at each call, so a test reads what the kit holds now and can
  // also write to it. A copy is needed to remember earlier values.
  static SoMFVec3f& pointsOf(SoSeparatorKit* kit) {
    return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  }
  // The cast is unchecked, so the kit's shape must be an indexed strip set. A primitive has to be
  // converted before it is passed here.
  static SoMFInt32& indexOf(SoSeparatorKit* kit) {
    return ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex;
  }
};

TEST_F(PlaneTools, SliceKeepsTheHalfAwayFromTheNormalAndFlipKeepsTheOther) {
  YqnTarvoKit* kit = cube("box");
  YqsSlice slice(manager->getSelection());
  slice.setEndCaps(1);
  ASSERT_EQ(slice.activate(), 1);
  slice.update();  // the first default plane lies beyond the object
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 1.0, 1e-5);
  EXPECT_EQ(YqtUndo::getData(1, -1), nullptr) << "a cut that changed nothing is no step";

  // With continuous cuts off, each update starts from the whole cube. Otherwise the flipped cut
  // below would work on the half x <= 0 that is left and keep nothing of it.
  slice.setContinuous(0);
  slice.createPlaneManip(SbPlane(SbVec3f(1, 0, 0), 0));
  slice.update();
  EXPECT_TRUE(isClosedManifold(indexOf(kit)));
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 0.5, 1e-5);
  // Goes through the triangles rather than the point list, so that just the points in use are
  // judged.
  for (const auto& t : triangles(indexOf(kit)))
    for (int32_t i : t) EXPECT_LE(pointsOf(kit)[i][0], 1e-6f);

  slice.flipDirection();
  slice.update();  // without continuous cuts, flip cuts the whole cube again
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 0.5, 1e-5);
  // In the half x >= 0 no vertex has a negative x, while in the other half none has a positive
  // one. The sign of the sum therefore tells the halves apart, even with many vertices lying on
  // the cut at 0.
  double sum = 0;
  for (const auto& t : triangles(indexOf(kit))) sum += pointsOf(kit)[t[0]][0];
  EXPECT_GT(sum, 0) << "the other half";
  slice.deactivate(0);
  EXPECT_EQ(manager->getObj("box"), kit);
}

TEST_F(PlaneTools, SliceUndoRestoresTheCubeExactly) {
  YqnTarvoKit* kit = cube("box");
  // Copies of the values, since the cut rewrites the fields they are read from.
  std::vector<SbVec3f> points(pointsOf(kit).getValues(0), pointsOf(kit).getValues(0) + pointsOf(kit).getNum());
  std::vector<int32_t> index(indexOf(kit).getValues(0), indexOf(kit).getValues(0) + indexOf(kit).getNum());
  YqsSlice slice(manager->getSelection());
  slice.setEndCaps(1);
  ASSERT_EQ(slice.activate(), 1);
  slice.createPlaneManip(SbPlane(SbVec3f(1, 0, 0), 0));
  slice.update();
  ASSERT_NEAR(volume(pointsOf(kit), indexOf(kit)), 0.5, 1e-5);
  ASSERT_NE(YqtUndo::getData(1, -1), nullptr);
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Slice");
  YqtUndo::undo(1);
  ASSERT_EQ(pointsOf(kit).getNum(), (int)points.size());
  // Compared without a tolerance: undo has to bring back the very coordinates, not recomputed
  // ones.
  for (size_t i = 0; i < points.size(); i++) EXPECT_EQ(pointsOf(kit)[i], points[i]) << i;
  ASSERT_EQ(indexOf(kit).getNum(), (int)index.size());
  for (size_t i = 0; i < index.size(); i++) EXPECT_EQ(indexOf(kit)[i], index[i]) << i;
  // Redo cuts again; the next cut starts from what undo left.
  YqtUndo::undo(0);
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 0.5, 1e-5);
  slice.deactivate(0);
}

// Mouse events on the plane's base in a view looking down z, x from -2 to
// 2 over 200 pixels.
class PlaneDrag {
 public:
  // The camera is added before the scene because traversal must meet it first for it to set the
  // view. A height of 4 over 200 pixels makes 50 pixels a unit, with the origin at pixel 100.
  explicit PlaneDrag(SoNode* scene) : view(new SoSeparator), action(SbViewportRegion(200, 200)) {
    view->ref();
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 10);
    camera->height = 4;
    view->addChild(camera);
    view->addChild(scene);
  }
  ~PlaneDrag() { view->unref(); }
  void move(float x) { send(new SoLocation2Event, x); }
  void press(int state, float x) {
    SoMouseButtonEvent* e = new SoMouseButtonEvent;
    e->setButton(SoMouseButtonEvent::BUTTON1);
    e->setState((SoButtonEvent::State)state);
    send(e, x);
  }

 private:
  SoSeparator* view;
  // One action serves the whole drag. A dragger that takes the button press grabs the following
  // events through the action, and the grab is held in it, so a new action for each event would
  // lose the drag.
  SoHandleEventAction action;
  // Takes ownership of the event and deletes it after delivery, so callers pass a fresh one each
  // time.
  void send(SoEvent* e, float x) {
    // Turns scene x into a pixel, rounded by the 0.5: x = 0.6 gives 130 and x = 0.3 gives 115. The
    // fixed 100 is the middle row, y = 0.
    e->setPosition(SbVec2s(short(50 * (x + 2) + 0.5f), 100));
    e->setTime(SbTime::getTimeOfDay());
    action.setEvent(e);
    action.apply(view);
    delete e;
  }
};

// The plane dragged by its base in a view: with automatic update the cut
// follows at most once per redraw and once more on release, and the whole
// drag is one undo step.
TEST_F(PlaneTools, DraggingThePlaneRecutsPerRedrawAndOnRelease) {
  YqnTarvoKit* kit = cube("box");
  std::vector<SbVec3f> points(pointsOf(kit).getValues(0), pointsOf(kit).getValues(0) + pointsOf(kit).getNum());
  YqsSlice slice(manager->getSelection());
  slice.setEndCaps(1);
  slice.setAutoUpdate(1);
  ASSERT_EQ(slice.activate(), 1);
  YqtPlaneManip* manip = nullptr;
  // The plane starts at x = 0.6, just outside the cube's side at 0.5, so the cube is still whole
  // when the drag begins.
  slice.createPlaneManip(SbPlane(SbVec3f(1, 0, 0), 0.6f));
  manip = slice.getPlaneManip();
  ASSERT_NE(manip, nullptr);
  // The manipulator has to be in the scene the events are sent to, or the drag could not reach it.
  ASSERT_EQ(manager->getSelection()->getChild(0), manip);

  PlaneDrag drag(manager->getSelection());
  drag.move(0.6f);
  drag.press(SoButtonEvent::DOWN, 0.6f);
  drag.move(0.3f);
  EXPECT_NEAR(manip->getPlane().getDistanceFromOrigin(), 0.3f, 1e-3f);
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 1.0, 1e-5) << "no cut inside the drag event";
  // Runs the waiting delay-queue sensors by hand, as an event loop would. The pending cut at x =
  // 0.3 leaves the part from -0.5 to 0.3, a volume of 0.8.
  SoDB::getSensorManager()->processDelayQueue(TRUE);  // before the redraw
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 0.8, 1e-3);
  // The queue is not run after this move, so the volume stays at 0.8 until the button is released.
  drag.move(0.0f);
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 0.8, 1e-3);
  drag.press(SoButtonEvent::UP, 0.0f);
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 0.5, 1e-3) << "the release cuts at the last plane";
  EXPECT_TRUE(isClosedManifold(indexOf(kit)));

  ASSERT_STREQ(YqtUndo::getData(1, -1)->label, "Slice");
  // One undo passes over both cuts, from 0.5 straight back to 1, which shows that the drag left a
  // single step.
  YqtUndo::undo(1);
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 1.0, 1e-5);
  ASSERT_EQ(pointsOf(kit).getNum(), (int)points.size());
  for (size_t i = 0; i < points.size(); i++) EXPECT_EQ(pointsOf(kit)[i], points[i]) << i;
  slice.deactivate(0);
}

TEST_F(PlaneTools, ContinuousSlicesCutTheLastResult) {
  YqnTarvoKit* kit = cube("box");
  YqsSlice slice(manager->getSelection());
  slice.setEndCaps(1);
  ASSERT_EQ(slice.activate(), 1);
  slice.createPlaneManip(SbPlane(SbVec3f(1, 0, 0), 0));
  slice.update();
  // The second plane halves what the first one left: 1 x 0.5 x 0.5 = 0.25. A cut that started from
  // the whole cube would leave 0.5.
  slice.createPlaneManip(SbPlane(SbVec3f(0, 1, 0), 0));
  slice.update();
  EXPECT_NEAR(volume(pointsOf(kit), indexOf(kit)), 0.25, 1e-5);
  EXPECT_TRUE(isClosedManifold(indexOf(kit)));
  slice.deactivate(0);
}

TEST_F(PlaneTools, OtherObjectsAreTurnedIntoFacesWhenTheUserAgrees) {
  // Gives the answer to the question in advance, so that the conversion below can go on with
  // nobody there to press a button.
  YqmError::addToDontRepeatList(
      "Selected object is not of type \"Faces\".\nIf you slice, you may lose Potter, Spline, 3D text\nand other "
      "information. Ok?",
      0);  // Ok
  YqsSlice slice(manager->getSelection());
  EXPECT_EQ(slice.canEditObject(nullptr, 1), nullptr);
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  kit->setPart("shape", new SoCube);
  manager->addObj(kit, "prim", nullptr);
  EXPECT_EQ(slice.canEditObject(kit, 0), kit) << "without asking nothing changes";
  // The conversion puts a new kit in the scene in place of the old one, so the checks from here on
  // use the returned kit.
  SoSeparatorKit* sliced = slice.canEditObject(kit, 1);
  ASSERT_NE(sliced, nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(sliced), YqnTarvoKit::FACES);
  EXPECT_EQ(manager->getObj("prim"), sliced) << "the Faces object took its place";
  EXPECT_TRUE(isClosedManifold(indexOf(sliced)));

  // A quad mesh is refused even when asking is allowed, and it must stay in the scene under its
  // name.
  YqnTarvoKit* mesh = YqmProjectMgr::newTarvoKit(YqnTarvoKit::QMESH);
  manager->addObj(mesh, "mesh", nullptr);
  EXPECT_EQ(slice.canEditObject(mesh, 1), nullptr);
  EXPECT_EQ(manager->getObj("mesh"), mesh);
}

TEST_F(PlaneTools, MirrorAddsANamedCopyAtTheMirrorImage) {
  YqnTarvoKit* kit = cube("box");
  // Move one corner so the mirror image differs from the cube.
  pointsOf(kit).set1Value(7, SbVec3f(1, 0.5f, 0.5f));
  YqnSplineSetKit* axis = kit->getAxis();  // a bend axis, mirrored with the points
  ASSERT_NE(axis, nullptr);
  YqsMirror mirror(manager->getSelection());
  // Without automatic update the copy is made by the explicit update() below, which lets the test
  // look at the scene before it.
  mirror.setAutoUpdate(0);
  ASSERT_EQ(mirror.activate(), 1);
  EXPECT_EQ(manager->getObj("box_M"), nullptr) << "no copy before it is asked for";
  mirror.createPlaneManip(SbPlane(SbVec3f(1, 0, 0), 0));
  mirror.update();
  SoSeparatorKit* copy = manager->getObj("box_M");
  ASSERT_NE(copy, nullptr);
  SoTransform* xform = (SoTransform*)copy->getPart("transform", TRUE);
  SbMatrix world;
  // The copy's points are in its own coordinates and reach their mirrored place through its
  // transform, so both are combined before comparing.
  world.setTransform(xform->translation.getValue(), xform->rotation.getValue(), xform->scaleFactor.getValue(),
                     xform->scaleOrientation.getValue(), xform->center.getValue());
  // The copy keeps the point order, so corner i is compared with corner i. The moved corner 7 at
  // (1, 0.5, 0.5) must land at (-1, 0.5, 0.5).
  for (int i = 0; i < 8; i++) {
    SbVec3f placed, p = pointsOf(kit)[i];
    world.multVecMatrix(pointsOf(copy)[i], placed);
    EXPECT_TRUE(placed.equals(SbVec3f(-p[0], p[1], p[2]), 1e-5f)) << i;
  }
  EXPECT_GT(volume(pointsOf(copy), indexOf(copy), world), 0) << "faces outward";
  EXPECT_EQ(((YqnNormTexKit*)copy->getPart("normTex", TRUE))->isMirrorU.getValue(), 1) << "textures mirror in u";
  const SoMFVec3f& from = ((SoCoordinate3*)axis->getPart("ctrlCoordinate3", TRUE))->point;
  // The FALSE asks for the axis without creating one, so what is found here came with the copy.
  // Its control points are compared directly, without the transform.
  const SoMFVec3f& to =
      ((SoCoordinate3*)((YqnSplineSetKit*)copy->getPart("axis", FALSE))->getPart("ctrlCoordinate3", TRUE))->point;
  ASSERT_EQ(to.getNum(), from.getNum());
  for (int i = 0; i < from.getNum(); i++)
    EXPECT_TRUE(to[i].equals(SbVec3f(-from[i][0], from[i][1], from[i][2]), 1e-5f)) << i;
  mirror.deactivate(0);
  EXPECT_EQ(manager->getObj("box"), kit) << "the source stays";
  EXPECT_EQ(manager->getObj("box_M"), copy);
  // The session is one step: undoing it takes the copy away.
  ASSERT_NE(YqtUndo::getData(1, -1), nullptr);
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Mirror");
  YqtUndo::undo(1);
  EXPECT_EQ(manager->getObj("box_M"), nullptr);
  EXPECT_EQ(manager->getObj("box"), kit);
}

// With Interactive on, the first drag of the plane makes the copy.
TEST_F(PlaneTools, TheFirstDragOfTheMirrorPlaneMakesTheCopy) {
  cube("dragged");
  YqsMirror mirror(manager->getSelection());
  mirror.setAutoUpdate(1);
  ASSERT_EQ(mirror.activate(), 1);
  mirror.createPlaneManip(SbPlane(SbVec3f(1, 0, 0), 0.6f));
  EXPECT_EQ(manager->getObj("dragged_M"), nullptr);
  PlaneDrag drag(manager->getSelection());
  drag.move(0.6f);
  drag.press(SoButtonEvent::DOWN, 0.6f);
  drag.move(0.3f);
  drag.press(SoButtonEvent::UP, 0.3f);
  SoSeparatorKit* copy = manager->getObj("dragged_M");
  ASSERT_NE(copy, nullptr);
  // A mirror at x = 0.3 maps x to 0.6 - x, so a cube about the origin moves by 0.6. The plane's
  // starting place at 0.6 would have given 1.2.
  EXPECT_NEAR(((SoTransform*)copy->getPart("transform", TRUE))->translation.getValue()[0], 0.6f, 1e-3f);
  mirror.deactivate(0);
  ASSERT_NE(YqtUndo::getData(1, -1), nullptr);
  EXPECT_STREQ(YqtUndo::getData(1, -1)->label, "Mirror");
}

// Opening and closing the mirror without asking for the image leaves the
// scene and the undo history as they were.
TEST_F(PlaneTools, AMirrorSessionWithoutAnImageChangesNothing) {
  YqnTarvoKit* kit = cube("plain");
  int objects = manager->getObjectsSwitch()->getNumChildren();
  // Empties the undo list, so that finding no entry at the end can be put down to the mirror
  // session alone.
  YqtUndo::reset(1);
  YqsMirror mirror(manager->getSelection());
  ASSERT_EQ(mirror.activate(), 1);
  mirror.setDefaultPosition(YqmPlaneOperation::TOP);  // placing the plane is no request
  mirror.deactivate(0);
  EXPECT_EQ(manager->getObjectsSwitch()->getNumChildren(), objects);
  EXPECT_EQ(manager->getObj("plain_M"), nullptr);
  EXPECT_EQ(manager->getObj("plain"), kit);
  EXPECT_EQ(YqtUndo::getData(1, -1), nullptr);
}

TEST_F(PlaneTools, MirroringAPrimitiveLeavesItAndAddsAFacesCopy) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  kit->setPart("shape", new SoCube);
  manager->addObj(kit, "prim", nullptr);
  manager->selectObj(kit);
  YqsMirror mirror(manager->getSelection());
  ASSERT_EQ(mirror.activate(), 1);
  // No plane is placed first, so the copy is made at the operation's default plane.
  mirror.update();
  SoSeparatorKit* copy = manager->getObj("prim_M");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(copy), YqnTarvoKit::FACES);
  EXPECT_EQ(YqnTarvoKit::getType(kit), YqnTarvoKit::PRIMITIVE);
  // Six sides of two triangles each. The count and the closed surface together show that the
  // primitive was turned into a complete mesh for the copy, while the source keeps its type.
  EXPECT_EQ(triangles(indexOf(copy)).size(), 12u);
  EXPECT_TRUE(isClosedManifold(indexOf(copy)));
  mirror.deactivate(0);
  EXPECT_EQ(manager->getObj("prim"), kit);
}

}  // namespace
