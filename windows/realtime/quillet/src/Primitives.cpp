/*
 * Makes vertices, lines, polygons and triangles, and the typed sets that hold them for the
 * drawers. Vertices and polygons enter themselves in the kernel's tables when made and clear their
 * slot when destroyed. Lines, polygons and triangles point to vertices they do not delete, and
 * answer -1 when they refuse one. Vertex normals take three steps in this order: reset the sums,
 * add the normal of each adjoining polygon, whose plane must be computed by then, and compute the
 * average.
 */
#include "quillet/Primitives.h"

#include <string.h>

#include "quillet/Kernel.h"
#include "quillet/Material.h"
#include "quillet/Report.h"

vertexClass::vertexClass(float x, float y, float z) : position(x, y, z) {
  requireKernel("NO quilletClass instance present! for\nvertexClass constructor");
  enter();
}

vertexClass::vertexClass(const point3& p) : position(p) { enter(); }

void vertexClass::enter() {
  // Without a kernel the vertex stays out of the table. The destructor makes the same test, so a
  // vertex may be destroyed after quilletInstance has become null.
  if (quilletInstance) tableIndex = quilletInstance->addVertex(this);
}

vertexClass::~vertexClass() {
  if (quilletInstance && tableIndex >= 0) quilletInstance->clearVertex(tableIndex);
}

void vertexClass::resetNormalSum() {
  normalSum.set(0, 0, 0);
  useCount = 0;
}

void vertexClass::addFaceNormal(const polygonClass* polygon) {
  ++useCount;
  normalSum += polygon->normal;
}

// Averages what addFaceNormal gathered. Face normals (1,0,0) and (0,1,0) sum to (1,1,0), halve to
// (0.5,0.5,0) and come out as about (0.707,0.707,0). With ownNormal set, the direction is kept and
// only the length is brought to one.
void vertexClass::computeNormal() {
  if (!ownNormal) {
    normal = normalSum;
    // No polygon was added, so there is nothing to divide by; +z serves as a unit default.
    if (useCount <= 0) {
      normal.set(0, 0, 1);
      return;
    }
    normal /= float(useCount);
  }
  normal.Unit();
}

void pointClass::setColor(float r, float g, float b, float a) {
  color[0] = r, color[1] = g, color[2] = b, color[3] = a;
}

namespace {

template <typename T>
void grow(T*& array, int count, int room) {
  // The empty parentheses zero the new cells, so pointers past count are null. room must be at
  // least count.
  T* larger = new T[room]();
  for (int i = 0; i < count; ++i) larger[i] = array[i];
  delete[] array;
  array = larger;
}

bool holds(vertexClass* const* vertices, int count, const vertexClass* vertex) {
  for (int i = 0; i < count; ++i)
    if (vertices[i] == vertex) return true;
  return false;
}

void setDiffuse(materialClass* material, const float color[4]) {
  if (material) material->setProperty(1, color[0], color[1], color[2], color[3]);
}

}  // namespace

lineClass::lineClass() : vertices(new vertexClass*[3]()) {}
lineClass::~lineClass() { delete[] vertices; }

int lineClass::addVertex(vertexClass* vertex) {
  if (holds(vertices, count, vertex)) {
    showWarningBox("[lineClass::addVertex] - Duplicate vertex not added");
    return -1;
  }
  if (count == room) grow(vertices, count, ++room);
  vertices[count] = vertex;
  return count++;
}

vertexClass* lineClass::getVertex(int index) const {
  return index < 0 || index >= count ? nullptr : vertices[index];
}

void lineClass::setColor(float r, float g, float b, float a) {
  color[0] = r, color[1] = g, color[2] = b, color[3] = a;
  setDiffuse(material, color);
}

polygonClass::polygonClass() {
  requireKernel("NO quilletClass instance present! for\npolygonClass constructor");
  vertices = new vertexClass*[5]();
  texCoords = new texCoordClass[5]();
  // requireKernel returns only if a kernel exists, so the pointer needs no test here.
  tableIndex = quilletInstance->addPolygon(this);
}

polygonClass::~polygonClass() {
  // The polygon owns its triangles. The list frees its nodes but not their items, so these are
  // deleted here.
  for (auto* n = triangles.list.head(); n; n = n->next) delete static_cast<triangleClass*>(n->item);
  delete[] vertices;
  delete[] texCoords;
  if (quilletInstance && tableIndex >= 0) quilletInstance->clearPolygon(tableIndex);
}

