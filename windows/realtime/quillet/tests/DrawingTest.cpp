// Draw modes, drawers and the geometry's draw walk, seen as recorded calls.
#include <gmock/gmock.h>

#include <string>

#include "KernelFixture.h"

using testing::ElementsAre;
using testing::Each;
using testing::StartsWith;

namespace {

// Fixture that gives each test a channel and an empty call recording, plus helpers that draw
// polygons straight through a draw mode without a frame step.
class QuilletDrawing : public QuilletKernel {
 protected:
  void SetUp() override {
    QuilletKernel::SetUp();
    makeChannel();
    // Cleared last, so that calls made while setting up the channel do not show up in a test's
    // counts.
    r3d::clearRecording();
  }
  // The polygon with n corners, in a set of its own.
  polygonClass* polygon(int corners) {
    auto* g = new geometryClass;
    auto* p = new polygonClass;
    // Corner i lies at (i, i*i, 0), on a parabola, so no three corners are in line and the polygon
    // has a proper plane.
    for (int i = 0; i < corners; ++i) p->addVertex(new vertexClass(float(i), float(i * i), 0));
    g->addPolygon(p, 1);
    set.append(p, 0);
    return p;
  }
  std::vector<std::string> drawn(drawModeClass& mode) {
    r3d::clearRecording();
    // A changed style or shading reaches polygonDrawer only through selectDrawers, so this must
    // precede the draw.
    mode.selectDrawers();
    mode.polygonDrawer(quilletInstance->currentGC, &set);
    return r3d::recordedCalls();
  }
  sLinkClass set;
};

TEST_F(QuilletDrawing, StylesChooseHowPolygonsAreSent) {
  polygonClass* p = polygon(4);
  drawModeClass mode;
  EXPECT_EQ(mode.polygonDrawer, drawSmoothPolygons);
  auto filled = drawn(mode);
  EXPECT_EQ(filled.front(), "G3dBeginPrim(gc4, 9, 4)");

  mode.style = 1;
  auto outline = drawn(mode);
  // One begin, five vertices and one call after them: the four corners plus the first again.
  ASSERT_EQ(outline.size(), 7u);
  EXPECT_EQ(outline[0], "G3dBeginPrim(gc4, 6, 5)");
  EXPECT_EQ(outline[5], outline[1]);  // the first corner closes the outline
  // Style 3 with the outline flag has to give the very calls of style 1.
  mode.style = 3;
  mode.outline = 1;
  EXPECT_EQ(drawn(mode), outline);

  // A style other than those tried above; with outline still 1 from before, it ends up at the
  // outline drawer.
  mode.style = 7;
  mode.selectDrawers();
  EXPECT_EQ(mode.polygonDrawer, drawPolygonOutlines);
  (void)p;
}

TEST_F(QuilletDrawing, TrianglesFanOutFromTheFirstCorner) {
  polygonClass* p = polygon(5);
  drawModeClass mode;
  mode.style = 2;
  std::vector<std::string> begins, firsts;
  auto calls = drawn(mode);
  // Collects each begin together with the call after it, which is the first vertex of that
  // triangle.
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].rfind("G3dBeginPrim", 0) == 0) {
      begins.push_back(calls[i]);
      firsts.push_back(calls[i + 1]);
    }
  EXPECT_THAT(begins, Each(std::string("G3dBeginPrim(gc4, 9, 3)")));
  // Five corners fan out into 5 - 2 = 3 triangles. The count is needed because Each also accepts
  // an empty list.
  EXPECT_EQ(begins.size(), 3u);
  EXPECT_THAT(firsts, Each(StartsWith("G3dAddPrimVtxF(gc4, 0 0 0, ")));
  (void)p;
}

TEST_F(QuilletDrawing, TexturedFlatPolygonsSendFaceNormalsAndCoordinates) {
  polygonClass* p = polygon(3);
  textureClass texture(3);
  p->texture = &texture;
  // Set by hand to a known value, so the expected strings can show that flat shading sends this
  // normal with each corner.
  p->normal.set(0, 0, 1);
  for (int i = 0; i < 3; ++i) p->texCoords[i].u = float(i);
  drawModeClass mode;
  mode.shading = 0;
  auto flat = drawn(mode);
  // The fields are position, normal, texture coordinates and colour. Entry 3 is the third corner,
  // at (2,4,0) with u = 2.
  EXPECT_EQ(flat[1], "G3dAddPrimVtxF(gc4, 0 0 0, 0 0 1, 0 0 0, 1 1 1 1)");
  EXPECT_EQ(flat[3], "G3dAddPrimVtxF(gc4, 2 4 0, 0 0 1, 2 0 0, 1 1 1 1)");
  mode.style = 1;
  auto outline = drawn(mode);
  // With three corners at entries 1 to 3, entry 4 is the first corner sent again to close the
  // outline.
  EXPECT_THAT(outline[4], testing::HasSubstr(", -, "));  // the repeated corner has none
  EXPECT_THAT(outline[1], testing::HasSubstr(", 0 0 0, 1 1 1 1)"));
}

