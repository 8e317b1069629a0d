// Surface patches and spline-surface objects: grids, closing, caps,
// regional tessellation, subdivision, packing and the plain-faces switch.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>

#include <cmath>
#include <set>

#include "CaughtMessages.h"
#include "KitInit.h"
#include "YqnNormTexKit.h"
#include "YqnRenderKit.h"
#include "YqnSplineCatRomKit.h"
#include "YqnSplineSurfCatRomKit.h"
#include "YqnSplineSurfSetKit.h"

namespace {

class Surface : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }

  // One piece of one Catmull-Rom patch over a wavy nu x nv grid.
  static YqnSplineSurfSetKit* surface(int nu, int nv, int stepsU, int stepsV) {
    YqnSplineSurfSetKit* set = new YqnSplineSurfSetKit;
    set->ref();
    set->type = YqnTarvoKit::SPLINE;
    SoMFVec3f& ctrl = set->getCtrl();
    ctrl.setNum(nu * nv);
    for (int v = 0; v < nv; v++)
      for (int u = 0; u < nu; u++) ctrl.set1Value(v * nu + u, SbVec3f(u, v, (u * v) % 3 * 0.5f));
    YqnSplineSurfCatRomKit* patch = new YqnSplineSurfCatRomKit;
    patch->numCtrlPtsRow = nu;
    patch->numCtrlPtsU = nu;
    patch->numCtrlPtsV = nv;
    patch->numTessStepsU = stepsU;
    patch->numTessStepsV = stepsV;
    set->addSplineSurf(patch);
    set->numSurfU = 1;
    set->numSurfV = 1;
    set->numCtrlPtsRow = nu;
    set->tessellate(nullptr);
    return set;
  }
  // A tube: rows are closed rings of nu - 1 distinct points.
  static YqnSplineSurfSetKit* tube(int nu, int nv, int steps) {
    YqnSplineSurfSetKit* set = surface(nu, nv, steps, steps);
    SoMFVec3f& ctrl = set->getCtrl();
    for (int v = 0; v < nv; v++)
      for (int u = 0; u < nu; u++) {
        float a = 2 * M_PI * (u % (nu - 1)) / (nu - 1);
        ctrl.set1Value(v * nu + u, SbVec3f(cosf(a), v, sinf(a)));
      }
    set->isJoinEndsU = 1;
    set->tessellate(nullptr);
    return set;
  }
  static SoMFVec3f& tess(YqnSplineSurfSetKit* set) {
    return ((SoCoordinate3*)set->getPart("coordinate3", TRUE))->point;
  }
  static SoMFInt32& faces(YqnSplineSurfSetKit* set) {
    return ((SoIndexedTriangleStripSet*)set->getPart("shape", TRUE))->coordIndex;
  }
};

TEST_F(Surface, GridSizesAndControlPointsOnTheGrid) {
  YqnSplineSurfSetKit* set = surface(3, 3, 4, 4);
  ASSERT_EQ(tess(set).getNum(), 81);
  for (int v = 0; v < 3; v++)
    for (int u = 0; u < 3; u++) EXPECT_EQ(tess(set)[v * 4 * 9 + u * 4], set->getCtrl()[v * 3 + u]);
  set->unref();
  // Curved along U, straight along V.
  set = surface(5, 2, 4, 4);
  int su, sv;
  set->getSplineSurf(0, 0, 0)->getNumTessSteps(su, sv);
  EXPECT_EQ(su, 16);
  EXPECT_EQ(sv, 1);
  EXPECT_EQ(tess(set).getNum(), 17 * 2);
  set->unref();
}

