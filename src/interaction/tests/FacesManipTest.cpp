// The faces manipulator driven by synthetic events through one event action,
// as a view sends them: picking and box-selecting faces, building a face
// from clicked points, deleting and flipping, each undone again.
#include <gtest/gtest.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <utility>
#include <vector>

#include "SceneTestSetup.h"
#include "YqnTarvoKit.h"
#include "YqtBoxManip.h"
#include "YqtFacesManip.h"
#include "YqtUndo.h"
#include "YqtUtil.h"

namespace {

const SbViewportRegion kViewport(200, 200);

// Pixel of a scene position: x and y from -2 to 2 across 200 pixels.
int px(float v) { return int((v + 2.0f) * 50.0f + 0.5f); }

// Gives each test a fresh grid, manipulator and undo history. The two callbacks log the change
// types in order and count the selection notices, so a test can check what the owner was told as
// well as the geometry.
class FacesManip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    initSceneClasses();
  }
  void SetUp() override {
    YqtUndo::init(nullptr);
    root = newOrthographicRoot();
    // A flat 3 x 3 grid of points from -1 to 1, two triangles per square:
    // square (c, r) has the faces 2 * (r * 2 + c) and the one after it.
    kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    SoMFVec3f& points = pointsOf();
    // Emptied first, so that the grid's points get the indices 0 to 8.
    points.setNum(0);
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++) points.set1Value(points.getNum(), SbVec3f(c - 1.0f, r - 1.0f, 0));
    SoIndexedTriangleStripSet* strips = new SoIndexedTriangleStripSet;
    std::vector<int32_t> index;
    for (int r = 0; r < 2; r++)
      for (int c = 0; c < 2; c++) {
        // Lower left, lower right, upper left and upper right corner. Square (1, 1) has a = 4, b =
        // 5, d = 7 and e = 8, which gives face 6 as 4, 5, 8 and face 7 as 4, 8, 7.
        int a = r * 3 + c, b = a + 1, d = a + 3, e = a + 4;
        // Every triangle ends in -1 and so takes four entries; faceCount() and selected() rely on
        // this when they divide by 4.
        for (int32_t v : {a, b, e, -1, a, e, d, -1}) index.push_back(v);
      }
    strips->coordIndex.setValues(0, (int)index.size(), index.data());
    kit->setPart("shape", strips);
    root->addChild(kit);
    // The fixture itself is the callback data, which changedCB and selectedCB cast back.
    manip = new YqtFacesManip(root, kit, -1, 1, 1, this, changedCB, selectedCB);
    root->addChild(manip);
  }
  void TearDown() override {
    root->unref();
    YqtUndo::close();
  }
  static void changedCB(void* d, YqtFacesManip* m) { ((FacesManip*)d)->changes.push_back(m->getChangeType()); }
  static void selectedCB(void* d, YqtFacesManip*) { ((FacesManip*)d)->selections++; }

  SoMFVec3f& pointsOf() { return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point; }
  SoMFInt32& indexOf() { return ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex; }
  int faceCount() { return indexOf().getNum() / 4; }
  // The manipulator gives positions in coordIndex, which become face numbers here: a start of 24
  // is face 6.
  std::vector<int> selected() {
    std::vector<int> out;
    const SoMFInt32& s = manip->getSelFaceStarts();
    for (int i = 0; i < s.getNum(); i++) out.push_back(s[i] / 4);
    return out;
  }

  // Shift and Ctrl are set for each event on its own, so a test lets go of Ctrl by sending an
  // event without it.
  void send(SoEvent* event, int x, int y, bool shift = false, bool ctrl = false) {
    sendEvent(action, root, event, SbVec2s(x, y), shift, ctrl);
  }
  // The pointer is moved to the spot before the press, as it would be in a view.
  void click(int x, int y, bool shift = false, bool ctrl = false) {
    send(new SoLocation2Event, x, y, shift, ctrl);
    SoMouseButtonEvent* down = new SoMouseButtonEvent;
    down->setButton(SoMouseButtonEvent::BUTTON1);
    down->setState(SoButtonEvent::DOWN);
    send(down, x, y, shift, ctrl);
    SoMouseButtonEvent* up = new SoMouseButtonEvent;
    up->setButton(SoMouseButtonEvent::BUTTON1);
    up->setState(SoButtonEvent::UP);
    send(up, x, y, shift, ctrl);
  }
  // One move to the opposite corner is enough to span the rectangle. Shift goes with all three
  // events, so it is held from press to release.
  void rectangle(int x0, int y0, int x1, int y1, bool shift = false) {
    SoMouseButtonEvent* down = new SoMouseButtonEvent;
    down->setButton(SoMouseButtonEvent::BUTTON2);
    down->setState(SoButtonEvent::DOWN);
    send(down, x0, y0, shift);
    send(new SoLocation2Event, x1, y1, shift);
    SoMouseButtonEvent* up = new SoMouseButtonEvent;
    up->setButton(SoMouseButtonEvent::BUTTON2);
    up->setState(SoButtonEvent::UP);
    send(up, x1, y1, shift);
  }
  // Sends the press alone, at a spot that is (-1.8, 1.8) in the scene and so clear of the grid.
  void key(SoKeyboardEvent::Key which, bool shift = false, bool ctrl = false) {
    SoKeyboardEvent* e = new SoKeyboardEvent;
    e->setKey(which);
    e->setState(SoButtonEvent::DOWN);
    send(e, 10, 190, shift, ctrl);
  }

  SoHandleEventAction action{kViewport};
  SoSeparator* root = nullptr;
  YqnTarvoKit* kit = nullptr;
  YqtFacesManip* manip = nullptr;
  std::vector<int> changes;
  int selections = 0;
};

