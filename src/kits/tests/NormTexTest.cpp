// Normals and texture coordinates computed into an object's parts.
#include <gtest/gtest.h>
#include <Inventor/SbBox.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <functional>
#include <vector>

#include "KitInit.h"
#include "YqnNormTexKit.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"

namespace {

class NormTex : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  void SetUp() override {
    kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    kit->ref();
  }
  void TearDown() override { kit->unref(); }
  // Fills the object's coordinates and strip indices; -1 ends a strip. setValues overwrites from
  // entry 0 and does not shorten a longer list, which suffices because a test calls this once, on
  // a new kit.
  void shape(std::initializer_list<SbVec3f> points, std::initializer_list<int32_t> index) {
    SoCoordinate3* c = (SoCoordinate3*)kit->getPart("coordinate3", TRUE);
    c->point.setValues(0, (int)points.size(), points.begin());
    strips()->coordIndex.setValues(0, (int)index.size(), index.begin());
  }
  SoIndexedTriangleStripSet* strips() {
    return (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  }
  SoMFVec3f& normals() { return ((SoNormal*)kit->getPart("normal", TRUE))->vector; }
  // Gives the object a texture, both as its texture part and in the render kit's list. The mapping
  // tests call it before computeTex.
  void texture() {
    SoTexture2* wood = new SoTexture2;
    wood->filename = "wood.rgb";
    kit->setPart("texture2", wood);
    ((YqnRenderKit*)kit->getPart("render", TRUE))->insertTexture(wood);
  }
  YqnNormTexKit* normTex() { return (YqnNormTexKit*)kit->getPart("normTex", TRUE); }
  YqnTarvoKit* kit;
};

TEST_F(NormTex, PerFaceNormalsFollowTheStripOrientationAndSurviveBadIndices) {
  SoNormalBinding* binding = new SoNormalBinding;
  // With this binding there is one normal index per triangle and no -1 between strips.
  binding->value = SoNormalBinding::PER_FACE_INDEXED;
  kit->setPart("normalBinding", binding);
  // A strip of five vertices in the z=0 plane, a degenerate triangle, a
  // two-entry strip and a corner past the coordinates.
  shape({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0), SbVec3f(1, 1, 0), SbVec3f(0, 2, 0)},
        {0, 1, 2, 3, 4, -1, 0, 0, 1, -1, 1, 2, -1, 0, 1, 99, -1});
  kit->computeNorm(kit);
  // Five triangles; the packed object keeps the two distinct normals.
  ASSERT_EQ(normals().getNum(), 2);
  // Every second triangle of a strip runs the other way round. Corners 1, 2, 3 taken as they stand
  // would face -z, so the turn has to be undone for the three normals to agree on +z.
  EXPECT_EQ(normals()[0], SbVec3f(0, 0, 1));
  EXPECT_EQ(normals()[1], SbVec3f(0, 0, 0));
  // The strip of five gives three triangles, the degenerate one and the one with corner 99 give
  // one each, and the strip of two gives none: 3 + 1 + 1 = 5. The last two have no usable
  // direction and share the zero normal, entry 1.
  const int32_t expected[] = {0, 0, 0, 1, 1};
  ASSERT_EQ(strips()->normalIndex.getNum(), 5);
  for (int i = 0; i < 5; i++) EXPECT_EQ(strips()->normalIndex[i], expected[i]) << i;
}

TEST_F(NormTex, PackedObjectsKeepOneNormalPerDistinctVector) {
  // Two triangles of a flat square: one distinct normal after merging.
  shape({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0), SbVec3f(1, 1, 0)},
        {0, 1, 2, -1, 2, 1, 3, -1});
  kit->computeNorm(kit);
  ASSERT_EQ(normals().getNum(), 1);
  EXPECT_NEAR(normals()[0][2], 1.0f, 1e-5);
  // Here the normals go by corner, so the index list has the shape of coordIndex, with -1 in the
  // same places.
  const int32_t expected[] = {0, 0, 0, -1, 0, 0, 0, -1};
  ASSERT_EQ(strips()->normalIndex.getNum(), 8);
  for (int i = 0; i < 8; i++) EXPECT_EQ(strips()->normalIndex[i], expected[i]);
  // The flip takes effect at the next computeNorm, which works the normals out again from the
  // coordinates.
  normTex()->isNormalFlip = 1;
  kit->computeNorm(kit);
  EXPECT_NEAR(normals()[0][2], -1.0f, 1e-5);
}

