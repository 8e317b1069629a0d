// Vertices, lines, polygons, triangles and primitive sets.
#include <gmock/gmock.h>

#include "KernelFixture.h"

using testing::ElementsAre;
using testing::FloatNear;

namespace {

// Exercises vertices, lines, polygons, triangles and primitive sets, with the fixture supplying
// the kernel and collecting the message boxes. An accepted addition returns its index, while a
// refused one returns -1, reports itself and leaves the count unchanged. Normals travel in steps:
// computePlane() gives a polygon its normal, addFaceNormal() adds it to a vertex's sum, and
// computeNormal() turns that sum into a unit vector. The sum therefore has to be reset before the
// first face is added.
std::vector<float> of(const vectorClass& v) { return {v.x, v.y, v.z}; }

TEST_F(QuilletKernel, DuplicateAndSurplusVerticesAreRefused) {
  vertexClass a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
  lineClass line;
  polygonClass polygon;
  triangleClass triangle;
  EXPECT_EQ(line.addVertex(&a), 0);
  EXPECT_EQ(line.addVertex(&a), -1);
  EXPECT_EQ(polygon.addVertex(&a), 0);
  EXPECT_EQ(polygon.addVertex(&a), -1);
  for (vertexClass* v : {&a, &b, &c}) triangle.addVertex(v);
  // The triangle is full and also holds a already. The message names the duplicate, so that check
  // comes before the one for room.
  EXPECT_EQ(triangle.addVertex(&a), -1);
  EXPECT_EQ(triangle.addVertex(&d), -1);  // no room for a fourth
  EXPECT_EQ(line.getCount(), 1);
  EXPECT_EQ(polygon.getCount(), 1);
  EXPECT_EQ(triangle.count, 3);
  EXPECT_THAT(texts(), ElementsAre("[lineClass::addVertex] - Duplicate vertex not added",
                                   "[polygonClass::addVertex] - Duplicate vertex not added",
                                   "[triangleClass::addVertex] - Duplicate vertex not added",
                                   "[triangleClass::addVertex] - Triangle has three vertices already"));
  // Plain warnings without a choice: the caller learns of the refusal from the return value.
  for (const Box& box : boxes) EXPECT_EQ(box.type, MB_ICONWARNING);
}

TEST_F(QuilletKernel, LinesAndPolygonsGrowAndKeepTheirOrder) {
  std::vector<vertexClass*> vertices;
  for (int i = 0; i < 10; ++i) vertices.push_back(new vertexClass(float(i), 0, 0));
  lineClass line;
  polygonClass polygon;
  for (vertexClass* v : vertices) line.addVertex(v);
  for (int i = 0; i < 8; ++i) polygon.addVertex(vertices[i]);
  // The texture coordinates must grow together with the vertices, or this write would land outside
  // their storage.
  polygon.texCoords[7].u = 0.5f;  // room for all eight entries
  for (int i = 0; i < 10; ++i) EXPECT_EQ(line.getVertex(i), vertices[i]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(polygon.getVertex(i), vertices[i]);
  EXPECT_EQ(line.getVertex(-1), nullptr);
  // Index 10 is one past the last of ten vertices; indices outside the range give nullptr.
  EXPECT_EQ(line.getVertex(10), nullptr);
  EXPECT_EQ(polygon.getVertex(8), nullptr);
}

TEST_F(QuilletKernel, PlanesAndVertexNormals) {
  vertexClass a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(0, 0, 1), alone(5, 5, 5);
  polygonClass two, front, side;
  two.addVertex(&a);
  two.addVertex(&b);
  // Two points span no plane, so the normal stays zero.
  two.computePlane();
  EXPECT_EQ(of(two.normal), (std::vector<float>{0, 0, 0}));
  for (vertexClass* v : {&a, &b, &c}) front.addVertex(v);
  front.computePlane();
  // The first three entries are the normal and the fourth the offset, which is 0 because the plane
  // passes through the origin.
  EXPECT_THAT(std::vector<float>(front.plane, front.plane + 4), ElementsAre(0, 0, 1, 0));
  EXPECT_THAT(of(front.normal), ElementsAre(0, 0, 1));
  // The order of the vertices sets the direction: y cross z gives +x, and the reverse order would
  // give -x.
  for (vertexClass* v : {&a, &c, &d}) side.addVertex(v);
  side.computePlane();
  EXPECT_THAT(of(side.normal), ElementsAre(1, 0, 0));

  for (vertexClass* v : {&a, &alone}) v->resetNormalSum();
  a.addFaceNormal(&front);
  a.addFaceNormal(&side);
  a.computeNormal();
  alone.computeNormal();
  // The two face normals add up to (1, 0, 1), which has length 1.4142, so each non-zero part
  // becomes 0.7071.
  EXPECT_THAT(of(a.normal), ElementsAre(FloatNear(0.7071f, 1e-4), 0, FloatNear(0.7071f, 1e-4)));
  // No face was added, so the sum is zero and has no direction; the normal falls back to +z.
  EXPECT_THAT(of(alone.normal), ElementsAre(0, 0, 1));
}

TEST_F(QuilletKernel, PolygonColoursReachTrianglesAndMaterialsButNotVertices) {
  auto* box = new geometryClass(1, 1, 1, 0, 0);
  auto* polygon = static_cast<polygonClass*>(box->polygons.list.head()->item);
  auto* material = new materialClass;
  polygon->material = material;
  auto* triangle = static_cast<triangleClass*>(polygon->triangles.list.head()->item);
  // The polygon and its first triangle share one material, so the colour arrives at the same
  // object by either way.
  triangle->material = material;
  polygon->setColor(0.25f, 0.5f, 0.75f, 1);
  float diffuse[4];
  material->getProperty(1, diffuse);
  // Property 1 takes over the polygon's colour, so anything else using this material changes with
  // it.
  EXPECT_THAT(std::vector<float>(diffuse, diffuse + 4), ElementsAre(0.25f, 0.5f, 0.75f, 1));
  for (auto* n = polygon->triangles.list.head(); n; n = n->next)
    EXPECT_EQ(static_cast<triangleClass*>(n->item)->color[2], 0.75f);
  // The vertex keeps its own colour, 1 and not 0.75.
  EXPECT_EQ(polygon->vertices[0]->color[2], 1);
}

TEST_F(QuilletKernel, SetsTakeOnlyTheirOwnKind) {
  geoPrimSetClass lines(geoPrimSetClass::LINES);
  polygonClass polygon;
  triangleClass triangle;
  lineClass line;
  EXPECT_EQ(lines.addPrimitive(&polygon), -1);
  EXPECT_EQ(lines.addPrimitive(&line), 0);
  geoPrimSetClass polygons(geoPrimSetClass::POLYGONS);
  // Triangles do not pass as polygons, although they too are filled shapes.
  EXPECT_EQ(polygons.addPrimitive(&triangle), -1);
  EXPECT_EQ(polygons.addPrimitive(&line), -1);
  EXPECT_EQ(lines.getCount(), 1);
  EXPECT_EQ(polygons.list.count(), 0);
  // Each message names the kind of primitive that was offered, not the kind the set holds.
  EXPECT_THAT(texts(), ElementsAre("[geoPrimSetClass::addPrimitive] - PRIMITIVE SET IS NOT POLYGONS",
                                   "[geoPrimSetClass::addPrimitive] - PRIMITIVE SET IS NOT TRIANGLES",
                                   "[geoPrimSetClass::addPrimitive] - PRIMITIVE SET IS NOT LINE"));
  EXPECT_EQ(boxes[0].type, MB_ICONERROR);
}

TEST_F(QuilletKernel, FullVertexTableLeavesTheVertexWithoutSlot) {
  std::vector<vertexClass*> made;
  // The table takes exactly 25000 vertices; this loop fills it without a message.
  for (int i = 0; i < 25000; ++i) made.push_back(new vertexClass(0, 0, 0));
  auto* extra = new vertexClass(1, 1, 1);
  // The vertex itself is built, but an index of -1 marks it as unknown to the table.
  EXPECT_EQ(extra->tableIndex, -1);
  EXPECT_THAT(texts(), ElementsAre("[quilletClass::addVertex] - MAX VERTICIES EXCEEDED"));
  delete extra;
}

}  // namespace