TEST_F(FacesManip, RectanglesSelectTheFacesWhollyInsideAndShiftAddsWithoutDuplicates) {
  // The lower-left square's four points.
  rectangle(px(-1.2f), px(-1.2f), px(0.2f), px(0.2f));
  // The rectangle runs from pixel 40 to 110 on both axes and holds the grid lines at 50 and 100,
  // but not the one at 150.
  EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
  EXPECT_EQ(manip->getSelFaces()->coordIndex.getNum(), 8) << "the highlight holds the two faces";
  // The lower half with Shift: the lower-right square joins, nothing twice;
  // the upper squares have points outside.
  rectangle(px(-1.2f), px(-1.2f), px(1.2f), px(0.2f), true);
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3}));
  // Without Shift the selection is replaced.
  rectangle(px(-0.2f), px(-0.2f), px(1.2f), px(1.2f));
  // Square (1, 1) starts at face 2 * (1 * 2 + 1) = 6.
  EXPECT_EQ(selected(), (std::vector<int>{6, 7}));
  ASSERT_NE(manip->getSelCoordsIx(), nullptr);
  // The two triangles have six corners but share the diagonal, which leaves four different points.
  EXPECT_EQ(manip->getSelCoordsIx()->getNum(), 4);
}

TEST_F(FacesManip, ClicksPickFacesShiftTogglesAndEmptySpaceClears) {
  // Face 0 is (-1,-1) (0,-1) (0,0): its inside lies below the diagonal.
  click(px(-0.2f), px(-0.8f));
  EXPECT_EQ(selected(), (std::vector<int>{0}));
  click(px(0.8f), px(0.2f), true);  // face 6 is (0,0) (1,0) (1,1)
  EXPECT_EQ(selected(), (std::vector<int>{0, 6}));
  click(px(-0.2f), px(-0.8f), true);
  EXPECT_EQ(selected(), (std::vector<int>{6})) << "Shift+click on a selected face drops only it";
  // This spot is in the same square as face 0 but above the diagonal, so it belongs to face 1.
  click(px(-0.8f), px(-0.2f));
  EXPECT_EQ(selected(), (std::vector<int>{1})) << "a click without Shift replaces the selection";
  click(px(1.8f), px(1.8f));
  EXPECT_TRUE(selected().empty());
  // Each of the five clicks changed the selection; further notices for one click are allowed.
  EXPECT_GE(selections, 5);
}

