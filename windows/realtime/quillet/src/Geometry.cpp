/*
 * Builds shapes from vertices, lines, polygons and points, and places them in a tree of parents
 * and children. Vertices and primitives are gathered first; finish() then centres the vertices on
 * the origin and moves the offset into the position. Adding more afterwards undoes the centring
 * and clears the finished flag, and draw() shows nothing until finish() has run again. Placement
 * is kept as separate attach, position and rotation matrices, which compose() multiplies into the
 * node matrix on the graphics library's transform stack; world coordinates come from walking node
 * matrices up to the root. That matrix work needs the kernel's current graphics context and is
 * skipped without one.
 */
#include <float.h>

#include <initializer_list>

#include "GeometryNode.h"
#include "quillet/Kernel.h"
#include "quillet/Report.h"
#include "quillet/Universe.h"

namespace {

// Null when there is no kernel. The matrix methods test the result and return early, which leaves
// their matrices as they were.
G3dHandle kernelGC() { return quilletInstance ? quilletInstance->currentGC : nullptr; }

universeClass* currentUniverse() {
  return quilletInstance ? quilletInstance->getCurrentUniverse() : nullptr;
}

}  // namespace

// A kernel must exist first, because the id and the slot both come from it. A full table gives
// slot -1, which clearGeometry() later ignores.
geometryClass::geometryClass() {
  requireKernel("NO quilletClass instance present for\ngeometryClass constructor!");
  n = new node;
  n->owner = this;
  n->id = quilletInstance->newId();
  n->slot = quilletInstance->addGeometry(this);
}

// Builds a box centred on the origin from half sizes, so sx = 2 spans x from -1 to 1. Corners 0 to
// 3 lie on the +z side and 4 to 7 behind them.
geometryClass::geometryClass(float sx, float sy, float sz, int addToCurrent, int boundingBox)
    : geometryClass() {
  float hx = sx / 2, hy = sy / 2, hz = sz / 2;
  const float corners[8][3] = {{-hx, -hy, hz},  {hx, -hy, hz},  {hx, hy, hz},  {-hx, hy, hz},
                               {-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, hy, -hz}, {-hx, hy, -hz}};
  for (const auto& c : corners) addVertex(new vertexClass(point3(c[0], c[1], c[2])));
  // Corners run counter-clockwise seen from outside, which makes the right-handed normal of each
  // face point outward. Keep that order when changing the table.
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 3, 7, 4},
                           {3, 2, 6, 7}, {2, 1, 5, 6}, {1, 0, 4, 5}};
  for (const auto& face : faces) {
    auto* polygon = new polygonClass;
    for (int index : face) polygon->addVertex(getVertex(index));
    // Passes 0 because the eight corners are already in the vertex list; otherwise the six faces
    // would add 24 more entries for the same vertices.
    addPolygon(polygon, 0);
  }
  // Must come before buildBoundingBox(), which does nothing on an unfinished geometry.
  finish();
  if (boundingBox) buildBoundingBox();
  if (addToCurrent && currentUniverse()) addToUniverse(currentUniverse());
}

geometryClass::~geometryClass() {
  for (auto* l = lines.list.head(); l; l = l->next) delete static_cast<lineClass*>(l->item);
  for (auto* p = points.list.head(); p; p = p->next) delete static_cast<pointClass*>(p->item);
  removeTimedCallbacks(this);
  // No list keeps a pointer to a deleted geometry, so a frame drawn after
  // it went cannot reach it.
  if (n->parent) {
    n->parent->n->children.remove(this);
    if (n->parent->n->boundingBox == this) n->parent->n->boundingBox = nullptr;
  }
  // Children outlive their parent. Their link is cleared so that later walks towards the root stop
  // at them and do not read freed memory.
  for (auto* c = n->children.head(); c; c = c->next) static_cast<geometryClass*>(c->item)->n->parent = nullptr;
  if (universeClass* universe = currentUniverse()) universe->removeGeometry(this);
  if (quilletInstance) quilletInstance->clearGeometry(n->slot);
  delete n;
}