TEST_F(Surface, SideFacesTwoTrianglesPerCellAndCapsAfterThem) {
  YqnSplineSurfSetKit* set = tube(5, 3, 2);
  int cells = 8 * 4;
  ASSERT_EQ(set->pieceFacesIx.getNum(), 3);
  EXPECT_EQ(set->pieceFacesIx[0], 8 * cells);
  EXPECT_GT(set->pieceFacesIx[2], set->pieceFacesIx[1]);
  EXPECT_EQ(faces(set).getNum(), set->pieceFacesIx[2]);
  // Dragging a point again and again keeps one set of caps.
  int length = faces(set).getNum();
  SoMFInt32 region;
  region.setValue(6);
  for (int i = 0; i < 3; i++) {
    set->getCtrl().set1Value(6, SbVec3f(0, 1, 1 + 0.1f * i));
    set->tessellate(&region);
  }
  EXPECT_EQ(faces(set).getNum(), length);
  EXPECT_EQ(set->pieceFacesIx.getNum(), 3);
  set->unref();
}

// A drag re-tessellates only the cells the moved point shapes; the grid
// must come out as a whole tessellation of the moved net does, for points
// inside the net, near its edges and on a closed tube.
TEST_F(Surface, RegionalDragsMatchAWholeTessellation) {
  struct Case {
    bool closed;
    int point;
  };
  for (Case c : {Case{false, 4 * 9 + 4}, Case{false, 4 * 9 + 1}, Case{false, 7 * 9 + 5},
                 Case{true, 4 * 9 + 4}, Case{true, 4 * 9 + 1}}) {
    YqnSplineSurfSetKit* dragged = c.closed ? tube(9, 9, 3) : surface(9, 9, 3, 3);
    YqnSplineSurfSetKit* whole = c.closed ? tube(9, 9, 3) : surface(9, 9, 3, 3);
    SoMFInt32 region;
    region.setValue(c.point);
    for (int i = 1; i <= 2; i++) {
      SbVec3f moved = dragged->getCtrl()[c.point] + SbVec3f(0.1f, -0.2f, 0.3f * i);
      dragged->getCtrl().set1Value(c.point, moved);
      dragged->tessellate(&region);
      whole->getCtrl().set1Value(c.point, moved);
      whole->tessellate(nullptr);
    }
    ASSERT_EQ(tess(dragged).getNum(), tess(whole).getNum());
    for (int i = 0; i < tess(whole).getNum(); i++)
      ASSERT_EQ(tess(dragged)[i], tess(whole)[i]) << "closed " << c.closed << " point " << c.point << " at " << i;
    dragged->unref();
    whole->unref();
  }
}

// Tessellated and control point counts live in 16-bit fields: a grid that
// would pass 32,767 points is refused with a message and nothing is drawn,
// until fewer steps make it fit; a refinement that would pass the limit
// leaves the control points alone.
TEST_F(Surface, GridsPastTheFieldLimitAreRefusedAndSaySo) {
  CaughtMessages caught;
  auto refusedOnce = [&caught](const char* words) {
    std::vector<CaughtMessages::Message> said = caught.take();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].kind, YqnMessage::REFUSED);
    EXPECT_NE(said[0].text.find(words), std::string::npos) << said[0].text;
  };
  YqnSplineSurfSetKit* set = tube(5, 3, 2);
  int drawn = faces(set).getNum();
  ASSERT_GT(drawn, 0);
  YqnSplineSurfKit* patch = set->getSplineSurf(0, 0, 0);
  patch->numTessStepsU = 100;
  patch->numTessStepsV = 100;
  set->tessellate(nullptr);
  refusedOnce("not drawn");
  EXPECT_EQ(tess(set).getNum(), 0);
  EXPECT_EQ(faces(set).getNum(), 0) << "no sides or caps over points that are gone";
  // A drag meanwhile lays the surface out whole, and is refused again.
  SoMFInt32 region;
  region.setValue(6);
  set->tessellate(&region);
  refusedOnce("not drawn");
  EXPECT_EQ(tess(set).getNum(), 0);
  EXPECT_EQ(faces(set).getNum(), 0);
  patch->numTessStepsU = 2;
  patch->numTessStepsV = 2;
  set->tessellate(nullptr);
  EXPECT_EQ(faces(set).getNum(), drawn);
  EXPECT_TRUE(caught.take().empty());
  set->unref();

  // 182 x 180 control points fit; one more row of 182 does not.
  set = surface(182, 180, 1, 1);
  ASSERT_EQ(tess(set).getNum(), 182 * 180);
  region.setValues(0, 2, std::vector<int32_t>{0, 182}.data());
  set->subdivide(&region, 1, 1);
  refusedOnce("32942");
  EXPECT_EQ(set->getCtrl().getNum(), 182 * 180);
  EXPECT_EQ(set->getSplineSurf(0, 0, 0)->numCtrlPtsV.getValue(), 180);
  set->unref();
}