TEST_F(QuilletDrawing, TheNewestDrawModeWins) {
  auto* box = new geometryClass(1, 1, 1, 1, 0);
  quilletInstance->frameStep();
  // A box has six faces, each sent as one primitive.
  EXPECT_EQ(r3d::recordedCalls("G3dBeginPrim").size(), 6u);  // filled faces, channel mode
  box->getDrawMode()->style = 1;  // changed without a stamp: the channel's mode holds
  r3d::clearRecording();
  quilletInstance->frameStep();
  EXPECT_EQ(r3d::recordedCalls("G3dBeginPrim").front(), "G3dBeginPrim(gc4, 9, 4)");
  // The stamp makes the box's mode newer than the channel's, so the style set earlier now takes
  // effect: 5 vertices per face instead of 4.
  box->setDrawModeFlags(DRAW_STAMP);
  r3d::clearRecording();
  quilletInstance->frameStep();
  EXPECT_EQ(r3d::recordedCalls("G3dBeginPrim").front(), "G3dBeginPrim(gc4, 6, 5)");

  float stamp = box->getDrawMode()->timeStamp;
  int flags = box->getDrawMode()->flags;
  // Clearing 64 must leave the flags as they were and must not renew the stamp, as a new stamp
  // would change which mode wins.
  box->clearDrawModeFlags(64);
  EXPECT_EQ(box->getDrawMode()->timeStamp, stamp);
  EXPECT_EQ(box->getDrawMode()->flags, flags);
}

TEST_F(QuilletDrawing, NormalsAreShownPerVertexOrPerCorner) {
  auto* box = new geometryClass(1, 1, 1, 1, 0);
  box->setDrawModeFlags(DRAW_NORMALS | DRAW_STAMP);
  // With the faces hidden, the begins that remain come from the normals alone.
  box->setPrimitivesDrawn(0);
  quilletInstance->frameStep();
  // One line for each of the box's 8 vertices. With shading 0 below, it is one for each corner of
  // each face, 6 * 4 = 24.
  EXPECT_EQ(r3d::recordedCalls("G3dBeginPrim").size(), 8u);
  box->getDrawMode()->shading = 0;
  r3d::clearRecording();
  quilletInstance->frameStep();
  EXPECT_EQ(r3d::recordedCalls("G3dBeginPrim").size(), 24u);
  EXPECT_THAT(r3d::recordedCalls("G3dBeginPrim"), Each(std::string("G3dBeginPrim(gc4, 5, 2)")));
}

TEST_F(QuilletDrawing, BoundingBoxesAreTwelveLinesAroundTheGeometry) {
  auto* box = new geometryClass(1, 1, 1, 1, 1);
  geometryClass* bounds = box->getBoundingBox();
  ASSERT_NE(bounds, nullptr);
  EXPECT_EQ(bounds->getParent(), box);
  EXPECT_EQ(bounds->getVertexCount(), 8);
  EXPECT_EQ(bounds->lines.getCount(), 12);
  // The box of lines exists from the start but is hidden until the flag below asks for it.
  EXPECT_EQ(bounds->getPrimitivesDrawn(), 0);
  float lo[3], hi[3];
  bounds->getBounds(lo, hi);
  EXPECT_EQ(floats3(lo), (std::vector<float>{-0.5f, -0.5f, -0.5f}));
  EXPECT_EQ(floats3(hi), (std::vector<float>{0.5f, 0.5f, 0.5f}));
  quilletInstance->frameStep();
  EXPECT_EQ(r3d::recordedCalls("G3dBeginPrim").size(), 6u);  // hidden
  box->setDrawModeFlags(DRAW_BOUNDING_BOXES);
  r3d::clearRecording();
  quilletInstance->frameStep();
  // The 6 faces plus the 12 edges of the bounding box, each sent as its own primitive.
  EXPECT_EQ(r3d::recordedCalls("G3dBeginPrim").size(), 18u);
}

TEST_F(QuilletDrawing, UnfinishedGeometriesAreNotDrawn) {
  auto* box = new geometryClass(1, 1, 1, 1, 0);
  // Adding a vertex puts the box back into the unfinished state until finish is called.
  box->addVertex(new vertexClass(3, 3, 3));
  quilletInstance->frameStep();
  EXPECT_TRUE(r3d::recordedCalls("G3dBeginPrim").empty());
  box->finish();
  quilletInstance->frameStep();
  // The recording was not cleared in between, so 6 also confirms that the first frame sent
  // nothing.
  EXPECT_EQ(r3d::recordedCalls("G3dBeginPrim").size(), 6u);
}

}  // namespace
