// The reader's search for a position held twice in a vertex list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ModelBytes.h"
#include "store/RepeatedPositions.h"

namespace {

using Points = std::vector<float>;  // x, y, z of each vertex

bool HoldsTwice(const Points &points) {
  ModelBytes file("");
  for (float value : points) file.real(value);
  const std::string &bytes = file.str();
  const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
  modelformat::ModelDecoder decoder(data, bytes.size(), 305);
  return HoldsAPositionTwice(modelformat::VertexList(data, static_cast<int>(points.size() / 3), &decoder));
}

// Distinct points of a side x side grid with heights that vary, enough of
// them that the search splits them into many buckets.
Points Grid(int side) {
  Points points;
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) points.insert(points.end(), {float(x), float(y), float((x * y) % 7)});
  return points;
}

}  // namespace

TEST(RepeatedPositions, SmallLists) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char *what;
    Points points;
    bool twice;
  };
  const Case cases[] = {
      {"no vertex", {}, false},
      {"one vertex", {1, 2, 3}, false},
      {"distinct positions", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, false},
      {"one position twice", {0, 0, 0, 1, 2, 3, 4, 5, 6, 1, 2, 3}, true},
      {"-0 and +0", {0, 1, 2, -0.0f, 1, 2}, true},
      {"a NaN equals nothing, not even itself", {nan, 1, 2, nan, 1, 2, 5, 5, 5}, false},
      {"positions alike but in one coordinate", {1, 2, 3, 1, 2, 3.0000002f}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HoldsTwice(c.points), c.twice);
  }
}

TEST(RepeatedPositions, LargeListsFindTheOneRepeat) {
  const int side = 600;  // 360,000 positions
  Points grid = Grid(side);
  EXPECT_FALSE(HoldsTwice(grid));
  for (size_t copied : {size_t{0}, size_t{3 * 180000}, grid.size() - 3}) {
    SCOPED_TRACE(copied / 3);
    Points repeated = grid;
    repeated.insert(repeated.begin() + 3 * 1000, grid.begin() + copied, grid.begin() + copied + 3);
    EXPECT_TRUE(HoldsTwice(repeated));
  }
  Points signedZero = grid;
  signedZero.insert(signedZero.end(), {-0.0f, 0, -0.0f});  // the first grid point
  EXPECT_TRUE(HoldsTwice(signedZero));
}