TEST_F(NormTex, SmoothNormalsStopAtTheCreaseAngle) {
  // Two triangles meeting at a right angle along the edge from point 0 to 1.
  shape({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0), SbVec3f(0, 0, 1)},
        {0, 1, 2, -1, 0, 3, 1, -1});
  SoShapeHints* hints = new SoShapeHints;
  // The triangles face +z and +y, an angle of about 1.57. A crease angle of 0.5 is below that and
  // keeps the edge sharp; 2.0, further down, is above it and smooths the edge.
  hints->creaseAngle = 0.5f;
  kit->setPart("shapeHints", hints);
  // Takes a position in the index list, not a point number: entries 0 and 4 are both point 0, once
  // in each triangle. The lists are looked up anew at each call because computeNorm rewrites them.
  auto normalAt = [&](int entry) { return normals()[strips()->normalIndex[entry]]; };
  kit->computeNorm(kit);
  EXPECT_TRUE(normalAt(0).equals(SbVec3f(0, 0, 1), 1e-5));
  EXPECT_TRUE(normalAt(4).equals(SbVec3f(0, 1, 0), 1e-5));
  hints->creaseAngle = 2.0f;
  kit->computeNorm(kit);
  // The smoothed normal is the sum of the two face normals, (0, 0, 1) and (0, 1, 0), brought to
  // length 1.
  SbVec3f both(0, 1, 1);
  both.normalize();
  EXPECT_TRUE(normalAt(0).equals(both, 1e-5));
  EXPECT_TRUE(normalAt(2).equals(SbVec3f(0, 0, 1), 1e-5)) << "point 2 has one triangle";
}

TEST_F(NormTex, ObjectsWithoutNormalsLoseTheParts) {
  kit->type = YqnTarvoKit::TEXT2D;
  // The part is put in first, so that its absence afterwards shows it was removed. The kind alone
  // decides this; the kit still has its strip set.
  kit->setPart("normal", new SoNormal);
  kit->computeNorm(kit);
  EXPECT_EQ(kit->getPart("normal", FALSE), nullptr);
  EXPECT_EQ(kit->getPart("normalBinding", FALSE), nullptr);
}

TEST_F(NormTex, PlanarMappingSpreadsTheFlatSideOverTheTexture) {
  texture();
  shape({SbVec3f(0, 0, 0), SbVec3f(2, 0, 0), SbVec3f(0, 4, 0), SbVec3f(2, 4, 0)},
        {0, 1, 2, -1, 2, 1, 3, -1});
  kit->computeTex(kit);
  EXPECT_EQ(normTex()->texCoordType.getValue(), YqnNormTexKit::PLANAR);
  // The reference is used again after the second computeTex, so the test relies on the part
  // staying the same node.
  SoMFVec2f& t = ((SoTextureCoordinate2*)kit->getPart("textureCoordinate2", FALSE))->point;
  ASSERT_EQ(t.getNum(), 4);
  // The object is 2 wide and 4 high, so point 3 at (2, 4) maps to (2/2, 4/4) = (1, 1) and point 1
  // at (2, 0) to (1, 0).
  EXPECT_EQ(t[3], SbVec2f(1, 1));
  EXPECT_EQ(t[1], SbVec2f(1, 0));
  // There is one texture coordinate per point, so no separate index list is filled in and the
  // field holds a single entry.
  EXPECT_EQ(strips()->textureCoordIndex.getNum(), 1);
  // The flat side already faces along z, so the transform that was made needs no turn.
  EXPECT_EQ(normTex()->getXform(0)->rotation.getValue(), SbRotation::identity());
  EXPECT_EQ(normTex()->getXform(1), nullptr);
  normTex()->isMirrorU = normTex()->isMirrorV = 1;
  kit->computeTex(kit);
  // Mirroring turns u into 1 - u and v into 1 - v, which sends (1, 1) to (0, 0).
  EXPECT_EQ(t[3], SbVec2f(0, 0));
}

TEST_F(NormTex, CylindricalMappingPutsStraightAheadAtTheMiddle) {
  texture();
  shape({SbVec3f(0, 0, 1), SbVec3f(1, 0, 0), SbVec3f(-1, 1, 0), SbVec3f(0, 1, -1)},
        {0, 1, 2, -1, 1, 2, 3, -1});
  normTex()->setTexCoordType(YqnNormTexKit::CYLINDRICAL);
  kit->computeTex(kit);
  SoMFVec2f& t = ((SoTextureCoordinate2*)kit->getPart("textureCoordinate2", FALSE))->point;
  // The box is centred on x = 0 and z = 0, so point 0 lies straight along +z. Its angle is 0, and
  // (0 + pi) / (2 pi) = 0.5. The heights 0 and 1 are the ends of the box and give v = 0 and 1.
  EXPECT_NEAR(t[0][0], 0.5f, 1e-6);
  EXPECT_NEAR(t[0][1], 0.0f, 1e-6);
  EXPECT_NEAR(t[2][1], 1.0f, 1e-6);
}