int polygonClass::addVertex(vertexClass* vertex) {
  if (holds(vertices, count, vertex)) {
    showWarningBox("[polygonClass::addVertex] - Duplicate vertex not added");
    return -1;
  }
  // The constructor made five cells, so growth starts with the sixth vertex. Both arrays grow
  // together because a corner has the same index in each.
  if (count >= 5 && count >= room) {
    room = count + 1;
    grow(vertices, count, room);
    grow(texCoords, count, room);
  }
  vertices[count] = vertex;
  return count++;
}

vertexClass* polygonClass::getVertex(int index) const {
  return index < 0 || index >= count ? nullptr : vertices[index];
}

// Takes the plane ax + by + cz + d = 0 through the first three corners. Corners (0,0,2), (1,0,2)
// and (0,1,2) give (0,0,1,-2) and the normal (0,0,1). plane keeps its unscaled values; only normal
// is made unit length. With fewer than three corners both stay as they were.
void polygonClass::computePlane() {
  if (count < 3) return;
  const point3& p0 = vertices[0]->position;
  const point3& p1 = vertices[1]->position;
  const point3& p2 = vertices[2]->position;
  float x0 = p0.x, y0 = p0.y, z0 = p0.z, x1 = p1.x, y1 = p1.y, z1 = p1.z;
  float x2 = p2.x, y2 = p2.y, z2 = p2.z;
  plane[0] = y0 * (z1 - z2) + y1 * (z2 - z0) + y2 * (z0 - z1);
  plane[1] = z0 * (x1 - x2) + z1 * (x2 - x0) + z2 * (x0 - x1);
  plane[2] = x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1);
  plane[3] = -(x0 * (y1 * z2 - y2 * z1) + x1 * (y2 * z0 - y0 * z2) + x2 * (y0 * z1 - y1 * z0));
  normal.set(plane[0], plane[1], plane[2]);
  normal.Unit();
}

void polygonClass::setColor(float r, float g, float b, float a) {
  color[0] = r, color[1] = g, color[2] = b, color[3] = a;
  setDiffuse(material, color);
  // Triangles have a colour and material of their own, so the change must be passed down.
  for (auto* n = triangles.list.head(); n; n = n->next)
    static_cast<triangleClass*>(n->item)->setColor(r, g, b, a);
}

int triangleClass::addVertex(vertexClass* vertex) {
  if (holds(vertices, count, vertex)) {
    showWarningBox("[triangleClass::addVertex] - Duplicate vertex not added");
    return -1;
  }
  if (count == 3) {
    showWarningBox("[triangleClass::addVertex] - Triangle has three vertices already");
    return -1;
  }
  vertices[count] = vertex;
  return count++;
}

void triangleClass::setColor(float r, float g, float b, float a) {
  color[0] = r, color[1] = g, color[2] = b, color[3] = a;
  setDiffuse(material, color);
}

geoPrimSetClass::geoPrimSetClass(int kind_) : kind(kind_) {}

// The pointer is stored untyped, so kind is what tells a reader how to cast it back. The returned
// index is also the node's key, which lets list.find(index) lead back to the primitive.
int geoPrimSetClass::add(void* primitive, int wanted, const char* complaint) {
  if (kind != wanted) {
    // Not stored: the drawers take every member for one of the set's kind.
    showErrorBox(complaint);
    return -1;
  }
  list.append(primitive, count);
  return count++;
}

int geoPrimSetClass::addPrimitive(polygonClass* p) {
  return add(p, POLYGONS, "[geoPrimSetClass::addPrimitive] - PRIMITIVE SET IS NOT POLYGONS");
}
int geoPrimSetClass::addPrimitive(triangleClass* t) {
  return add(t, TRIANGLES, "[geoPrimSetClass::addPrimitive] - PRIMITIVE SET IS NOT TRIANGLES");
}
int geoPrimSetClass::addPrimitive(lineClass* l) {
  return add(l, LINES, "[geoPrimSetClass::addPrimitive] - PRIMITIVE SET IS NOT LINE");
}
int geoPrimSetClass::addPrimitive(pointClass* p) {
  return add(p, POINTS, "[geoPrimSetClass::addPrimitive] - PRIMITIVE SET IS NOT POINTS");
}