void geometryClass::markStale() { n->listsCurrent = 0; }

// The index is the vertex's key in the list, the value getVertex() looks up, and is also written
// into the vertex. Indices count up from 0 in the order of adding.
int geometryClass::addVertex(vertexClass* vertex) {
  // New vertices arrive in the caller's coordinates, so the ones already centred are shifted back
  // first to keep all of them in one space.
  if (n->finished) restoreVertices();
  int index = n->vertexCount++;
  n->vertices.append(vertex, index);
  vertex->geometryIndex = index;
  return index;
}

vertexClass* geometryClass::getVertex(int index) {
  if (index < 0 || index >= n->vertexCount) return nullptr;
  return static_cast<vertexClass*>(n->vertices.find(index));
}

void geometryClass::addLine(lineClass* line, int addVertices) {
  if (line->getCount() == 0) {
    showWarningBox("[geometryClass::addLine] - Line has no vertices");
    return;
  }
  if (n->finished) restoreVertices();
  if (addVertices)
    for (int i = 0; i < line->getCount(); ++i) addVertex(line->getVertex(i));
  lines.addPrimitive(line);
  markStale();
}

// Pass a nonzero addVertices only when the polygon's vertices are not yet in this geometry. An
// empty polygon is refused before anything changes.
void geometryClass::addPolygon(polygonClass* polygon, int addVertices) {
  if (polygon->getCount() == 0) {
    showWarningBox("[geometryClass::addPolygon] - Polygon has no vertices");
    return;
  }
  if (n->finished) restoreVertices();
  if (addVertices)
    for (int i = 0; i < polygon->getCount(); ++i) addVertex(polygon->getVertex(i));
  polygons.addPrimitive(polygon);
  // Splits the polygon into a fan around corner 0, which suits convex outlines. Four corners give
  // (0, 1, 2) and (0, 2, 3); fewer than three give no triangle.
  for (int i = 1; i + 1 < polygon->getCount(); ++i) {
    auto* triangle = new triangleClass;
    const int corners[3] = {0, i, i + 1};
    for (int k = 0; k < 3; ++k) {
      // Triangles point at the polygon's own vertices, so a moved vertex moves both. Texture
      // coordinates, colour, texture and material are copied as they stand now, so set them on the
      // polygon before adding it.
      triangle->addVertex(polygon->vertices[corners[k]]);
      triangle->texCoords[k].u = polygon->texCoords[corners[k]].u;
      triangle->texCoords[k].v = polygon->texCoords[corners[k]].v;
    }
    for (int k = 0; k < 4; ++k) triangle->color[k] = polygon->color[k];
    triangle->texture = polygon->texture;
    triangle->material = polygon->material;
    polygon->triangles.addPrimitive(triangle);
  }
  markStale();
}

// The point's vertex does not join the vertex list here, so finish() neither measures nor shifts
// it unless the caller also passes it to addVertex().
void geometryClass::addPoint(pointClass* point) {
  if (n->finished) restoreVertices();
  points.addPrimitive(point);
  markStale();
}

void geometryClass::finish() {
  float world[3];
  getWorldPosition(world);
  for (int k = 0; k < 3; ++k) {
    // Starting from the opposite extremes lets the first vertex replace both limits on each axis.
    n->minimum[k] = FLT_MAX;
    n->maximum[k] = -FLT_MAX;
  }
  for (auto* v = n->vertices.head(); v; v = v->next) {
    const point3& p = static_cast<vertexClass*>(v->item)->position;
    const float c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
      if (c[k] < n->minimum[k]) n->minimum[k] = c[k];
      if (c[k] > n->maximum[k]) n->maximum[k] = c[k];
    }
  }
  float centre[3];
  for (int k = 0; k < 3; ++k) centre[k] = n->minimum[k] + (n->maximum[k] - n->minimum[k]) * 0.5f;
  // Without vertices the limits would still hold their starting extremes, so bounds and centre are
  // set to zero.
  if (n->vertices.isEmpty())
    for (int k = 0; k < 3; ++k) n->minimum[k] = n->maximum[k] = centre[k] = 0;
  // Only the vertices are shifted; minimum and maximum keep the coordinates from before. Vertices
  // from x = 2 to x = 6 end up at -2 to 2 with a centre of 4, while the bounds still read 2 and 6.
  vectorClass shift(-centre[0], -centre[1], -centre[2]);
  for (auto* v = n->vertices.head(); v; v = v->next)
    static_cast<vertexClass*>(v->item)->position += shift;
  setPosition(centre[0] + world[0], centre[1] + world[1], centre[2] + world[2]);
  n->finished = 1;
  markStale();
}