// Each projection against its definition, with transform 0 turned: the
// coordinates turned back into its frame, then projected.
TEST_F(NormTex, ProjectionsFollowTheTurnedTransformZero) {
  texture();
  const std::vector<SbVec3f> points = {SbVec3f(0, 0, 0), SbVec3f(2, 0, 0.5f), SbVec3f(0.5f, 3, 1),
                                       SbVec3f(1, 1, 2),  SbVec3f(-1, 2, 1),  SbVec3f(1.5f, 0.5f, -1)};
  SoCoordinate3* c = (SoCoordinate3*)kit->getPart("coordinate3", TRUE);
  c->point.setValues(0, (int)points.size(), points.data());
  const int32_t index[] = {0, 1, 2, -1, 2, 3, 4, -1, 3, 4, 5, -1};
  strips()->coordIndex.setValues(0, 12, index);
  SoTransform* zero = new SoTransform;
  SbRotation turn(SbVec3f(1, 0.5f, 0.2f), 0.7f);
  zero->rotation = turn;
  zero->translation.setValue(5, 5, 5);  // only the rotation counts
  ((SoNodeKitListPart*)normTex()->getPart("childList", TRUE))->addChild(zero);

  // The expected values are worked out here from the points alone: each is turned back by the
  // inverse rotation, and the box is taken around the turned points, not around the object as it
  // stands.
  std::vector<SbVec3f> q;
  SbBox3f box;
  for (const SbVec3f& p : points) {
    SbVec3f back;
    turn.inverse().multVec(p, back);
    q.push_back(back);
    box.extendBy(back);
  }
  SbVec3f low = box.getMin(), size = box.getMax() - box.getMin(), centre = box.getCenter();
  // The direction around the y axis, 0 to 1, with straight ahead at 0.5.
  auto around = [](const SbVec3f& d) {
    // atan2f gives -pi to pi, and adding pi makes that 0 to 2 pi. A direction along +x has the
    // angle pi / 2 and lands at 1.5 pi / (2 pi) = 0.75.
    float a = atan2f(d[0], d[2]) + (float)M_PI;
    return (a > 2 * (float)M_PI ? a - 2 * (float)M_PI : a) / (2 * (float)M_PI);
  };
  auto planar = [&](const SbVec3f& q) {
    return SbVec2f((q[0] - low[0]) / size[0], (q[1] - low[1]) / size[1]);
  };
  auto cylindrical = [&](const SbVec3f& q) {
    return SbVec2f(around(q - centre), (q[1] - low[1]) / size[1]);
  };
  auto spherical = [&](const SbVec3f& q) {
    SbVec3f d = q - centre;
    float g = sqrtf(d[0] * d[0] + d[2] * d[2]);  // the distance from the turned y axis
    // The elevation runs from -pi / 2 to pi / 2, so straight down gives 0, the level of the centre
    // 0.5 and straight up 1.
    return SbVec2f(around(d), (atan2f(d[1], g) + (float)M_PI / 2) / (float)M_PI);
  };
  const struct {
    int type;
    std::function<SbVec2f(const SbVec3f&)> expected;
  } mappings[] = {{YqnNormTexKit::PLANAR, planar},
                  {YqnNormTexKit::CYLINDRICAL, cylindrical},
                  {YqnNormTexKit::SPHERICAL, spherical}};
  for (const auto& m : mappings) {
    SCOPED_TRACE(m.type);
    normTex()->setTexCoordType(m.type);
    kit->computeTex(kit);
    // Compares the node itself, not its values. The expected coordinates rest on this transform,
    // so the check stops the test if another has taken its place.
    ASSERT_EQ(normTex()->getXform(0), zero) << "transform 0 is kept";
    SoMFVec2f& t = ((SoTextureCoordinate2*)kit->getPart("textureCoordinate2", FALSE))->point;
    ASSERT_EQ(t.getNum(), (int)points.size());
    for (size_t k = 0; k < points.size(); k++) {
      SbVec2f want = m.expected(q[k]);
      EXPECT_NEAR(t[k][0], want[0], 1e-5) << k;
      EXPECT_NEAR(t[k][1], want[1], 1e-5) << k;
    }
  }
}

