// The drawable primitives: shared vertices, points, open lines, convex
// polygons with their fan of triangles, and the sets that hold them.
#pragma once

#include "quillet/Maths.h"

class materialClass;
class textureClass;

// A vertex is shared by pointer between primitives, so moving it or changing its normal or colour
// shows in each primitive that points to it.
class vertexClass {
 public:
  vertexClass(float x, float y, float z);
  explicit vertexClass(const point3& position);
  ~vertexClass();
  void setPosition(float x, float y, float z) { position.set(x, y, z); }
  void getPosition(point3& out) const { out = position; }
  void resetNormalSum();
  void addFaceNormal(const class polygonClass* polygon);
  void computeNormal();

  int useCount = 0;
  int tableIndex = -1;
  vectorClass normalSum;
  point3 position;
  vectorClass normal;
  // Used for a polygon or triangle only when that face has vertexColors set; otherwise the colour
  // of the face is sent.
  float color[4] = {1, 1, 1, 1};
  int geometryIndex = -1;
  int ownNormal = 0;

 private:
  void enter();
};

// The drawers pass the address of u as a float array, so u, v and w must stay adjacent and in this
// order.
struct texCoordClass {
  float u = 0, v = 0, w = 0;
};

class pointClass {
 public:
  // The vertex may be null while the point is being set up, but drawPointList reads through it, so
  // it must be set before the point is drawn.
  explicit pointClass(vertexClass* v = nullptr) : vertex(v) {}
  void setColor(float r, float g, float b, float a);
  vertexClass* vertex;
  float color[4] = {1, 1, 1, 1};
  materialClass* material = nullptr;
};

class lineClass {
 public:
  lineClass();
  ~lineClass();
  lineClass(const lineClass&) = delete;
  lineClass& operator=(const lineClass&) = delete;
  int addVertex(vertexClass* vertex);
  int getCount() const { return count; }
  vertexClass* getVertex(int index) const;
  void setColor(float r, float g, float b, float a);

  // The drawers read vertices[0] to vertices[count - 1], so count must not run ahead of the filled
  // cells.
  int count = 0;
  vertexClass** vertices;
  materialClass* material = nullptr;
  float color[4] = {1, 1, 1, 1};

 private:
  int room = 3;
};

class geoPrimSetClass {
 public:
  enum { POINTS = 1, LINES = 2, TRIANGLES = 3, POLYGONS = 5 };
  explicit geoPrimSetClass(int kind);
  // Changes only the tag and leaves the stored items alone. The list holds untyped pointers that
  // the drawers cast by assumption, so on a filled set the new kind must still match the items.
  void setType(int newKind) { kind = newKind; }
  int getType() const { return kind; }
  // The overload is picked by the pointer's type, which is the last point where the compiler knows
  // what is being stored.
  int addPrimitive(class polygonClass* polygon);
  int addPrimitive(class triangleClass* triangle);
  int addPrimitive(lineClass* line);
  int addPrimitive(pointClass* point);
  int getCount() const { return count; }
  sLinkClass& getList() { return list; }

  int kind;
  int count = 0;
  sLinkClass list;

 private:
  int add(void* primitive, int wanted, const char* complaint);
};

class triangleClass {
 public:
  triangleClass() = default;
  int addVertex(vertexClass* vertex);
  void setColor(float r, float g, float b, float a);

  int count = 0;
  // With w at 1 a coordinate set only in u and v is complete; a plain texCoordClass starts with w
  // at 0.
  texCoordClass texCoords[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  // Nonzero sends the colour of each vertex, zero the one colour of the face.
  int vertexColors = 0;
  vertexClass* vertices[3] = {nullptr, nullptr, nullptr};
  vectorClass normal;
  float color[4] = {1, 1, 1, 1};
  textureClass* texture = nullptr;
  materialClass* material = nullptr;
};

class polygonClass {
 public:
  polygonClass();
  ~polygonClass();
  polygonClass(const polygonClass&) = delete;
  polygonClass& operator=(const polygonClass&) = delete;
  int addVertex(vertexClass* vertex);
  int getCount() const { return count; }
  vertexClass* getVertex(int index) const;
  geoPrimSetClass* getTriangles() { return &triangles; }
  void computePlane();
  void setColor(float r, float g, float b, float a);

  int count = 0;
  float plane[4] = {0, 0, 0, 0};
  int tableIndex = -1;
  // The fan that the triangle drawers walk. The point, outline and whole-polygon drawers read the
  // vertices array instead, so the two must describe the same shape.
  geoPrimSetClass triangles{geoPrimSetClass::TRIANGLES};
  // Runs parallel to vertices: the coordinate at index i belongs to the vertex at index i. It is
  // read only when the polygon has a texture.
  texCoordClass* texCoords;
  int vertexColors = 0;
  vertexClass** vertices;
  vectorClass normal;
  float color[4] = {1, 1, 1, 1};
  textureClass* texture = nullptr;
  materialClass* material = nullptr;

 private:
  int room = 5;
};
