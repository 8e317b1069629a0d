// Polygons into triangles through the tessellator, with the check mode.
#include <gtest/gtest.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>

#include <cmath>
#include <vector>

#include "YqnFacesUtil.h"

namespace {

std::vector<int32_t> get(const SoMFInt32& field) {
  return std::vector<int32_t>(field.getValues(0), field.getValues(0) + field.getNum());
}

float areaOf(const SoMFVec3f& coords, const std::vector<int32_t>& triangles) {
  float total = 0;
  for (size_t i = 0; i + 3 < triangles.size(); i += 4)
    total += YqnFacesUtil::getFaceArea(coords, &triangles[i]);
  return total;
}

SoMFVec3f grid() {
  // 0..3 the outer square of side 4, 4..7 an inner square of side 2, then
  // three more points for triangles, and 11 repeating point 4.
  SoMFVec3f coords;
  const SbVec3f points[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {3, 1, 0},
                            {3, 3, 0}, {1, 3, 0}, {5, 5, 0}, {6, 5, 0}, {5, 6, 0}, {1, 1, 0}};
  coords.setValues(0, 12, points);
  return coords;
}

TEST(Triangulate, AQuadGivesTwoTrianglesOverItsOwnCorners) {
  SoMFVec3f coords = grid();
  const int32_t quad[] = {0, 1, 2, 3, -1};
  SoMFInt32 out;
  EXPECT_EQ(YqnFacesUtil::triangulate(coords, quad, nullptr, 0, out, 0), nullptr);
  std::vector<int32_t> t = get(out);
  ASSERT_EQ(t.size(), 8u);
  for (size_t i = 0; i < t.size(); i++) {
    if (i % 4 == 3)
      EXPECT_EQ(t[i], -1);
    else
      EXPECT_TRUE(t[i] >= 0 && t[i] <= 3);
  }
  EXPECT_NEAR(areaOf(coords, t), 16.0f, 1e-4);
  EXPECT_EQ(coords.getNum(), 12);
}

TEST(Triangulate, ASquareWithAHoleCoversOnlyTheRing) {
  SoMFVec3f coords = grid();
  const int32_t outer[] = {0, 1, 2, 3, -1};
  const int32_t inner[] = {4, 5, 6, 7, -1};
  const int32_t* holes[] = {inner};
  SoMFInt32 out;
  EXPECT_EQ(YqnFacesUtil::triangulate(coords, outer, holes, 1, out, 0), nullptr);
  std::vector<int32_t> t = get(out);
  EXPECT_NEAR(areaOf(coords, t), 12.0f, 1e-4);
  // No triangle has its centre inside the hole.
  for (size_t i = 0; i + 3 < t.size(); i += 4) {
    SbVec3f centre = (coords[t[i]] + coords[t[i + 1]] + coords[t[i + 2]]) / 3.0f;
    EXPECT_FALSE(centre[0] > 1 && centre[0] < 3 && centre[1] > 1 && centre[1] < 3);
  }
}

TEST(Triangulate, CheckModeAcceptsAndRefuses) {
  SoMFVec3f coords = grid();
  const struct {
    std::vector<int32_t> polygon;
    bool accepted;
  } cases[] = {
      {{8, 9, 10, -1}, true},           // a plain triangle, appended as it stands
      {{8, 9, 10, 8, -1}, false},       // closed on its very first corner
      {{0, 1, 2, 1, 3, -1}, true},      // a spike back to the previous corner
      {{0, 1, 2, 3, 0, 5, -1}, false},  // a return to an earlier corner
      {{4, 5, 11, -1}, false},          // fewer than three positions
      {{0, 1, -1}, false},
  };
  for (const auto& c : cases) {
    SoMFInt32 out;
    EXPECT_EQ(YqnFacesUtil::triangulate(coords, c.polygon.data(), nullptr, 0, out, 1), nullptr);
    EXPECT_EQ(out.getNum() > 0, c.accepted) << c.polygon[0] << " " << c.polygon.size();
  }
  SoMFInt32 out;
  const int32_t triangle[] = {8, 9, 10, -1};
  YqnFacesUtil::triangulate(coords, triangle, nullptr, 0, out, 1);
  EXPECT_EQ(get(out), (std::vector<int32_t>{8, 9, 10, -1}));
}

TEST(Triangulate, TooSmallOrBadPolygonsGiveNothing) {
  SoMFVec3f coords = grid();
  const int32_t one[] = {2, -1};
  const int32_t outside[] = {0, 1, 99, -1};
  SoMFInt32 out;
  EXPECT_EQ(YqnFacesUtil::triangulate(coords, one, nullptr, 0, out, 0), nullptr);
  EXPECT_EQ(YqnFacesUtil::triangulate(coords, outside, nullptr, 0, out, 0), nullptr);
  EXPECT_EQ(out.getNum(), 0);
}

TEST(Triangulate, AppendsAfterWhatTheListHolds) {
  SoMFVec3f coords = grid();
  SoMFInt32 out;
  out.setValue(-1);
  const int32_t quad[] = {0, 1, 2, 3, 0, -1};  // closed: the repeated corner is dropped
  YqnFacesUtil::triangulate(coords, quad, nullptr, 0, out, 0);
  EXPECT_EQ(out.getNum(), 9);
  EXPECT_EQ(out[0], -1);
}

}  // namespace