TEST_F(Surface, ClosedInUSharesTheSeamAndSnapsDraggedPoints) {
  YqnSplineSurfSetKit* set = surface(4, 3, 2, 2);
  SoMFVec3f& ctrl = set->getCtrl();
  for (int v = 0; v < 3; v++) ctrl.set1Value(v * 4 + 3, ctrl[v * 4]);
  set->isJoinEndsU = 1;
  set->partTopCap = 0;
  set->partBotCap = 0;
  set->tessellate(nullptr);
  int cols = 7;
  std::set<int> used;
  for (int i = 0; i < faces(set).getNum(); i++) used.insert(faces(set)[i]);
  for (int r = 0; r < 5; r++) {
    EXPECT_EQ(used.count(r * cols + cols - 1), 0u) << r;
    EXPECT_EQ(used.count(r * cols), 1u) << r;
  }
  ctrl.set1Value(7, SbVec3f(9, 9, 9));
  SoMFInt32 region;
  region.setValue(7);
  set->tessellate(&region);
  EXPECT_EQ(ctrl[7], ctrl[4]);
  set->unref();
}

TEST_F(Surface, SidesOffLeaveOnlyCaps) {
  YqnSplineSurfSetKit* set = tube(5, 3, 2);
  set->partSides = 0;
  set->tessellate(nullptr);
  EXPECT_EQ(set->pieceTessRow.getNum(), 0);
  EXPECT_EQ(set->pieceFacesIx.getNum(), 2);
  EXPECT_EQ(faces(set).getNum(), set->pieceFacesIx[1]);
  set->unref();
}

TEST_F(Surface, StepsSubdivisionAndPlainFaces) {
  YqnSplineSurfSetKit* set = surface(3, 3, 2, 2);
  set->setTessSteps(8, 1);
  EXPECT_EQ(set->getTessSteps(1), 8);
  EXPECT_EQ(tess(set).getNum(), 17 * 5);
  // Rows 1 and 2 (from 0) selected: one new row between them.
  SoMFInt32 region;
  region.setValues(0, 2, std::vector<int32_t>{4, 7}.data());
  set->subdivide(&region, 1, 1);
  EXPECT_EQ(set->getCtrl().getNum(), 12);
  EXPECT_EQ(set->getSplineSurf(0, 0, 0)->numCtrlPtsV.getValue(), 4);
  SbVec3f between = set->getCtrl()[7];
  EXPECT_GT(between[1], 1.0f);
  EXPECT_LT(between[1], 2.0f);
  int triangles = faces(set).getNum();
  set->setIsSplineSurfSet(0);
  EXPECT_EQ(set->type.getValue(), YqnTarvoKit::FACES);
  EXPECT_EQ(set->getNumSplineSurf(), 0);
  EXPECT_GT(faces(set).getNum(), 0);
  EXPECT_LE(faces(set).getNum(), triangles);
  set->unref();
}

TEST_F(Surface, CollapsedFirstRowPacksToOneTrianglePerCell) {
  YqnSplineSurfSetKit* set = surface(3, 3, 1, 1);
  set->partTopCap = 0;
  set->partBotCap = 0;
  for (int u = 0; u < 3; u++) set->getCtrl().set1Value(u, SbVec3f(0, 0, 0));
  set->tessellate(nullptr);
  EXPECT_EQ(faces(set).getNum(), 4 * 8);
  set->pack(1);
  // Strips of n corners hold n - 2 triangles: one per cell of the pole row.
  int triangles = 0, run = 0;
  for (int i = 0; i < faces(set).getNum(); i++) {
    if (faces(set)[i] >= 0) run++;
    else triangles += std::max(run - 2, 0), run = 0;
  }
  triangles += std::max(run - 2, 0);
  EXPECT_EQ(triangles, 6);
  set->unref();
}

