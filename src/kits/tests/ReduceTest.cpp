// Polygon reduction: vertex kinds, flat and border removals, creases, and a
// sphere halved without holes while the object's own faces stay as they
// were.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoNormal.h>

#include <cmath>
#include <map>
#include <vector>

#include "KitInit.h"
#include "YqnFacesChunks.h"
#include "YqnFacesUtil.h"
#include "YqnFacesVertexArr.h"
#include "YqnTarvoKit.h"
#include "YqtUndo.h"
#include "YqtUndoNode.h"

namespace {

class Reduce : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
  // A test that has released its kit itself sets the pointer to null, and nothing is left to do
  // here.
  void TearDown() override {
    if (kit) kit->unref();
  }
  // Turns plain triples into faces with an end mark: 0, 1, 2 becomes 0, 1, 2, -1. The old kit
  // pointer is overwritten without an unref, so a test that builds twice must release the first
  // kit before.
  void make(const std::vector<SbVec3f>& points, const std::vector<int32_t>& triangles) {
    kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
    kit->ref();
    coords().setValues(0, (int)points.size(), points.data());
    std::vector<int32_t> index;
    for (size_t i = 0; i < triangles.size(); i += 3)
      index.insert(index.end(), {triangles[i], triangles[i + 1], triangles[i + 2], -1});
    this->index().setValues(0, (int)index.size(), index.data());
  }
  // A grid of n x n points in the plane z = 0 (or bent along x = middle).
  void grid(int n, float fold) {
    std::vector<SbVec3f> points;
    std::vector<int32_t> tris;
    for (int r = 0; r < n; r++)
      for (int c = 0; c < n; c++)
        points.push_back(SbVec3f(c, r, c > n / 2 ? (c - n / 2) * fold : 0));
    for (int r = 0; r + 1 < n; r++)
      for (int c = 0; c + 1 < n; c++) {
        // k is the lower left corner of a cell, and the cell is cut along the line from k + 1 to k
        // + n. A 5 x 5 grid has 16 cells and 32 triangles.
        int k = r * n + c;
        tris.insert(tris.end(), {k, k + 1, k + n, k + 1, k + n + 1, k + n});
      }
    make(points, tris);
  }
  // A closed sphere of `slices` x (`stacks` - 1) x 2 triangles.
  void sphere(int slices, int stacks) {
    // The two poles are points 0 and 1, and the rings follow from 2 on.
    std::vector<SbVec3f> points = {SbVec3f(0, 1, 0), SbVec3f(0, -1, 0)};
    for (int s = 1; s < stacks; s++)
      for (int l = 0; l < slices; l++) {
        float a = M_PI * s / stacks, b = 2 * M_PI * l / slices;
        points.push_back(SbVec3f(sinf(a) * cosf(b), cosf(a), sinf(a) * sinf(b)));
      }
    // The remainder closes each ring: with 100 slices, l = 100 gives the point of l = 0 again. A
    // second set of points along the seam would leave border edges there and the surface would not
    // be closed.
    auto at = [&](int s, int l) { return 2 + (s - 1) * slices + (l % slices); };
    std::vector<int32_t> tris;
    for (int l = 0; l < slices; l++) {
      tris.insert(tris.end(), {0, at(1, l + 1), at(1, l)});
      tris.insert(tris.end(), {1, at(stacks - 1, l), at(stacks - 1, l + 1)});
      for (int s = 1; s + 1 < stacks; s++)
        tris.insert(tris.end(), {at(s, l), at(s, l + 1), at(s + 1, l), at(s, l + 1),
                                 at(s + 1, l + 1), at(s + 1, l)});
    }
    make(points, tris);
  }
  SoMFVec3f& coords() { return ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point; }
  SoMFInt32& index() { return ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex; }
  YqnTarvoKit* kit = nullptr;
};

// Edges used by other than exactly two faces: holes, borders or folds.
int badEdges(const SoMFInt32& index) {
  std::map<std::pair<int, int>, int> uses;
  for (int p = 0; p + 3 < index.getNum(); p += 4) {
    // A face that starts with a negative value is empty, so it has no edges to count.
    if (index[p] < 0) continue;
    for (int c = 0; c < 3; c++) {
      int a = index[p + c], b = index[p + (c + 1) % 3];
      // Neighbouring faces run along their common edge in opposite directions. Putting the smaller
      // number first makes both count for the same edge.
      uses[{std::min(a, b), std::max(a, b)}]++;
    }
  }
  int bad = 0;
  for (auto& use : uses) bad += use.second != 2;
  return bad;
}