TEST_F(FacesManip, CtrlClicksBuildAFaceThatOneUndoRemoves) {
  // A square off the grid, so each click makes a new point instead of picking one that is there.
  const float corners[4][2] = {{1.2f, -1.8f}, {1.8f, -1.8f}, {1.8f, -1.2f}, {1.2f, -1.2f}};
  for (const auto& c : corners) click(px(c[0]), px(c[1]), false, true);
  EXPECT_EQ(manip->getMode(), YqtFacesManip::BUILD);
  EXPECT_EQ(manip->getNewIndices().getNum(), 4);
  EXPECT_EQ(faceCount(), 8) << "nothing is added while Ctrl is held";
  // A plain mouse move without Ctrl is enough to finish the face and leave build mode.
  send(new SoLocation2Event, px(1.5f), px(1.9f));  // Ctrl released
  EXPECT_EQ(manip->getMode(), YqtFacesManip::SELECT);
  // Four corners make two triangles, so 8 faces become 10, and 9 points become 13 with the new
  // ones at 9 to 12.
  ASSERT_EQ(faceCount(), 10);
  ASSERT_EQ(pointsOf().getNum(), 13);
  for (int i = 0; i < 4; i++)
    EXPECT_TRUE(pointsOf()[9 + i].equals(SbVec3f(corners[i][0], corners[i][1], 0), 1e-4f)) << i;
  // Counter-clockwise clicks, triangles in the reverse order: facing away.
  for (int f = 8; f < 10; f++) {
    const int32_t* t = indexOf().getValues(f * 4);
    // The cross product of two edges tells which way a triangle faces. A grid face such as 0, 1, 4
    // gives a positive z, so a negative one is the opposite side.
    SbVec3f n = (pointsOf()[t[1]] - pointsOf()[t[0]]).cross(pointsOf()[t[2]] - pointsOf()[t[0]]);
    EXPECT_LT(n[2], 0) << f;
    for (int k = 0; k < 3; k++) EXPECT_GE(t[k], 9);
  }
  EXPECT_EQ(changes, (std::vector<int>{YqtFacesManip::FACES_ADDED}));
  // One undo has to take back the two triangles and the four points together.
  key(SoKeyboardEvent::Z, false, true);
  EXPECT_EQ(faceCount(), 8);
  EXPECT_EQ(pointsOf().getNum(), 9);
  key(SoKeyboardEvent::Z, true, true);
  EXPECT_EQ(faceCount(), 10) << "Ctrl+Shift+Z redoes";
}

// A moved object, by its own transform or also by a group around it: the
// rectangle selects where the object is drawn, and new points are kept in
// the object's own space.
struct MovedObject : FacesManip, ::testing::WithParamInterface<std::pair<SbVec3f, SbVec3f>> {};

TEST_P(MovedObject, IsEditedWhereItIsDrawn) {
  const SbVec3f groupMove = GetParam().first, ownMove = GetParam().second;
  // Removing the kit from root could delete it, so this reference carries it over until the group
  // holds it.
  kit->ref();
  // The manipulator from SetUp was made for the kit's old place; a new one is made below, once the
  // kit sits in the group and both moves are set.
  root->removeChild(manip);
  root->removeChild(kit);
  SoSeparator* group = new SoSeparator;
  SoTransform* moved = new SoTransform;
  moved->translation = groupMove;
  // A transform affects the children after it, so it must come before the kit.
  group->addChild(moved);
  group->addChild(kit);
  kit->unrefNoDelete();
  root->addChild(group);
  ((SoTransform*)kit->getPart("transform", TRUE))->translation = ownMove;
  manip = new YqtFacesManip(root, kit, -1, 1, 1, this, changedCB, selectedCB);
  root->addChild(manip);
  // The lower-left square, -1 .. 0 on both axes, moved by both.
  const SbVec3f move = groupMove + ownMove;
  // With a move of (0.5, 0) the rectangle spans x -0.7 to 0.7 and holds the columns drawn at -0.5
  // and 0.5. Taken at their unmoved places, only the column at 0 would be inside and no face would
  // be selected.
  rectangle(px(-1.2f + move[0]), px(-1.2f + move[1]), px(0.2f + move[0]), px(0.2f + move[1]));
  EXPECT_EQ(selected(), (std::vector<int>{0, 1}));
  click(px(1.6f), px(-1.8f), false, true);
  click(px(1.9f), px(-1.8f), false, true);
  click(px(1.9f), px(-1.2f), false, true);
  send(new SoLocation2Event, px(1.5f), px(1.9f));
  ASSERT_EQ(pointsOf().getNum(), 12);
  // With a total move of (0.5, 0.5) the click at (1.6, -1.8) must be stored as (1.1, -2.3), or the
  // point would be drawn away from the click.
  EXPECT_TRUE(pointsOf()[9].equals(SbVec3f(1.6f, -1.8f, 0) - move, 1e-4f)) << "the view position less the moves";
}