TEST_F(Surface, PatchesMakeTheirSplinesAndSurviveFiles) {
  YqnSplineSurfCatRomKit* patch = new YqnSplineSurfCatRomKit;
  patch->ref();
  YqnSplineKit* spline = patch->newSplineKit(1);
  spline->ref();
  EXPECT_TRUE(spline->isOfType(YqnSplineCatRomKit::getClassTypeId()));
  EXPECT_EQ(((YqnSplineCatRomKit*)spline)->order.getValue(), 4);
  spline->unref();
  patch->unref();
  YqnSplineSurfKit* plain = new YqnSplineSurfKit;
  plain->ref();
  spline = plain->newSplineKit(1);
  spline->ref();
  EXPECT_EQ(spline->getTypeId(), YqnSplineKit::getClassTypeId());
  spline->unref();
  plain->unref();
}

// Each grid vertex gets its own texture coordinate: u from 0 to 1 along a
// row, v from 1 down to 0 along a column, by accumulated edge length; the
// seam of a closed tube gets u = 1 although it shares the coordinates.
TEST_F(Surface, ParametricTexturesSpreadEachPieceOverTheImage) {
  YqnSplineSurfSetKit* set = tube(5, 3, 2);
  ((YqnRenderKit*)set->getPart("render", TRUE))->getTexture(0)->filename = "wood.rgb";
  set->tessellate(nullptr);
  EXPECT_EQ(((YqnNormTexKit*)set->getPart("normTex", TRUE))->texCoordType.getValue(),
            YqnNormTexKit::PARAMETRIC);
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)set->getPart("shape", TRUE);
  SoMFVec2f& t = ((SoTextureCoordinate2*)set->getPart("textureCoordinate2", FALSE))->point;
  SoMFInt32& ti = shape->textureCoordIndex;
  const int cols = set->pieceTessRow[0], sides = set->pieceFacesIx[0];
  const int rows = sides / (8 * (cols - 1)) + 1;
  ASSERT_EQ(t.getNum(), cols * rows);
  ASSERT_EQ(ti.getNum(), faces(set).getNum());
  for (int r = 0; r < rows; r++) {
    EXPECT_EQ(t[r * cols][0], 0.0f);
    EXPECT_EQ(t[r * cols + cols - 1][0], 1.0f);
    // Equal arcs of the circle: equal steps of u.
    for (int c = 1; c < cols; c++)
      EXPECT_NEAR(t[r * cols + c][0] - t[r * cols + c - 1][0], 1.0f / (cols - 1), 1e-3) << r;
    // The tube's columns run straight up from y = 0 to y = 2.
    for (int c = 0; c < cols; c++)
      EXPECT_NEAR(t[r * cols + c][1], 1.0f - tess(set)[r * cols + c][1] / 2, 1e-3) << r << " " << c;
  }
  // The texture index runs like the coordinate index, one vertex per grid
  // place; the seam differs: the last column is its own texture vertex.
  for (int i = 0; i < sides; i++) EXPECT_EQ(ti[i] < 0, faces(set)[i] < 0) << i;
  EXPECT_EQ(ti[2], 1);
  EXPECT_EQ(ti[8 * (cols - 2) + 2], cols - 1);
  EXPECT_EQ(faces(set)[8 * (cols - 2) + 2], faces(set)[0]);
  // The caps after the sides take texture coordinate 0.
  ASSERT_GT(ti.getNum(), sides);
  for (int i = sides; i < ti.getNum(); i++) EXPECT_EQ(ti[i], faces(set)[i] < 0 ? -1 : 0) << i;
  // A pole (a first row collapsed to a point) is spread like its neighbour.
  for (int u = 0; u < 5; u++) set->getCtrl().set1Value(u, SbVec3f(0, 0, 0));
  set->tessellate(nullptr);
  EXPECT_NEAR(t[1][0], t[cols + 1][0], 1e-3);
  EXPECT_GT(t[1][0], 0.0f);
  set->unref();
}

}  // namespace
