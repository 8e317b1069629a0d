// Materials, the material stack and render lists.
#include <gmock/gmock.h>

#include <string>

#include "KernelFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Checks materials, the material stack and render lists by the 3D calls they leave in the
// recorder. SetUp makes a channel so that there is a current graphics context, then forgets the
// material state sent so far and empties the record. A material sends only the groups that differ
// from that remembered state, so what a test expects depends on what it applied before. Render
// lists are filled by sortPrimitives() and then drawn, and the order of the recorded calls shows
// the passes.
class QuilletMaterials : public QuilletKernel {
 protected:
  void SetUp() override {
    QuilletKernel::SetUp();
    makeChannel();
    resetMaterialCache();
    // Last, so that calls made while the channel was set up do not count in the tests.
    r3d::clearRecording();
  }
};

TEST_F(QuilletMaterials, OnlyChangedGroupsAreSent) {
  materialClass a, b;
  a.apply();
  // Nothing is remembered yet, so the five groups go out in full.
  EXPECT_EQ(r3d::recordedCalls("G3dSetMatt").size(), 5u);
  r3d::clearRecording();
  a.apply();
  EXPECT_THAT(r3d::recordedCalls(), IsEmpty());
  b.setProperty(1, 0.1f, 0.2f, 0.3f, 0.4f);
  // b differs from a, the material sent last, in group 1 alone, so one call is enough.
  b.apply();
  EXPECT_THAT(r3d::recordedCalls(), ElementsAre("G3dSetMatt(gc4, 1, 1, 0.1 0.2 0.3 0.4)"));
}

TEST_F(QuilletMaterials, PropertiesOutsideTheGroupsAreLeftAlone) {
  materialClass m;
  // Index 4 is not settable here, so the field group4 keeps its default.
  m.setProperty(4, 9, 9, 9, 9);
  EXPECT_EQ(m.group4, 0.2f);
  float out[4] = {7, 7, 7, 7};
  // The sevens are markers: an unknown index leaves the first three entries alone but still sets
  // the fourth to 1.
  m.getProperty(7, out);
  EXPECT_THAT(out, ElementsAre(7, 7, 7, 1));
  m.getProperty(0, out);
  EXPECT_THAT(out, ElementsAre(0.2f, 0.2f, 0.2f, 1));
  // Longer names are cut to 255 characters.
  m.setName(std::string(300, 'x').c_str());
  EXPECT_EQ(std::string(m.getName()), std::string(255, 'x'));
}

TEST_F(QuilletMaterials, TheStackHoldsThirtyOneMaterials) {
  materialStackClass stack(32);
  materialClass a, b;
  stack.push(&a);
  stack.push(&b);
  EXPECT_EQ(stack.pop(), &b);
  EXPECT_EQ(stack.top(), &a);
  // Thirty more on top of a make 31, the most a stack made with 32 accepts.
  for (int i = 1; i < 31; ++i) stack.push(&b);
  EXPECT_TRUE(boxes.empty());
  stack.push(&a);
  EXPECT_THAT(texts(), ElementsAre("MATERIAL STACK EXCEEDED!"));
  // A refused push still counts in the depth, so that code which pairs each push with a pop stays
  // balanced.
  EXPECT_EQ(stack.getDepth(), 32);
  EXPECT_EQ(stack.pop(), nullptr);  // takes back the refused push only
  EXPECT_EQ(stack.getDepth(), 31);
  EXPECT_EQ(stack.top(), &b);
  EXPECT_EQ(stack.pop(), &b);
}

TEST_F(QuilletMaterials, PopsSendWhatIsUnderneathAndAnEmptyStackForgets) {
  materialClass a, b, c;
  // b and c differ from a in group 1 only, which keeps the expected traffic to a single call.
  b.setProperty(1, 0, 1, 0, 1);
  c.setProperty(1, 0, 0, 1, 1);
  pushMaterial(&a);
  pushMaterial(&b);
  pushMaterial(&c);
  r3d::clearRecording();
  popMaterial();  // b is on top at depth 2: sent
  EXPECT_THAT(r3d::recordedCalls(), ElementsAre("G3dSetMatt(gc4, 1, 1, 0 1 0 1)"));
  r3d::clearRecording();
  popMaterial();  // one left: nothing sent
  EXPECT_THAT(r3d::recordedCalls(), IsEmpty());
  popMaterial();  // empty: the cache is forgotten
  pushMaterial(&a);
  // The state sent last was b's. Had it still been remembered, pushing a would have sent only
  // group 1 instead of five groups.
  EXPECT_EQ(r3d::recordedCalls("G3dSetMatt").size(), 5u);
  popMaterial();
}

