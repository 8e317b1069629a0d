// Face groups found on threads ahead of the writer are what the writer
// would find itself, taken in any order, including groups it was not told
// of.
#include <gtest/gtest.h>

#include <vector>

#include "CompactScene.h"
#include "FaceGroupsAhead.h"
#include "ScenePasses.h"

namespace {

// Group g: g % 3 + 1 separate wavy grids of quadrilaterals, the larger
// every tenth group.
uint32_t addGroup(CompactScene& compact, int g) {
  std::vector<SbVec3f> points;
  std::vector<int32_t> index;
  const int side = g % 10 == 0 ? 120 : 6;
  for (int body = 0; body <= g % 3; body++) {
    const int first = (int)points.size();
    for (int i = 0; i <= side; i++)
      for (int j = 0; j <= side; j++)
        points.push_back(SbVec3f(j + 10.0f * body, i, 0.1f * ((i * j + g) % 5) + (body == 1 ? -0.3f * i : 0)));
    for (int i = 0; i < side; i++)
      for (int j = 0; j < side; j++) {
        int a = first + i * (side + 1) + j;
        // Every other body turned inside out, so that orienting changes it.
        if (body == 1)
          index.insert(index.end(), {a, a + side + 1, a + side + 2, a + 1, -1});
        else
          index.insert(index.end(), {a, a + 1, a + side + 2, a + side + 1, -1});
      }
  }
  uint32_t id = compact.addGroup(true);
  compact.storeGroup(id, points, index);
  return id;
}

void expectSame(const FacesOfGroup& a, const FacesOfGroup& b, uint32_t id) {
  ASSERT_EQ(a.split, b.split) << id;
  ASSERT_EQ(a.bodies.size(), b.bodies.size()) << id;
  for (size_t k = 0; k < a.bodies.size(); k++) {
    const FacesBody &x = a.bodies[k], &y = b.bodies[k];
    EXPECT_TRUE(x.points == y.points) << id;
    EXPECT_TRUE(x.index == y.index) << id;
    EXPECT_TRUE(x.normals.vectors == y.normals.vectors) << id;
    EXPECT_TRUE(x.normals.normalIndex == y.normals.normalIndex) << id;
    EXPECT_EQ(x.normals.closed, y.normals.closed) << id;
    EXPECT_EQ(x.normals.allTriangles, y.normals.allTriangles) << id;
  }
}

TEST(FaceGroupsAhead, GroupsTakenInAnyOrderAreWhatTheWriterFindsItself) {
  CompactScene compact;
  std::vector<uint32_t> ids;
  for (int g = 0; g < 60; g++) ids.push_back(addGroup(compact, g));
  DetachBodies detach;
  FindNormals normals;
  std::vector<FacesOfGroup> alone;
  for (uint32_t id : ids) alone.push_back(findFacesOfGroup(compact, id, detach, normals));
  ASSERT_TRUE(alone[1].split);
  ASSERT_FALSE(alone[3].split);
  // The order given leaves out the last group; the writer takes the groups
  // backwards from the middle, then the rest.
  std::vector<uint32_t> order(ids.begin(), ids.end() - 1);
  std::vector<size_t> taking;
  for (size_t i = 30; i-- > 0;) taking.push_back(i);
  for (size_t i = 30; i < ids.size(); i++) taking.push_back(i);
  for (int threads : {1, 3}) {
    FaceGroupsAhead ahead(compact, detach, normals, order, threads);
    for (size_t i : taking) expectSame(ahead.take(ids[i]), alone[i], ids[i]);
  }
  // Stopped before the writer took anything.
  FaceGroupsAhead unused(compact, detach, normals, order, 2);
}

}  // namespace
