// The construction grid: snapping of points and vertex groups, the shared
// geometry and its deferred rebuild, the parts each view kind shows, and
// fitting a scene to the grid.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include "YqtUtil.h"
#include "YqxGrid.h"

namespace {

class Grid : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    YqtUtil::init();
  }
  // The snap settings and counts are static, so one test's changes would leak into the next. New
  // counts take effect at a rebuild, hence rebuildNow() comes last.
  void TearDown() override {
    YqxGrid::_sSnapToGrid = 0;
    YqxGrid::_sSnapNum = 1;
    YqxGrid::setNumDivs(100);
    YqxGrid::setNumSubDivs(10);
    YqxGrid::rebuildNow();
  }
  // Relies on the layout of the shared geometry: child 1 is a separator whose own child 1 is the
  // line set. numVertices has one entry per line, so its length is the number of lines. The casts
  // are unchecked and must follow a change of that layout.
  static int lineCount(int which) {
    SoSeparator* geometry = (SoSeparator*)YqxGrid::geometry(which)->getChild(1);
    return ((SoLineSet*)geometry->getChild(1))->numVertices.getNum();
  }
};

TEST_F(Grid, PointsSnapToTheSubdivisionStep) {
  SbVec3f out;
  const SbVec3f in(0.26f, 0.74f, 1.02f);
  YqxGrid::snap(in, out, 0);
  EXPECT_EQ(out, in) << "snapping off and not forced";
  YqxGrid::snap(in, out, 1);
  // The step is 0.1 here: 0.26 goes up to 0.3, 0.74 down to 0.7 and 1.02 down to 1.0.
  EXPECT_TRUE(out.equals(SbVec3f(0.3f, 0.7f, 1.0f), 1e-6f));
  YqxGrid::_sSnapToGrid = 1;
  YqxGrid::snap(in, out, 0);
  EXPECT_TRUE(out.equals(SbVec3f(0.3f, 0.7f, 1.0f), 1e-6f));
  YqxGrid::_sSnapNum = 2;
  // A snap number of 2 halves the step, so 0.26 now goes to 0.25 and 0.74 to 0.75.
  EXPECT_FLOAT_EQ(YqxGrid::snapStep(), 0.05f);
  YqxGrid::snap(SbVec3f(0.26f, 0.74f, 1.02f), out, 1);
  EXPECT_TRUE(out.equals(SbVec3f(0.25f, 0.75f, 1.0f), 1e-6f));
  YqxGrid::_sSnapNum = 1;

  // A group moves as a whole by its centroid's snap.
  SoMFVec3f coords;
  const SbVec3f points[3] = {SbVec3f(0.1f, 0, 0), SbVec3f(0.2f, 0.5f, 0), SbVec3f(0.06f, -0.5f, 0)};
  coords.setValues(0, 3, points);
  SoMFInt32 all;
  const int32_t indices[3] = {0, 1, 2};
  all.setValues(0, 3, indices);
  // The centroid's x is (0.1 + 0.2 + 0.06) / 3 = 0.12, which snaps to 0.1, so the points move by
  // -0.02 and 0.1 becomes 0.08. The centroid's y is 0, so the heights stay.
  YqxGrid::snap(coords, all, 1);
  EXPECT_NEAR(coords[0][0], 0.08f, 1e-6);
  EXPECT_NEAR(coords[1][0], 0.18f, 1e-6);
  EXPECT_NEAR(coords[1][1], 0.5f, 1e-6);
}