// Adds the position back to each vertex and zeroes it. Vertices at -2 and 2 with position 4 return
// to 2 and 6.
void geometryClass::restoreVertices() {
  vectorClass back(n->position[0], n->position[1], n->position[2]);
  for (auto* v = n->vertices.head(); v; v = v->next)
    static_cast<vertexClass*>(v->item)->position += back;
  n->position[0] = n->position[1] = n->position[2] = 0;
  n->finished = 0;
}

void geometryClass::setColor(float r, float g, float b, float a) {
  n->color[0] = r, n->color[1] = g, n->color[2] = b, n->color[3] = a;
  // Made on the first call and reused after that. The material enters the kernel's list, which
  // deletes it, so the geometry never does.
  if (!n->material) n->material = new materialClass;
  n->material->setProperty(1, r, g, b, a);
  for (auto* p = polygons.list.head(); p; p = p->next)
    static_cast<polygonClass*>(p->item)->setColor(r, g, b, a);
  for (auto* l = lines.list.head(); l; l = l->next)
    static_cast<lineClass*>(l->item)->setColor(r, g, b, a);
  for (auto* p = points.list.head(); p; p = p->next)
    static_cast<pointClass*>(p->item)->setColor(r, g, b, a);
}

// Elements 3, 7 and 11 are the translation column. Writing them into the node matrix directly
// works without a graphics context, and for a geometry with no parent it gives the translation
// that compose() would.
void geometryClass::setPosition(float x, float y, float z) {
  n->position[0] = x, n->position[1] = y, n->position[2] = z;
  for (matrixClass* m : {&n->positionMatrix, &n->nodeMatrix}) {
    m->m[3] = x;
    m->m[7] = y;
    m->m[11] = z;
  }
}

void geometryClass::getPosition(float out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = n->position[k];
}

// With frame 1 the offset is added as given. For other values it is first turned by the geometry's
// orientation, so it runs along the geometry's own axes.
void geometryClass::translate(vectorClass offset, int frame) {
  if (frame != 1) offset.rotate(n->orientation);
  setPosition(n->position[0] + offset.x, n->position[1] + offset.y, n->position[2] + offset.z);
}

void geometryClass::resetOrientation() {
  n->axes[0].set(1, 0, 0);
  n->axes[1].set(0, 1, 0);
  n->axes[2].set(0, 0, 1);
  n->orientation.setIdentity();
  n->rotation.setIdentity();
  compose();
}

// Sets an absolute orientation. The reset comes first because the axes are turned from their base
// directions, and the quaternion is stored last because the reset would wipe it.
void geometryClass::setOrientation(const quatClass& q) {
  resetOrientation();
  n->rotation.setFromQuat(q);
  compose();
  for (auto& axis : n->axes) axis.rotate(q);
  n->orientation = q;
}

const quatClass& geometryClass::getOrientation() const { return n->orientation; }