// A flat object without transform 0 gets one turned so that it looks along
// its thinnest side, scaled to the object and centred on it.
TEST_F(NormTex, PlanarMappingMakesTransformZeroForTheThinnestSide) {
  texture();
  shape({SbVec3f(1, 0, 0), SbVec3f(1, 2, 0), SbVec3f(1, 0, 4), SbVec3f(1, 2, 4)},
        {0, 1, 2, -1, 2, 1, 3, -1});
  SoTransform* placement = (SoTransform*)kit->getPart("transform", TRUE);
  // Three different scales show which of them is used in the size of transform 0.
  placement->scaleFactor.setValue(1, 3, 2);
  kit->computeTex(kit);
  SoTransform* zero = normTex()->getXform(0);
  ASSERT_NE(zero, nullptr);
  // The object has no extent along x, so that is the direction to look along; a quarter turn about
  // y brings the z axis onto it.
  EXPECT_TRUE(zero->rotation.getValue().equals(SbRotation(SbVec3f(0, 1, 0), (float)M_PI / 2), 1e-6f));
  // Half the diagonal of the 0 by 2 by 4 box, times the largest placement scale: sqrt(20) / 2 * 3,
  // about 6.71.
  float s = sqrtf(0 * 0 + 2 * 2 + 4 * 4) / 2 * 3;
  EXPECT_TRUE(zero->scaleFactor.getValue().equals(SbVec3f(s, s, s), 1e-5f));
  // The centre is that of the unscaled points: x = 1, y halfway from 0 to 2 and z halfway from 0
  // to 4.
  EXPECT_TRUE(zero->translation.getValue().equals(SbVec3f(1, 1, 2), 1e-6f));
  // Seen along x, the side spreads over the whole texture.
  SoMFVec2f& t = ((SoTextureCoordinate2*)kit->getPart("textureCoordinate2", FALSE))->point;
  for (int k = 0; k < 4; k++) {
    EXPECT_TRUE(t[k][0] > -1e-5f && t[k][0] < 1 + 1e-5f);
    EXPECT_TRUE(t[k][1] > -1e-5f && t[k][1] < 1 + 1e-5f);
  }
  // Points 0 and 3 are opposite corners, so they differ by the full width and height of the
  // texture. The sign is left open, since the view may run either way along an axis.
  EXPECT_NEAR(fabsf(t[3][0] - t[0][0]), 1, 1e-5);
  EXPECT_NEAR(fabsf(t[3][1] - t[0][1]), 1, 1e-5);
}

TEST_F(NormTex, AllowedMappingsDependOnTheKind) {
  EXPECT_TRUE(YqnNormTexKit::isAllowedTexCoordType(kit, YqnNormTexKit::PLANAR));
  EXPECT_FALSE(YqnNormTexKit::isAllowedTexCoordType(kit, YqnNormTexKit::PARAMETRIC));
  // The kind is changed on the same kit, and the answers follow the type field at the time of the
  // call.
  kit->type = YqnTarvoKit::PRIMITIVE;
  EXPECT_TRUE(YqnNormTexKit::isAllowedTexCoordType(kit, YqnNormTexKit::DEFAULT));
  EXPECT_FALSE(YqnNormTexKit::isAllowedTexCoordType(kit, YqnNormTexKit::CUSTOM));
  EXPECT_EQ(YqnNormTexKit::getDefaultTexCoordType(kit), YqnNormTexKit::DEFAULT);
}

TEST_F(NormTex, DamagedIndexListsAreRepairedWhenRead) {
  // Strips of two entries and corners past the coordinates, as a damaged
  // file may hold them.
  shape({SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(0, 1, 0)},
        {0, 1, -1, 0, 1, 2, -1, 0, 1, 7, -1, 2, 1, 0});
  // Three entries cannot match a coordIndex of fourteen, and 5 is past the coordinates too. The
  // temporary list lives until the end of the statement, which is long enough for setValues to
  // copy from it.
  strips()->normalIndex.setValues(0, 3, std::initializer_list<int32_t>{5, 5, 5}.begin());
  // The result is 1 when something had to be repaired and 0 when the object was left as it was.
  EXPECT_EQ(YqnTarvoKit::checkIndices(kit), 1);
  // The two strips of two entries and the one with corner 7 are gone; there are just three points,
  // 0 to 2. The last strip had no -1 after it and gets one, which makes 4 + 4 = 8 entries.
  const int32_t expected[] = {0, 1, 2, -1, 2, 1, 0, -1};
  ASSERT_EQ(strips()->coordIndex.getNum(), 8);
  for (int i = 0; i < 8; i++) EXPECT_EQ(strips()->coordIndex[i], expected[i]);
  EXPECT_EQ(YqnTarvoKit::checkIndices(kit), 0) << "a sound object is left alone";
}

}  // namespace
