// The point lookup: the last index of an equal vector, whether the vectors
// are few (scanned) or many (hashed), with -0 equal to 0 and NaN equal to
// nothing; the vectors themselves stay in the caller's array.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VectorIndex.h"

TEST(VectorIndex, FindsTheLastIndexBeforeAndAfterGrowing) {
  for (int count : {1, 8, 9, 200}) {
    std::vector<SbVec3f> points(3000);
    VectorIndex index;
    for (int i = 0; i < count; i++) {
      points[i] = SbVec3f((float)i, 1, 2);
      index.add(points[i], i, points.data());
    }
    for (int i = 0; i < count; i++) EXPECT_EQ(index.find(SbVec3f((float)i, 1, 2), points.data()), i) << count;
    EXPECT_EQ(index.find(SbVec3f(-1, 1, 2), points.data()), -1) << count;
    points[1000] = SbVec3f(0, 1, 2);
    index.add(points[1000], 1000, points.data());
    EXPECT_EQ(index.find(SbVec3f(0, 1, 2), points.data()), 1000) << count;
    EXPECT_EQ(index.find(SbVec3f(-0.0f, 1, 2), points.data()), 1000) << count;
    points[2000] = SbVec3f(NAN, 1, 2);
    index.add(points[2000], 2000, points.data());
    EXPECT_EQ(index.find(SbVec3f(NAN, 1, 2), points.data()), -1) << count;
    index.clear();
    EXPECT_EQ(index.find(SbVec3f(0, 1, 2), points.data()), -1) << count;
  }
}

TEST(VectorIndex, FindOrAddGivesTheRecordedIndexOrRecordsTheNewOne) {
  for (int count : {3, 200}) {
    std::vector<SbVec3f> points;
    VectorIndex index;
    for (int i = 0; i < count; i++) {
      SbVec3f v((float)i, 0, 0);
      EXPECT_EQ(index.findOrAdd(v, i, points.data()), -1) << count;
      points.push_back(v);  // the array moves as it grows
    }
    for (int i = 0; i < count; i++)
      EXPECT_EQ(index.findOrAdd(SbVec3f((float)i, 0, 0), 5000 + i, points.data()), i) << count;
    EXPECT_EQ(index.findOrAdd(SbVec3f(-0.0f, 0, 0), 7000, points.data()), 0) << count;
    EXPECT_EQ(index.findOrAdd(SbVec3f(NAN, 0, 0), 7000, points.data()), -1) << count;
    EXPECT_EQ(index.findOrAdd(SbVec3f(NAN, 0, 0), 7001, points.data()), -1) << count;
  }
}

// Enough vectors that hash bits coincide among them and the recently used
// ones are kept apart: each is still told apart by the vector itself, and a
// vector recorded again is found at its new index.
TEST(VectorIndex, ManyNearbyVectorsStayApart) {
  std::vector<SbVec3f> points;
  VectorIndex index;
  for (int i = 0; i < 300; i++)
    for (int j = 0; j < 300; j++) {
      SbVec3f v(i * 0.5f, j * 0.25f, float((i * j) % 7));
      ASSERT_EQ(index.findOrAdd(v, (int)points.size(), points.data()), -1);
      points.push_back(v);
    }
  for (size_t k = 0; k < points.size(); k += 37) {
    EXPECT_EQ(index.find(points[k], points.data()), (int)k);
    EXPECT_EQ(index.findOrAdd(points[k], -1, points.data()), (int)k);
  }
  const int again = (int)points.size();
  points.push_back(points[74]);
  index.add(points[again], again, points.data());
  EXPECT_EQ(index.findOrAdd(points[74], -1, points.data()), again);
  EXPECT_EQ(index.find(points[74], points.data()), again);
}