// The second case puts the two moves on different axes, so leaving out either one shows up in x or
// in y.
INSTANTIATE_TEST_SUITE_P(OwnOrGroupMove, MovedObject,
                         ::testing::Values(std::make_pair(SbVec3f(0, 0, 0), SbVec3f(0.5f, 0, 0)),
                                           std::make_pair(SbVec3f(0.5f, 0, 0), SbVec3f(0, 0.5f, 0))));

TEST_F(FacesManip, ClickingTheLastPointAgainFinishesAndShortFacesAreDropped) {
  click(px(1.2f), px(-1.8f), false, true);
  click(px(1.8f), px(-1.8f), false, true);
  // The repeated click makes no face and adds no point, and the two points stay: Backspace below
  // still leaves one.
  click(px(1.8f), px(-1.8f), false, true);  // two points only: nothing
  EXPECT_EQ(faceCount(), 8);
  key(SoKeyboardEvent::BACKSPACE, false, true);
  EXPECT_EQ(manip->getNewIndices().getNum(), 1) << "Backspace drops the last point";
  // With the point that Backspace left, these two clicks make three corners, enough for a
  // triangle.
  click(px(1.8f), px(-1.2f), false, true);
  click(px(1.5f), px(-1.0f), false, true);
  click(px(1.5f), px(-1.0f), false, true);
  EXPECT_EQ(faceCount(), 9) << "a second click on the last point finishes a triangle";
  // Letting go of Ctrl must not add the finished triangle a second time.
  send(new SoLocation2Event, px(1.5f), px(1.9f));
  EXPECT_EQ(faceCount(), 9);

  click(px(1.2f), px(1.2f), false, true);
  click(px(1.8f), px(1.2f), false, true);
  send(new SoLocation2Event, px(1.5f), px(1.9f));
  EXPECT_EQ(faceCount(), 9) << "a face of two points is dropped on Ctrl release";
  // Nine grid points and three of the finished triangle: the dropped face left no points behind.
  EXPECT_EQ(pointsOf().getNum(), 12);

  manip->setMaxVerts(3);
  // The third click is higher than the other two, so the corners do not lie on one line. Ctrl
  // stays held, so the limit alone must finish the face.
  for (float x : {-1.9f, -1.5f, -1.7f}) click(px(x), px(x == -1.7f ? 1.9f : 1.5f), false, true);
  EXPECT_EQ(faceCount(), 10) << "the third click finishes a face with three corners at most";
}

TEST_F(FacesManip, BackspaceDeletesAndFFlipsTheSelectionEachUndoable) {
  // A copy, since the keys below change the field itself.
  std::vector<int32_t> before(indexOf().getValues(0), indexOf().getValues(0) + indexOf().getNum());
  rectangle(px(-1.2f), px(-1.2f), px(0.2f), px(0.2f));
  key(SoKeyboardEvent::F);
  // A flip swaps the first and third corner, so face 0 goes from 0, 1, 4 to 4, 1, 0.
  EXPECT_EQ(indexOf()[0], before[2]);
  EXPECT_EQ(indexOf()[2], before[0]);
  EXPECT_EQ(selected(), (std::vector<int>{0, 1})) << "flipping keeps the selection";
  key(SoKeyboardEvent::BACKSPACE);
  EXPECT_EQ(faceCount(), 6);
  EXPECT_TRUE(selected().empty());
  // A flip is reported as POINTS_MOVED, although it changes the indices and not the coordinates.
  EXPECT_EQ(changes, (std::vector<int>{YqtFacesManip::POINTS_MOVED, YqtFacesManip::FACES_DELETED}));
  // Faces 0 and 1 use the points 0, 1, 3 and 4. The neighbouring squares still need 1, 3 and 4, so
  // point 0 alone goes.
  EXPECT_EQ(pointsOf().getNum(), 8) << "the corner used by no other face is purged";
  // The first undo brings back the deleted faces, the second turns them round again.
  key(SoKeyboardEvent::Z, false, true);
  key(SoKeyboardEvent::Z, false, true);
  std::vector<int32_t> after(indexOf().getValues(0), indexOf().getValues(0) + indexOf().getNum());
  EXPECT_EQ(after, before);
  EXPECT_EQ(pointsOf().getNum(), 9);
  EXPECT_EQ(changes.back(), YqtFacesManip::UNDONE);
}

