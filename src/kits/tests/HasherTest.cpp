// The vector hasher welds exactly equal vectors and nothing else.
#include <gtest/gtest.h>
#include <Inventor/fields/SoMFVec2f.h>
#include <Inventor/fields/SoMFVec3f.h>

#include "YqnHasher.h"

namespace {

TEST(Hasher, NumbersVectorsByFirstOccurrence) {
  SoMFVec3f list;
  // The second argument is the room for distinct vectors; ten is more than the two used here, so
  // nothing is turned away.
  YqnHasher hasher(&list, 10, SbVec3f(0, 0, 0), SbVec3f(1, 1, 1));
  EXPECT_EQ(hasher.addVector(SbVec3f(0, 0, 0)), 0);
  EXPECT_EQ(hasher.addVector(SbVec3f(1, 0, 0)), 1);
  EXPECT_EQ(hasher.addVector(SbVec3f(0, 0, 0)), 0);
  // -0.0 equals 0.0.
  EXPECT_EQ(hasher.addVector(SbVec3f(-0.0f, 0, -0.0f)), 0);
  hasher.finish();
  // Four adds leave two entries, because a repeated vector gets its old number back and adds
  // nothing to the list.
  ASSERT_EQ(list.getNum(), 2);
  EXPECT_EQ(list[1], SbVec3f(1, 0, 0));
}

TEST(Hasher, EqualKeysAreToldApartByTheirComponents) {
  SoMFVec3f list;
  // A zero inverse size on x and y: every point keys on z alone.
  YqnHasher hasher(&list, 10, SbVec3f(0, 0, 0), SbVec3f(0, 0, 1));
  EXPECT_EQ(hasher.addVector(SbVec3f(1, 2, 0)), 0);
  EXPECT_EQ(hasher.addVector(SbVec3f(3, 4, 0)), 1);
  EXPECT_EQ(hasher.addVector(SbVec3f(1, 2, 0)), 0);
  // 2.0000002f is the next float above 2, so welding has no tolerance: one step apart already
  // makes a new vector.
  EXPECT_EQ(hasher.addVector(SbVec3f(1, 2.0000002f, 0)), 2);
  hasher.finish();
  EXPECT_EQ(list.getNum(), 3);
}

TEST(Hasher, TwoDimensionalFormKeysOnXAndY) {
  SoMFVec2f list;
  YqnHasher hasher(&list, 4, SbVec2f(-1, -1), SbVec2f(0.5f, 0.5f));
  EXPECT_EQ(hasher.addVector(SbVec2f(0.5f, 0.25f)), 0);
  // The same two numbers in swapped order are a different vector and get their own number.
  EXPECT_EQ(hasher.addVector(SbVec2f(0.25f, 0.5f)), 1);
  EXPECT_EQ(hasher.addVector(SbVec2f(0.5f, 0.25f)), 0);
  hasher.finish();
  ASSERT_EQ(list.getNum(), 2);
  EXPECT_EQ(list[1], SbVec2f(0.25f, 0.5f));
}

TEST(Hasher, MoreDistinctVectorsThanRoomAreRefused) {
  SoMFVec3f list;
  YqnHasher hasher(&list, 1, SbVec3f(0, 0, 0), SbVec3f(1, 1, 1));
  EXPECT_EQ(hasher.addVector(SbVec3f(0, 0, 0)), 0);
  // The single place is taken by the first vector, so the second distinct one gets -1 and the list
  // still ends with one entry.
  EXPECT_EQ(hasher.addVector(SbVec3f(1, 0, 0)), -1);
  hasher.finish();
  EXPECT_EQ(list.getNum(), 1);
}

}  // namespace