void geometryClass::rotateOwnAxis(int axis, float angle) {
  G3dHandle gc = kernelGC();
  if (!gc) return;
  // Copied, not referenced, since the same axis is needed after the matrix work to turn the other
  // two.
  vectorClass k = axis >= 0 && axis <= 2 ? n->axes[axis] : vectorClass();
  G3dSetActiveStack(gc, 0);
  // The library's transform stack serves as a calculator here. Push and pop keep whatever matrix
  // was current, and the product must be read back before the pop.
  G3dPushTransform(gc);
  G3dIdentityTransform(gc);
  n->orientation.rotateAxis(axis, angle);
  const float reversed[3] = {-k.x, -k.y, -k.z};
  G3dRotateTransform(gc, angle, reversed);
  G3dPostMultTransform(gc, n->rotation.m);
  G3dGetTransform(gc, n->rotation.m);
  G3dPopTransform(gc);
  compose();
  if (axis < 0 || axis > 2) return;
  // Turning about an axis leaves that axis unchanged, so only the other two are updated.
  for (int other = 0; other < 3; ++other)
    if (other != axis) n->axes[other].rotateAbout(k, angle);
}

// The node matrix is attach times position times rotation, so a point is rotated first, then
// moved, then taken into the parent's space. Call this after changing the rotation or the attach
// matrix, or the node matrix stays out of date.
void geometryClass::compose() {
  G3dHandle gc = kernelGC();
  if (!gc) return;
  G3dSetActiveStack(gc, 0);
  G3dPushTransform(gc);
  G3dIdentityTransform(gc);
  if (n->parent) G3dPostMultTransform(gc, n->attachMatrix.m);
  G3dPostMultTransform(gc, n->positionMatrix.m);
  G3dPostMultTransform(gc, n->rotation.m);
  G3dGetTransform(gc, n->nodeMatrix.m);
  G3dPopTransform(gc);
}

void geometryClass::getWorldPosition(float out[3]) {
  const float origin[3] = {0, 0, 0};
  localToWorld(origin, out);
}

// Recurses to the root and multiplies on the way back. The attach orientation is the inverse of
// the parent's world orientation when the child was added, so right after attaching those two
// cancel and the child keeps its own orientation.
void geometryClass::getWorldOrientation(quatClass& out) {
  out.setIdentity();
  if (n->parent) {
    n->parent->getWorldOrientation(out);
    out *= n->attachOrientation;
  }
  out *= n->orientation;
}

void geometryClass::localToWorld(const float in[3], float out[3]) {
  point3 p(in[0], in[1], in[2]);
  // Applies the geometry's own matrix first and then each ancestor's, since every node matrix maps
  // into the space of the node above.
  for (geometryClass* g = this; g; g = g->n->parent) g->n->nodeMatrix.transformPoint(p);
  out[0] = p.x, out[1] = p.y, out[2] = p.z;
}

// Undoes the placement in reverse order, first subtracting the position and then turning by the
// inverse orientation. For an unrotated geometry at (5, 0, 0), world (7, 0, 0) becomes local (2,
// 0, 0).
void geometryClass::worldToLocal(const float in[3], float out[3]) {
  float world[3];
  getWorldPosition(world);
  point3 p(in[0] - world[0], in[1] - world[1], in[2] - world[2]);
  quatClass q;
  getWorldOrientation(q);
  q.invert();
  p.rotate(q);
  out[0] = p.x, out[1] = p.y, out[2] = p.z;
}

void geometryClass::getExtent(float out[3]) const {
  for (int k = 0; k < 3; ++k) out[k] = n->maximum[k] - n->minimum[k];
}

void geometryClass::getBounds(float minimum[3], float maximum[3]) const {
  for (int k = 0; k < 3; ++k) minimum[k] = n->minimum[k], maximum[k] = n->maximum[k];
}

