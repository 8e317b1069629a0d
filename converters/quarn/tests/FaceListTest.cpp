// Face lists, the edge dictionary and the two scene passes.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <set>
#include <vector>

#include "FaceList.h"
#include "ScenePasses.h"

namespace {

// A separator holding coordinates and one face set.
struct Mesh {
  SoSeparator* root;
  SoCoordinate3* coords;
  SoIndexedFaceSet* faces;
  Mesh(const std::vector<SbVec3f>& points, const std::vector<int32_t>& index) {
    SoDB::init();
    root = new SoSeparator;
    // The children live through this one reference on the root, so coords and faces can be used
    // directly until the destructor drops it.
    root->ref();
    coords = new SoCoordinate3;
    coords->point.setValues(0, (int)points.size(), points.data());
    faces = new SoIndexedFaceSet;
    faces->coordIndex.setValues(0, (int)index.size(), index.data());
    root->addChild(coords);
    root->addChild(faces);
  }
  ~Mesh() { root->unref(); }
  // The caller deletes the list, and does so before the mesh goes, since the list is handed a
  // pointer into the coordinate node and the face set itself.
  FaceList* list() { return new FaceList(coords->point.getValues(0), coords->point.getNum(), faces, false); }
  std::vector<int32_t> index() const {
    return std::vector<int32_t>(faces->coordIndex.getValues(0), faces->coordIndex.getValues(0) + faces->coordIndex.getNum());
  }
};

// The bits of i are the coordinates: bit 0 is x, bit 1 is y and bit 2 is z. Point 5 is thus (x +
// 1, 0, 1), and the index tables below rely on this numbering.
std::vector<SbVec3f> cubePoints(float x = 0) {
  std::vector<SbVec3f> p;
  for (int i = 0; i < 8; i++) p.push_back(SbVec3f(x + (i & 1), (i >> 1) & 1, (i >> 2) & 1));
  return p;
}

// Twelve triangles, all wound inward, of the cube whose first point is `base`.
std::vector<int32_t> inwardCube(int base = 0) {
  // Seen from outside, these run clockwise. In {0, 1, 3, 2}, the side at z = 0, going from 0 to 1
  // to 3 gives a normal along +z, which points into the cube.
  const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  std::vector<int32_t> index;
  for (const auto& q : quads)
    for (const int* t : {q, q + 1}) {
      // The pointer t only tells the two halves of a quad apart: q gives corners 0, 1, 2 and q + 1
      // gives corners 0, 2, 3. The quad {0, 1, 3, 2} becomes the triangles 0 1 3 and 0 3 2, which
      // keep its winding.
      int a = q[0], b = t == q ? q[1] : q[2], c = t == q ? q[2] : q[3];
      index.insert(index.end(), {base + a, base + b, base + c, -1});
    }
  return index;
}

TEST(FaceList, InwardCubeIsTurnedOutwardAndIsClosedTriangles) {
  Mesh cube(cubePoints(), inwardCube());
  FaceList* list = cube.list();
  list->findOrientation();
  // The volume is signed, so a positive one shows that the inward faces were turned.
  EXPECT_GT(list->volume(), 0);
  list->findShapeInfo();
  EXPECT_TRUE(list->closed);
  EXPECT_TRUE(list->allTriangles);
  EXPECT_EQ(list->findBodies(), 1);
  delete list;
  EXPECT_NE(cube.index(), inwardCube());  // the faces were rewritten in place
}

// A single sheet encloses nothing, so there is no outside to turn it to. The order given here has
// its normal along -z and must come back unchanged.
TEST(FaceList, SingleQuadKeepsItsOrderAndIsOpen) {
  Mesh quad({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 3, 2, 1, -1});
  FaceList* list = quad.list();
  list->findOrientation();
  list->findShapeInfo();
  EXPECT_FALSE(list->closed);
  EXPECT_FALSE(list->allTriangles);
  EXPECT_EQ(list->findBodies(), 1);
  delete list;
  EXPECT_EQ(quad.index(), (std::vector<int32_t>{0, 3, 2, 1, -1}));
}

TEST(FaceList, BodiesAreJoinedBySharedVertices) {
  std::vector<SbVec3f> points = cubePoints();
  std::vector<SbVec3f> second = cubePoints(1);  // its point 0 is the first cube's point 1
  // The second cube's point 0 is left out because the first cube already has it, which leaves 8 +
  // 7 = 15 points.
  points.insert(points.end(), second.begin() + 1, second.end());
  std::vector<int32_t> index = inwardCube();
  // With base 7 the second cube's point 1 lands on index 8, the first one appended. Its point 0
  // would land on 7, which belongs to the first cube, so the loop below sends it to the shared
  // point 1.
  std::vector<int32_t> other = inwardCube(7);
  for (int32_t& k : other)
    if (k == 7) k = 1;
  index.insert(index.end(), other.begin(), other.end());
  Mesh touching(points, index);
  FaceList* list = touching.list();
  // The index lists have only point 1 in common and no edge, and that is enough to make one body.
  EXPECT_EQ(list->findBodies(), 1);
  delete list;

  std::vector<int32_t> apart = inwardCube();
  std::vector<int32_t> far = inwardCube(8);
  apart.insert(apart.end(), far.begin(), far.end());
  std::vector<SbVec3f> farPoints = cubePoints();
  std::vector<SbVec3f> more = cubePoints(5);
  farPoints.insert(farPoints.end(), more.begin(), more.end());
  Mesh separate(farPoints, apart);
  list = separate.list();
  // These cubes have no index in common, so the same search now finds two bodies.
  ASSERT_EQ(list->findBodies(), 2);
  std::vector<int> faces, vertices;
  // Bodies count from 0 in this call, so 1 is the second cube, whose points start at 8. The vertex
  // map then gives the place of a point within the body, and -1 for a point outside it: 8 goes to
  // 0, while 0 has no place.
  list->extractBody(1, faces, vertices);
  EXPECT_EQ(faces.size(), 12u);
  EXPECT_EQ(vertices, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(list->vertexMap()[8], 0);
  EXPECT_EQ(list->vertexMap()[0], -1);
  delete list;
}

TEST(FaceList, CreaseAngleKeepsCubeCornersSharpAndSmoothsGentleBends) {
  Mesh cube(cubePoints(), inwardCube());
  FaceList* list = cube.list();
  list->findOrientation();
  SoNormal* normals = new SoNormal;
  normals->ref();
  // The crease angle is in radians, 30 degrees here. Neighbouring cube sides meet at 90 degrees,
  // so they are not smoothed together.
  list->findVertexNormals(normals, cube.faces, 0.5235988f);
  // Twelve triangles but six normals: the two triangles of a side are flat to each other and share
  // one.
  EXPECT_EQ(normals->vector.getNum(), 6);
  std::set<int> atCorner;
  for (int i = 0; i < cube.faces->coordIndex.getNum(); i++)
    if (cube.faces->coordIndex[i] == 0) atCorner.insert(cube.faces->normalIndex[i]);
  // Point 0 lies on three sides and so needs three different normals.
  EXPECT_EQ(atCorner.size(), 3u);
  // The normal index runs in step with the coordinate index, its -1 separators included, so one
  // position can be used in both.
  EXPECT_EQ(cube.faces->normalIndex.getNum(), cube.faces->coordIndex.getNum());
  delete list;

  // Two triangles bent by 10 degrees share one normal at the common edge.
  Mesh bent({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.176f}}, {0, 1, 2, -1, 1, 3, 2, -1});
  list = bent.list();
  list->findVertexNormals(normals, bent.faces, 0.5235988f);
  // Positions 1 and 4 of the index are both point 1, once in each triangle.
  EXPECT_EQ(bent.faces->normalIndex[1], bent.faces->normalIndex[4]);
  delete list;
  normals->unref();
}

// The first face has its three points on one line and so no area. The second names point 1 twice
// in a row but still spans a triangle, so a repeated index alone does not make a face degenerate.
TEST(FaceList, DegenerateFacesGetTheZeroNormalAndRepeatedIndicesNoEdge) {
  Mesh line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {0, 1, 2, -1, 0, 1, 1, 3, -1});
  FaceList* list = line.list();
  EXPECT_TRUE(list->face(0)->degenerate);
  EXPECT_FALSE(list->face(1)->degenerate);
  SoNormal* normals = new SoNormal;
  normals->ref();
  list->findVertexNormals(normals, line.faces, 0.5235988f);
  EXPECT_EQ(normals->vector[line.faces->normalIndex[0]], SbVec3f(0, 0, 0));
  delete list;
  normals->unref();
  // An edge from a point to itself is not stored, and the direction does not matter: 4-5 and 5-4
  // are one edge, counted twice.
  EdgeDict edges(1);
  Face f;
  edges.Add(&f, 4, 4);
  edges.Add(&f, 4, 5);
  edges.Add(&f, 5, 4);
  EXPECT_EQ(edges.count(), 1);
  EXPECT_EQ(edges.Find(5, 4)->count, 2);
}