TEST_F(QuilletMaterials, RenderListsSortByAlphaAndTextureAndDrawInPasses) {
  auto* g = new geometryClass;
  auto makeSquare = [&](float alpha) {
    auto* p = new polygonClass;
    for (int i = 0; i < 4; ++i) p->addVertex(new vertexClass(float(i & 1), float(i >> 1), 0));
    p->color[3] = alpha;
    g->addPolygon(p, 1);
    return p;
  };
  polygonClass* opaque = makeSquare(1);
  // An alpha just below 1 already counts as translucent.
  polygonClass* faint = makeSquare(0.999f);
  polygonClass* tinted = makeSquare(1);
  tinted->material = new materialClass;
  // The polygon's own colour is opaque; the material's alpha of 0.5 alone moves it to the
  // translucent list.
  tinted->material->setProperty(1, 1, 1, 1, 0.5f);
  textureClass solid(7), clear(8, true);
  polygonClass* textured1 = makeSquare(1);
  polygonClass* textured2 = makeSquare(1);
  polygonClass* blended = makeSquare(1);
  // Sharing one texture puts both squares into a single entry, so the texture is set once for the
  // two.
  textured1->texture = textured2->texture = &solid;
  blended->texture = &clear;
  auto* line = new lineClass;
  line->addVertex(opaque->vertices[0]);
  line->addVertex(opaque->vertices[1]);
  g->addLine(line, 0);

  renderListClass list;
  list.sortPrimitives(&g->lines);
  list.sortPrimitives(&g->polygons);
  list.sortPrimitives(&opaque->triangles);  // ignored
  EXPECT_EQ(list.opaquePolygons->getCount(), 1);
  EXPECT_EQ(list.translucentPolygons->getCount(), 2);
  EXPECT_EQ(list.opaqueLines->getCount(), 1);
  ASSERT_EQ(list.texturedEntries->count(), 1);
  EXPECT_EQ(static_cast<renderListClass::textureEntry*>(list.texturedEntries->head()->item)->polygons.getCount(), 2);
  EXPECT_EQ(list.blendedTexturedEntries->count(), 1);
  (void)faint;

  r3d::clearRecording();
  drawModeClass mode;
  list.draw(quilletInstance->currentGC, &mode);
  std::vector<std::string> passes;
  // Keeps only the primitive starts and state changes, which are enough to tell the passes apart.
  for (const std::string& call : r3d::recordedCalls())
    if (call.rfind("G3dBeginPrim", 0) == 0 || call.rfind("R3dSetState", 0) == 0) passes.push_back(call);
  // Opaque polygons come first, then lines, the two squares of texture 7, the two translucent
  // squares and last the square of texture 8. The blended passes follow the opaque ones so that
  // they mix with what is already drawn. The closing calls switch off again what the last pass
  // used.
  EXPECT_THAT(passes, ElementsAre(
      "G3dBeginPrim(gc4, 9, 4)", "G3dBeginPrim(gc4, 5, 2)",
      "R3dSetState(rc3, 1, 2)", "R3dSetState(rc3, 1, 4)", "R3dSetState(rc3, 55, 7)",
      "G3dBeginPrim(gc4, 9, 4)", "G3dBeginPrim(gc4, 9, 4)",
      "R3dSetState(rc3, 2, 2)", "R3dSetState(rc3, 1, 1024)", "R3dSetState(rc3, 6, 5)",
      "R3dSetState(rc3, 5, 4)", "G3dBeginPrim(gc4, 9, 4)", "G3dBeginPrim(gc4, 9, 4)",
      "R3dSetState(rc3, 1, 2)", "R3dSetState(rc3, 1, 16384)", "R3dSetState(rc3, 1, 1024)",
      "R3dSetState(rc3, 6, 0)", "R3dSetState(rc3, 5, 5)", "R3dSetState(rc3, 1, 4)",
      "R3dSetState(rc3, 55, 8)", "G3dBeginPrim(gc4, 9, 4)",
      "R3dSetState(rc3, 2, 1024)", "R3dSetState(rc3, 2, 2)", "R3dSetState(rc3, 2, 16384)",
      "R3dSetState(rc3, 2, 4)"));
}

}  // namespace