// Covers this geometry and its direct children, not deeper ones, and takes each part's unrotated
// size around its world position. A part of width 2 at x = 0 with a child of width 2 at x = 5
// spans -1 to 6, giving size 7 and centre 2.5.
void geometryClass::getCombinedBounds(float centre[3], float size[3]) {
  float minimum[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, maximum[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
  auto take = [&](geometryClass* g) {
    float e[3], q[3];
    g->getExtent(e);
    g->getWorldPosition(q);
    for (int k = 0; k < 3; ++k) {
      if (q[k] - e[k] / 2 < minimum[k]) minimum[k] = q[k] - e[k] / 2;
      if (q[k] + e[k] / 2 > maximum[k]) maximum[k] = q[k] + e[k] / 2;
    }
  };
  for (auto* c = n->children.head(); c; c = c->next)
    if (c->item != n->boundingBox) take(static_cast<geometryClass*>(c->item));
  take(this);
  for (int k = 0; k < 3; ++k) {
    size[k] = maximum[k] - minimum[k];
    centre[k] = minimum[k] + size[k] / 2;
  }
}

const vectorClass& geometryClass::getAxis(int index) const {
  // A shared static, so that the returned reference stays valid for an index out of range.
  static const vectorClass none;
  return index >= 0 && index <= 2 ? n->axes[index] : none;
}

const matrixClass& geometryClass::getNodeMatrix() const { return n->nodeMatrix; }

// Attaches the child without moving it in the world, by storing the inverse of this geometry's
// present placement as the attach matrix. With the parent at (5, 0, 0) and the child at (7, 0, 0),
// the child sits at (2, 0, 0) inside the parent and follows it from then on.
void geometryClass::addChild(geometryClass* child) {
  if (child == n->parent) {
    showErrorBox("ATTEMPTED TO ADD A CHILD THAT IS YOUR PARENT!");
    return;
  }
  G3dHandle gc = kernelGC();
  if (!gc) return;
  quatClass inverse;
  getWorldOrientation(inverse);
  inverse.invert();
  child->n->attachOrientation = inverse;
  float p[3];
  getWorldPosition(p);
  matrixClass turn, shift;
  turn.setFromQuat(inverse);
  shift.translate(-p[0], -p[1], -p[2]);
  G3dSetActiveStack(gc, 0);
  G3dPushTransform(gc);
  G3dIdentityTransform(gc);
  G3dPostMultTransform(gc, turn.m);
  // Multiplied after the turn so that a point is shifted before it is turned, the inverse of
  // turning first and shifting second.
  G3dPostMultTransform(gc, shift.m);
  G3dGetTransform(gc, child->n->attachMatrix.m);
  G3dPopTransform(gc);
  n->children.append(child, -1);
  child->n->parent = this;
  child->compose();
  // The parent's draw() now reaches the child, so the child leaves the universe's own list.
  if (universeClass* universe = currentUniverse()) universe->removeGeometry(child);
}

void geometryClass::removeChild(geometryClass* child) {
  if (!child || child->n->parent != this) return;
  n->children.remove(child);
  // World position and orientation are read while the parent link still stands, because both are
  // computed through it. Setting them after the link is cut keeps the child where it was.
  float p[3];
  child->getWorldPosition(p);
  quatClass q;
  child->getWorldOrientation(q);
  child->n->parent = nullptr;
  child->setPosition(p[0], p[1], p[2]);
  child->setOrientation(q);
  if (universeClass* universe = currentUniverse()) universe->addGeometry(child);
}

void geometryClass::addToUniverse(universeClass* universe) {
  if (universe) universe->addGeometry(this);
}

geometryClass* geometryClass::getParent() const { return n->parent; }
sLinkClass& geometryClass::getChildren() { return n->children; }
geometryClass* geometryClass::getBoundingBox() const { return n->boundingBox; }
int geometryClass::isFinished() const { return n->finished; }
int geometryClass::getSlot() const { return n->slot; }
int geometryClass::getId() const { return n->id; }
int geometryClass::getVertexCount() const { return n->vertexCount; }
materialClass* geometryClass::getMaterial() const { return n->material; }
const float* geometryClass::getColor() const { return n->color; }
drawModeClass* geometryClass::getDrawMode() { return &n->drawMode; }
void geometryClass::setPrimitivesDrawn(int flag) { n->primitivesDrawn = flag; }
int geometryClass::getPrimitivesDrawn() const { return n->primitivesDrawn; }