TEST(FaceList, LargeConnectedMeshesDoNotExhaustTheStack) {
  // The grid has 400 x 400 = 160000 quads joined through their points. A search that called itself
  // from face to face could go that deep, which is what this size is meant to bring out.
  const int n = 400;
  std::vector<SbVec3f> points;
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++) points.push_back(SbVec3f(j, i, (i * j) % 7 * 0.01f));
  std::vector<int32_t> index;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      // A row holds n + 1 points, so a + n + 1 is the point above a, and a + n + 2 the one above
      // and to the right.
      int a = i * (n + 1) + j;
      index.insert(index.end(), {a, a + 1, a + n + 2, a + n + 1, -1});
    }
  Mesh grid(points, index);
  FaceList* list = grid.list();
  list->findOrientation();
  EXPECT_EQ(list->findBodies(), 1);
  delete list;
}

TEST(ScenePasses, SplitBodiesGetNamedSeparatorsAndEveryFaceSetItsNormals) {
  std::vector<int32_t> index = inwardCube();
  // The second cube has its own points 8 to 15 and stands apart at x = 5, so the single face set
  // holds two bodies to split.
  std::vector<int32_t> far = inwardCube(8);
  index.insert(index.end(), far.begin(), far.end());
  std::vector<SbVec3f> points = cubePoints();
  std::vector<SbVec3f> more = cubePoints(5);
  points.insert(points.end(), more.begin(), more.end());
  Mesh two(points, index);
  // The new separators take their names from this one, with the number of the body added.
  two.root->setName("BOXES");
  // The passes share their search as quarn runs them: the split must make
  // the normals pass look for the new face sets.
  SceneSearch search;
  DetachBodies detach;
  detach.share(&search);
  detach.apply(two.root);
  EXPECT_NE(SoNode::getByName("BOXES_0"), nullptr);
  EXPECT_NE(SoNode::getByName("BOXES_1"), nullptr);
  ASSERT_EQ(two.root->getNumChildren(), 1);  // the shared coordinates left with the face set
  FindNormals normals;
  normals.share(&search);
  normals.apply(two.root, true);
  SoSeparator* first = (SoSeparator*)SoNode::getByName("BOXES_0");
  ASSERT_EQ(first->getNumChildren(), 5);
  SoSeparator* body = (SoSeparator*)SoNode::getByName("BOXES_1");
  ASSERT_EQ(body->getNumChildren(), 5);
  EXPECT_TRUE(body->getChild(1)->isOfType(SoShapeHints::getClassTypeId()));
  // A cube is closed, so the normals pass can mark it as solid.
  EXPECT_EQ(((SoShapeHints*)body->getChild(1))->shapeType.getValue(), SoShapeHints::SOLID);
  // A second run leaves face sets with normals alone.
  FindNormals().apply(two.root, true);
  // The body already has its normals, so a pass with a fresh search must not add a second set of
  // nodes.
  EXPECT_EQ(body->getNumChildren(), 5);
}

}  // namespace