TEST_F(Reduce, KindsOfAFlatGrid) {
  grid(5, 0);
  YqnFacesVertexArr array(kit);
  array.classify(0.5f, nullptr, 0);
  // Point 12 is the centre, 2 the middle of the bottom border and 0 a corner, which counts as
  // border too.
  EXPECT_EQ(array.getVertex(12).kind, YqnFacesVertex::SMOOTH);
  EXPECT_EQ(array.getVertex(2).kind, YqnFacesVertex::BOUNDARY);
  EXPECT_EQ(array.getVertex(0).kind, YqnFacesVertex::BOUNDARY);
  const int32_t* ix = index().getValues(0);
  // A positive result is the number of faces that go with the point: two inside the surface, one
  // on the border.
  EXPECT_EQ(array.canReduceVertex(12, 0, 0, ix), 2);
  EXPECT_EQ(array.canReduceVertex(2, 0, 0, ix), 1);
  EXPECT_EQ(array.getVertex(24).getNumTri(), 1);
}

TEST_F(Reduce, FlatAndBorderVerticesGoAtThresholdZero) {
  grid(5, 0);
  int before = YqnFacesUtil::getNumFaces(index());
  SoMFInt32 only;
  only.setValue(12);
  YqnFacesVertexArr array(kit);
  array.classify(0.5f, nullptr, 0);
  // No separate face list is passed, so the object's own index is reduced. The list with a single
  // entry limits the work to point 12, and on a flat surface removing it costs nothing, so a
  // threshold of 0 will do.
  int faces = array.reduce(0, 0, &only, 1, nullptr, nullptr, 0);
  EXPECT_EQ(faces, before - 2);
  // Point 2 in the middle of the bottom border: its faces lose one.
  int border = array.getVertex(2).getNumTri();
  only.setValue(2);
  faces = array.reduce(0, 0, &only, 1, nullptr, nullptr, 0);
  EXPECT_EQ(faces, before - 2 - 1);
  EXPECT_EQ(border, 3);
  // Purged before the scan, so that the loop looks at the faces still in use: 32 - 3 = 29.
  YqnFacesUtil::purgeIx(index());
  EXPECT_EQ(YqnFacesUtil::getNumFaces(index()), before - 3);
  for (int i = 0; i < index().getNum(); i++) {
    EXPECT_NE(index()[i], 12);
    EXPECT_NE(index()[i], 2);
  }
}

TEST_F(Reduce, CreaseVerticesStayOffTheirLine) {
  grid(7, 1.0f);
  YqnFacesVertexArr array(kit);
  array.classify(0.3f, nullptr, 0);
  // Point (3, 3) lies on the fold line x = 3.
  EXPECT_EQ(array.getVertex(3 * 7 + 3).kind, YqnFacesVertex::CREASE);
  // Moves the point 0.5 away from the straight line between its neighbours on the fold, far more
  // than the threshold of 0.01. The points have changed, so classify must run again before the
  // question is asked.
  coords().set1Value(3 * 7 + 3, SbVec3f(3, 3.0f, -0.5f));
  array.classify(0.3f, nullptr, 0);
  EXPECT_EQ(array.canReduceVertex(3 * 7 + 3, 0.01f, 1, index().getValues(0)), 0);
}

