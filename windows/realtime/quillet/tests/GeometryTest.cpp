// Geometry content, placement and hierarchy.
#include <gmock/gmock.h>
#include <math.h>

#include "KernelFixture.h"

using testing::ElementsAre;
using testing::FloatNear;

namespace {

// Exercises geometryClass inside the fixture's universe: vertices and polygons go in, finish() or
// the box constructor centres them, and placement is read back through positions, axes and
// matrices. The tests that turn or parent geometries and expect a result call makeChannel() first,
// because without a current graphics context those calls leave the geometry as it was, which the
// last test pins down. Messages for refused calls land in the fixture and are read with texts().
std::vector<float> positionOf(vertexClass* v) { return {v->position.x, v->position.y, v->position.z}; }
std::vector<float> of(const vectorClass& v) { return {v.x, v.y, v.z}; }
// Compares as many elements as expected holds, each within 1e-4, so arg must be at least that
// long. The tolerance absorbs the rounding of chained float rotations and matrix products.
MATCHER_P(Near, expected, "") {
  for (size_t i = 0; i < expected.size(); ++i)
    if (fabsf(arg[i] - expected[i]) > 1e-4f) return false;
  return true;
}

TEST_F(QuilletKernel, BoxesAreMadeFinishedAroundTheirCentre) {
  auto* box = new geometryClass(2, 4, 6, 1, 0);
  EXPECT_TRUE(box->isFinished());
  // Sizes 2, 4 and 6 give half extents 1, 2 and 3 around the origin; indices 2 and 4 are opposite
  // corners.
  EXPECT_EQ(positionOf(box->getVertex(2)), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(positionOf(box->getVertex(4)), (std::vector<float>{-1, -2, -3}));
  EXPECT_EQ(box->getVertex(8), nullptr);
  EXPECT_EQ(box->getVertex(-1), nullptr);
  EXPECT_EQ(box->polygons.getCount(), 6);
  EXPECT_EQ(universe->getGeometryCount(), 1);
}

TEST_F(QuilletKernel, FinishCentresTheVerticesAndMovesThePosition) {
  auto* g = new geometryClass;
  // The corners of a cube from (10, 0, 0) to (12, 2, 2). z varies fastest, so index 0 is the
  // lowest corner and index 7 the highest.
  for (float x : {10.0f, 12.0f})
    for (float y : {0.0f, 2.0f})
      for (float z : {0.0f, 2.0f}) g->addVertex(new vertexClass(x, y, z));
  g->finish();
  float p[3], lo[3], hi[3];
  g->getPosition(p);
  // The middle of the vertices becomes the position and is subtracted from each vertex: 10 - 11 =
  // -1 and 12 - 11 = 1 on x.
  EXPECT_EQ(floats3(p), (std::vector<float>{11, 1, 1}));
  EXPECT_EQ(positionOf(g->getVertex(0)), (std::vector<float>{-1, -1, -1}));
  EXPECT_EQ(positionOf(g->getVertex(7)), (std::vector<float>{1, 1, 1}));
  g->getBounds(lo, hi);  // bounds stay where the vertices were
  EXPECT_EQ(floats3(lo), (std::vector<float>{10, 0, 0}));

  // A new vertex undoes the finish until it runs again.
  g->addVertex(new vertexClass(13, 1, 1));
  EXPECT_FALSE(g->isFinished());
  // Vertex 0 is back at -1 + 11 = 10, so the old vertices share one coordinate frame with the one
  // just added.
  EXPECT_EQ(positionOf(g->getVertex(0)), (std::vector<float>{10, 0, 0}));
}

TEST_F(QuilletKernel, PolygonsBecomeFansAndEmptyPrimitivesAreRefused) {
  auto* g = new geometryClass;
  auto* pentagon = new polygonClass;
  // 1.2566 is about a fifth of a full turn, which spaces the five points evenly around the unit
  // circle.
  for (int i = 0; i < 5; ++i) pentagon->addVertex(new vertexClass(cosf(i * 1.2566f), sinf(i * 1.2566f), 0));
  g->addPolygon(pentagon, 1);
  // The vertices were given to the polygon only; addPolygon() brings them into the geometry and so
  // gives them the indices read below.
  EXPECT_EQ(g->getVertexCount(), 5);
  std::vector<std::vector<int>> fan;
  // Each triangle starts at vertex 0 and takes the next neighbouring pair, so n vertices make n -
  // 2 triangles: here 5 make 3.
  for (auto* n = pentagon->triangles.list.head(); n; n = n->next) {
    auto* t = static_cast<triangleClass*>(n->item);
    fan.push_back({t->vertices[0]->geometryIndex, t->vertices[1]->geometryIndex, t->vertices[2]->geometryIndex});
  }
  EXPECT_THAT(fan, ElementsAre(ElementsAre(0, 1, 2), ElementsAre(0, 2, 3), ElementsAre(0, 3, 4)));
  lineClass* empty = new lineClass;
  polygonClass* none = new polygonClass;
  g->addLine(empty, 1);
  g->addPolygon(none, 1);
  EXPECT_THAT(texts(), ElementsAre("[geometryClass::addLine] - Line has no vertices",
                                   "[geometryClass::addPolygon] - Polygon has no vertices"));
  EXPECT_EQ(g->polygons.getCount(), 1);
  delete empty;
}

TEST_F(QuilletKernel, ChildrenKeepTheirPlaceWhenAttachedAndDetached) {
  makeChannel();
  auto* parent = new geometryClass(1, 1, 1, 1, 0);
  auto* child = new geometryClass(0.5f, 0.5f, 0.5f, 1, 0);
  parent->setPosition(1, 2, 3);
  parent->rotateOwnAxis(1, 0.5f);
  child->setPosition(4, 0, -2);
  child->rotateOwnAxis(0, 0.3f);
  float before[3], after[3];
  child->getWorldPosition(before);
  parent->addChild(child);
  child->getWorldPosition(after);
  // Attaching must re-express the child's placement relative to the moved and turned parent, or
  // the child would jump in the world.
  EXPECT_THAT(floats3(after), Near(floats3(before)));
  // Two geometries exist, but an attached child no longer counts in the universe.
  EXPECT_EQ(universe->getGeometryCount(), 1);

  // The child follows its parent; the world orientation agrees with the
  // matrices that place it.
  parent->rotateOwnAxis(1, 0.7f);
  const float offset[3] = {0.25f, 0, 0};
  float viaMatrices[3];
  child->localToWorld(offset, viaMatrices);
  float origin[3];
  child->getWorldPosition(origin);
  quatClass q;
  child->getWorldOrientation(q);
  // The second route to the same point: turn the offset by the world orientation, then add the
  // child's world origin.
  vectorClass turned(0.25f, 0, 0);
  turned.rotate(q);
  EXPECT_THAT(floats3(viaMatrices),
              Near(std::vector<float>{origin[0] + turned.x, origin[1] + turned.y, origin[2] + turned.z}));
  float back[3];
  child->worldToLocal(viaMatrices, back);
  EXPECT_THAT(floats3(back), Near(std::vector<float>{0.25f, 0, 0}));

  child->getWorldPosition(before);
  auto* stranger = new geometryClass(1, 1, 1, 1, 0);
  stranger->removeChild(child);  // not its child: nothing happens
  EXPECT_EQ(child->getParent(), parent);
  parent->removeChild(child);
  child->getWorldPosition(after);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_THAT(floats3(after), Near(floats3(before)));
  // The detached child counts again, next to the parent and the stranger.
  EXPECT_EQ(universe->getGeometryCount(), 3);

  // The child has no parent now, so this reversed link is allowed. The call after it would close a
  // loop and is refused.
  child->addChild(parent);
  parent->addChild(child);  // its own parent
  EXPECT_THAT(texts(), ElementsAre("ATTEMPTED TO ADD A CHILD THAT IS YOUR PARENT!"));
}

TEST_F(QuilletKernel, TurningAboutAnAxisKeepsThatAxis) {
  makeChannel();
  auto* g = new geometryClass(1, 1, 1, 1, 0);
  g->rotateOwnAxis(1, float(M_PI / 2));
  // Compared exactly, without tolerance: the axis of the turn must not pick up rounding errors.
  EXPECT_THAT(of(g->getAxis(1)), ElementsAre(0, 1, 0));
  // A quarter turn about y takes x to -z and z to x.
  EXPECT_THAT(of(g->getAxis(0)), Near(std::vector<float>{0, 0, -1}));
  EXPECT_THAT(of(g->getAxis(2)), Near(std::vector<float>{1, 0, 0}));
  // The rotation turns the geometry's points the same way.
  const float x[3] = {1, 0, 0};
  float world[3];
  g->localToWorld(x, world);
  EXPECT_THAT(floats3(world), Near(std::vector<float>{0, 0, -1}));
}

TEST_F(QuilletKernel, WithoutAGraphicsContextTransformsDoNothing) {
  auto* g = new geometryClass(1, 1, 1, 1, 0);
  auto* child = new geometryClass(1, 1, 1, 1, 0);
  g->rotateOwnAxis(1, 1.0f);
  g->addChild(child);
  // A turn by 1.0 would have left w at cos(0.5), about 0.88; 1 means no rotation was applied.
  EXPECT_EQ(g->getOrientation().w, 1);
  EXPECT_EQ(child->getParent(), nullptr);
}

}  // namespace