TEST_F(Grid, SharedGeometryIsBuiltOnceForManyCountChanges) {
  YqxGrid grid;  // the first grid builds the shared geometry
  EXPECT_EQ(lineCount(0), 200) << "100 divisions, both ways, less the zero lines";
  // Ten subdivisions put 9 lines inside a division, which makes 2 x 100 x 9 = 1800.
  EXPECT_EQ(lineCount(1), 2 * 100 * 9);
  EXPECT_EQ(lineCount(2), 2);
  EXPECT_EQ(YqxGrid::geometry(3)->getChild(1)->isOfType(SoSeparator::getClassTypeId()), TRUE);
  EXPECT_EQ(((SoSeparator*)YqxGrid::geometry(3)->getChild(1))->getNumChildren(), 200);

  int before = YqxGrid::rebuildCount();
  for (int n = 2; n <= 202; n += 2) YqxGrid::setNumDivs(n);  // a slider drag
  YqxGrid::setNumSubDivs(50);
  EXPECT_EQ(YqxGrid::rebuildCount(), before) << "nothing rebuilt while dragging";
  YqxGrid::rebuildNow();
  EXPECT_EQ(YqxGrid::rebuildCount(), before + 1);
  EXPECT_EQ(lineCount(0), 404);
  EXPECT_EQ(lineCount(1), 2 * 202 * 49);

  YqxGrid::setNumDivs(202);  // settings that repeat the counts
  YqxGrid::setNumSubDivs(50);
  YqxGrid::rebuildNow();
  EXPECT_EQ(YqxGrid::rebuildCount(), before + 1) << "the same counts rebuild nothing";
  // A differing count marks the geometry for a rebuild even if the built value is set again
  // afterwards, so this pair costs one more rebuild.
  YqxGrid::setNumDivs(100);
  YqxGrid::setNumDivs(202);  // changed and changed back before the redraw
  YqxGrid::rebuildNow();
  EXPECT_EQ(YqxGrid::rebuildCount(), before + 2);
  EXPECT_EQ(lineCount(0), 404);
}

TEST_F(Grid, EachViewKindShowsItsPlane) {
  YqxGrid grid;
  SoSwitch* root = (SoSwitch*)grid.getSceneGraph();
  ASSERT_NE(root, nullptr);
  grid.setPartsForViewer(2);  // Top
  EXPECT_EQ(grid.getPart(YqxGrid::GROUND), 1);
  EXPECT_EQ(grid.getPart(YqxGrid::FRONT), 0);
  EXPECT_EQ(grid.getPart(YqxGrid::AXES), 1);
  // The ground is the Top view's own plane, so switching it off has no effect, whereas the ruler
  // below can be switched. Changing the kind later turns the ruler off again.
  grid.setPart(YqxGrid::GROUND, 0);
  EXPECT_EQ(grid.getPart(YqxGrid::GROUND), 1) << "a fixed view keeps its plane";
  grid.setPart(YqxGrid::RULER, 1);
  EXPECT_EQ(grid.getPart(YqxGrid::RULER), 1);
  grid.setPartsForViewer(0);  // Front
  EXPECT_EQ(grid.getPart(YqxGrid::FRONT), 1);
  EXPECT_EQ(grid.getPart(YqxGrid::RULER), 0);
  grid.setPartsForViewer(6);  // Examiner
  EXPECT_EQ(grid.getPart(YqxGrid::GROUND), 1);
  grid.setPart(YqxGrid::GROUND, 0);
  EXPECT_EQ(grid.getPart(YqxGrid::GROUND), 0);
  grid.set(0);
  EXPECT_EQ(root->whichChild.getValue(), SO_SWITCH_NONE);
}

TEST_F(Grid, ScenesAreFittedToTheGrid) {
  // Returns the scene with one reference held for the caller, who drops it at the end of the test.
  auto scene = [](float size, SbVec3f at) {
    SoSeparator* s = new SoSeparator;
    SoTranslation* t = new SoTranslation;
    t->translation = at;
    SoCube* c = new SoCube;
    c->width = c->height = c->depth = size;
    s->addChild(t);
    s->addChild(c);
    s->ref();
    return s;
  };
  SoSeparator* big = scene(60, SbVec3f(0, 0, 0));
  SoTransform* t = YqxGrid::resizeScene(big);
  ASSERT_NE(t, nullptr);
  // The cube spans -30 to 30. Scaled by 2/60 it spans -1 to 1, and the move by 1 puts it at 0 to
  // 2.
  EXPECT_NEAR(t->scaleFactor.getValue()[0], 2.0f / 60, 1e-6);
  EXPECT_TRUE(t->translation.getValue().equals(SbVec3f(1, 1, 1), 1e-5f));
  t->ref();
  t->unref();
  // This cube spans 30 to 40 in x and 0 to 10 in y and z, so a shift of -30 in x is enough and the
  // size stays.
  SoSeparator* far = scene(10, SbVec3f(35, 5, 5));
  t = YqxGrid::resizeScene(far);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  EXPECT_TRUE(t->translation.getValue().equals(SbVec3f(-30, 0, 0), 1e-5f));
  t->ref();
  t->unref();
  SoSeparator* small = scene(2, SbVec3f(0, 0, 0));
  EXPECT_EQ(YqxGrid::resizeScene(small), nullptr);
  big->unref();
  far->unref();
  small->unref();
}

}  // namespace