// Halved as an editing command would: an undo step holding the points and
// the faces first, passes with a growing threshold, then a clean.
TEST_F(Reduce, SphereHalvesWithoutHolesAndUndoRestoresIt) {
  // 100 slices and 51 stacks give 100 x 50 x 2 = 10000 triangles.
  sphere(100, 51);
  ASSERT_EQ(YqnFacesUtil::getNumFaces(index()), 10000);
  ASSERT_EQ(badEdges(index()), 0);
  YqtUndo::init(nullptr);
  YqtUndo::setState(YqtUndo::RECORDING);
  // The step has to hold the coordinates and the shape before anything is changed, or undo would
  // bring back reduced data.
  YqtUndoNode* step = new YqtUndoNode("Reduce", kit->getPart("coordinate3", TRUE), nullptr,
                                      nullptr, nullptr, 0, 1, 0, 1);
  step->addNode(kit->getPart("shape", TRUE), nullptr);
  YqtUndo::set(step, 0);
  std::vector<SbVec3f> pointsBefore(coords().getValues(0), coords().getValues(0) + coords().getNum());
  std::vector<int32_t> facesBefore(index().getValues(0), index().getValues(0) + index().getNum());
  const int target = 5000;
  SoMFInt32 work;
  // Reduction writes to this copy, and its result goes into the object after each pass.
  work.copyFrom(index());
  int faces = 10000;
  // The callback captures nothing, so it reads its goal from a static.
  static int goal;
  goal = target;
  // The threshold doubles from 0.05 and the loop ends at 100, so there are at most 11 passes even
  // if the target is never reached.
  for (float threshold = 0.05f; faces > target && threshold < 100; threshold *= 2) {
    // Built anew for each pass, because the last one changed the object's faces and the old
    // neighbours and kinds no longer hold.
    YqnFacesVertexArr array(kit);
    array.classify(0.5f, nullptr, 0);
    faces = array.reduce(threshold, 0, nullptr, 0, &work, [](YqnFacesVertexArr*, int count) {
      // Gives 1 while more faces than the goal are left and 0 once it is reached.
      return count > goal ? 1 : 0;
    }, 0);
    // The next pass works on the reduced faces.
    index().copyFrom(work);
  }
  // Points and faces are cleaned together: when points are dropped, the indices must follow the
  // new numbering.
  YqnFacesUtil::clean(coords(), index());
  int left = YqnFacesUtil::getNumFaces(index());
  EXPECT_NEAR(left, target, target * 0.05);
  EXPECT_EQ(badEdges(index()), 0);
  EXPECT_LT(coords().getNum(), (int)pointsBefore.size());

  YqtUndo::undo(1);
  EXPECT_EQ(std::vector<SbVec3f>(coords().getValues(0), coords().getValues(0) + coords().getNum()),
            pointsBefore);
  EXPECT_EQ(std::vector<int32_t>(index().getValues(0), index().getValues(0) + index().getNum()),
            facesBefore);
  EXPECT_EQ(badEdges(index()), 0);
  YqtUndo::close();
}

// Large objects are classified, and their normals smoothed, in chunks on a
// few threads: the kinds, the reduced faces and the normals are those of one
// thread.
TEST_F(Reduce, SplittingTheWorkOverThreadsChangesNothing) {
  struct Outcome {
    std::vector<int> kinds;
    std::vector<int32_t> faces;
    std::vector<SbVec3f> normals;
  };
  auto run = [&](int threads) {
    // The thread limit is shared by the whole process, so it is set back to 4 before the run
    // returns.
    YqnFacesChunks::mostThreads() = threads;
    sphere(400, 260);  // 103,600 points, 207,200 triangles
    Outcome out;
    SoMFInt32 work;
    work.copyFrom(index());
    YqnFacesVertexArr array(kit);
    array.classify(0.5f, nullptr, 0);
    for (int v = 0; v < array.getNumVertices(); v++) out.kinds.push_back(array.getVertex(v).kind);
    // Reduces the copy, so the normals made below are still those of the full sphere.
    array.reduce(0.2f, 1, nullptr, 0, &work, nullptr, 0);
    out.faces.assign(work.getValues(0), work.getValues(0) + work.getNum());
    YqnTarvoKit::geomChanged(kit);
    const SoMFVec3f& normals = ((SoNormal*)kit->getPart("normal", TRUE))->vector;
    out.normals.assign(normals.getValues(0), normals.getValues(0) + normals.getNum());
    kit->unref();
    // Cleared so that TearDown does not release the kit a second time.
    kit = nullptr;
    YqnFacesChunks::mostThreads() = 4;
    return out;
  };
  Outcome alone = run(1), split = run(4);
  EXPECT_EQ(split.kinds, alone.kinds);
  EXPECT_EQ(split.faces, alone.faces);
  // Two empty lists would also be equal, so this makes sure there are normals to compare.
  EXPECT_FALSE(alone.normals.empty());
  // The normals are compared exactly, with no tolerance, so splitting the work must not change
  // even the rounding of the sums.
  EXPECT_EQ(split.normals, alone.normals);
}

TEST_F(Reduce, ACopyOfTheFacesLeavesTheObjectAlone) {
  sphere(20, 11);
  SoMFInt32 work;
  work.copyFrom(index());
  std::vector<int32_t> before(index().getValues(0), index().getValues(0) + index().getNum());
  YqnFacesVertexArr array(kit);
  array.classify(0.5f, nullptr, 0);
  // The threshold of 50 is far above the size of a sphere of radius 1, so many of its 400 faces
  // go, but from the copy alone.
  int faces = array.reduce(50, 0, nullptr, 0, &work, nullptr, 0);
  EXPECT_LT(faces, 400);
  EXPECT_EQ(std::vector<int32_t>(index().getValues(0), index().getValues(0) + index().getNum()),
            before);
}

}  // namespace