TEST_F(FacesManip, SplitMakesThreeFacesOfEachAndIAsksForAModeChangeLater) {
  click(px(-0.2f), px(-0.8f));
  key(SoKeyboardEvent::S);
  // One face gives way to three, so 8 becomes 10, and they meet in one added point.
  EXPECT_EQ(faceCount(), 10);
  EXPECT_EQ(pointsOf().getNum(), 10);
  changes.clear();
  key(SoKeyboardEvent::I);
  EXPECT_TRUE(changes.empty()) << "the request is delivered outside the event";
  // No event loop runs in the test, so the delayed request is delivered by hand; TRUE lets idle
  // sensors run as well.
  SoDB::getSensorManager()->processDelayQueue(TRUE);
  EXPECT_EQ(changes, (std::vector<int>{YqtFacesManip::MODE_REQUESTED}));
  EXPECT_EQ(manip->getMode(), YqtFacesManip::OFF);
  key(SoKeyboardEvent::S);
  EXPECT_EQ(faceCount(), 10) << "switched off, the node ignores events";
}

TEST_F(FacesManip, UndoAfterTheManipulatorIsGoneStillRestoresTheObject) {
  rectangle(px(-1.2f), px(-1.2f), px(0.2f), px(0.2f));
  key(SoKeyboardEvent::DELETE);
  ASSERT_EQ(faceCount(), 6);
  // The test holds no reference to the manipulator, so manip must not be used from here on.
  root->removeChild(manip);
  // Called directly, as no manipulator is left to take Ctrl+Z.
  YqtUndo::undo(1);
  EXPECT_EQ(faceCount(), 8);
}

TEST_F(FacesManip, NewFacesExtendPerFaceMaterialsWithTheLastEntryOrEntryZero) {
  SoMaterialBinding* binding = (SoMaterialBinding*)kit->getPart("materialBinding", TRUE);
  binding->value = SoMaterialBinding::PER_FACE_INDEXED;
  SoMFInt32& materials = ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->materialIndex;
  // With no entries at all, the first new face has no last entry to repeat.
  materials.setNum(0);
  SoMFVec3f quad;
  const SbVec3f corners[4] = {SbVec3f(2, 0, 0), SbVec3f(3, 0, 0), SbVec3f(3, 1, 0), SbVec3f(2, 1, 0)};
  quad.setValues(0, 4, corners);
  SoMFInt32 ids;
  // The numbers go on from the grid's last point, 8.
  const int32_t numbers[4] = {9, 10, 11, 12};
  ids.setValues(0, 4, numbers);
  manip->addFace(&quad, &ids);
  // Eight old faces and two new triangles: the old faces get their missing entries too, all 0.
  ASSERT_EQ(materials.getNum(), 10);
  for (int i = 0; i < 10; i++) EXPECT_EQ(materials[i], 0);
  // Gives the last face a value other than 0, so the next check can tell repeating the last entry
  // from filling in 0.
  materials.set1Value(9, 4);
  const int32_t more[3] = {13, 14, 15};
  ids.setValues(0, 3, more);
  // setValues overwrites the first three numbers but does not shorten the field, so the fourth
  // would stay. The corners are cut to three as well, to match.
  ids.setNum(3);
  quad.setNum(3);
  manip->addFace(&quad, &ids);
  ASSERT_EQ(materials.getNum(), 11) << "one entry per new triangle";
  EXPECT_EQ(materials[10], 4);
}

}  // namespace
