// The point lookup: the last index of an equal vector, whether the vectors
// are few (scanned) or many (hashed), with -0 equal to 0 and NaN equal to
// nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "VectorIndex.h"

TEST(VectorIndex, FindsTheLastIndexBeforeAndAfterGrowing) {
  for (int count : {1, 8, 9, 200}) {
    VectorIndex index;
    for (int i = 0; i < count; i++) index.add(SbVec3f((float)i, 1, 2), i);
    for (int i = 0; i < count; i++) EXPECT_EQ(index.find(SbVec3f((float)i, 1, 2)), i) << count;
    EXPECT_EQ(index.find(SbVec3f(-1, 1, 2)), -1) << count;
    index.add(SbVec3f(0, 1, 2), 1000);
    EXPECT_EQ(index.find(SbVec3f(0, 1, 2)), 1000) << count;
    EXPECT_EQ(index.find(SbVec3f(-0.0f, 1, 2)), 1000) << count;
    index.add(SbVec3f(NAN, 1, 2), 2000);
    EXPECT_EQ(index.find(SbVec3f(NAN, 1, 2)), -1) << count;
    index.clear();
    EXPECT_EQ(index.find(SbVec3f(0, 1, 2)), -1) << count;
  }
}

TEST(VectorIndex, FindOrAddGivesTheRecordedIndexOrRecordsTheNewOne) {
  for (int count : {3, 200}) {
    VectorIndex index;
    for (int i = 0; i < count; i++) EXPECT_EQ(index.findOrAdd(SbVec3f((float)i, 0, 0), i), -1) << count;
    for (int i = 0; i < count; i++) EXPECT_EQ(index.findOrAdd(SbVec3f((float)i, 0, 0), 5000 + i), i) << count;
    EXPECT_EQ(index.findOrAdd(SbVec3f(-0.0f, 0, 0), 7000), 0) << count;
    EXPECT_EQ(index.findOrAdd(SbVec3f(NAN, 0, 0), 7000), -1) << count;
    EXPECT_EQ(index.findOrAdd(SbVec3f(NAN, 0, 0), 7001), -1) << count;
  }
}
