// Drawing a geometry with its children, its normals and its bounding box.
#include "GeometryNode.h"
#include "quillet/Kernel.h"
#include "quillet/Universe.h"

// The order matters: sums are reset, each polygon's plane is computed and added to its vertices,
// and only then are the vertex normals worked out from the sums. Triangles take the normal of the
// polygon they were cut from.
void geometryClass::computeNormals() {
  for (auto* v = n->vertices.head(); v; v = v->next) static_cast<vertexClass*>(v->item)->resetNormalSum();
  for (auto* p = polygons.list.head(); p; p = p->next) {
    auto* polygon = static_cast<polygonClass*>(p->item);
    polygon->computePlane();
    for (auto* t = polygon->triangles.list.head(); t; t = t->next)
      static_cast<triangleClass*>(t->item)->normal = polygon->normal;
    for (int i = 0; i < polygon->count; ++i) polygon->vertices[i]->addFaceNormal(polygon);
  }
  for (auto* v = n->vertices.head(); v; v = v->next) static_cast<vertexClass*>(v->item)->computeNormal();
}

// Makes a child geometry of white lines around the bounds. It needs a finished geometry with
// vertices, since only finish() fills in the bounds.
void geometryClass::buildBoundingBox() {
  if (!n->finished || n->vertexCount == 0) return;
  const float* lo = n->minimum;
  const float* hi = n->maximum;
  const float corners[8][3] = {{lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]}, {hi[0], hi[1], hi[2]},
                               {lo[0], hi[1], hi[2]}, {lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]},
                               {hi[0], hi[1], lo[2]}, {lo[0], hi[1], lo[2]}};
  if (geometryClass* box = n->boundingBox) {
    for (int i = 0; i < 8; ++i)
      if (vertexClass* v = box->getVertex(i)) v->setPosition(corners[i][0], corners[i][1], corners[i][2]);
    return;
  }
  auto* box = new geometryClass;
  for (const auto& c : corners) box->addVertex(new vertexClass(point3(c[0], c[1], c[2])));
  // Four edges round the +z side, four round the -z side and four joining them.
  const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& edge : edges) {
    auto* line = new lineClass;
    line->addVertex(box->getVertex(edge[0]));
    line->addVertex(box->getVertex(edge[1]));
    line->setColor(1, 1, 1, 1);
    box->addLine(line, 0);
  }
  // The corners were given in the bounds' coordinates, from before centring, so the box is centred
  // by its own finish() just as its owner was.
  box->finish();
  channelClass* channel = quilletInstance ? quilletInstance->getCurrentChannel() : nullptr;
  // A new box starts out visible only if the current channel already shows bounding boxes; with no
  // channel it is hidden.
  box->setPrimitivesDrawn(channel ? (channel->getDrawModeFlags() & DRAW_BOUNDING_BOXES) != 0 : 0);
  n->boundingBox = box;
  addChild(box);
}

// Sets the flag on this geometry's box and goes down through all descendants. The box is itself in
// the child list and is skipped there, having been handled already.
void geometryClass::showBoundingBoxes(int flag) {
  if (n->boundingBox) n->boundingBox->setPrimitivesDrawn(flag);
  for (auto* c = n->children.head(); c; c = c->next) {
    auto* child = static_cast<geometryClass*>(c->item);
    if (child != n->boundingBox) child->showBoundingBoxes(flag);
  }
}

void geometryClass::setDrawModeFlags(int bits) {
  drawModeClass& mode = n->drawMode;
  mode.flags |= bits;
  if (bits & DRAW_MATERIALS) {
    G3dSetCurrentMatt(quilletInstance ? quilletInstance->currentGC : nullptr, 1);
    // The fresh time stamp is what lets this geometry's mode win over the channel's in draw().
    // Bits without a stamp update here change the flags but not which mode wins.
    mode.timeStamp = timeOfDay();
  }
  if (bits & DRAW_STAMP) mode.timeStamp = timeOfDay();
  if (bits & DRAW_BOUNDING_BOXES) {
    showBoundingBoxes(1);
    mode.timeStamp = timeOfDay();
  }
  mode.selectDrawers();
}

void geometryClass::clearDrawModeFlags(int bits) {
  drawModeClass& mode = n->drawMode;
  if (bits & DRAW_NORMALS) mode.flags &= ~DRAW_NORMALS;
  if (bits & DRAW_MATERIALS) {
    mode.flags &= ~DRAW_MATERIALS;
    G3dSetCurrentMatt(quilletInstance ? quilletInstance->currentGC : nullptr, 0);
    mode.timeStamp = timeOfDay();
  }
  if (bits & DRAW_STAMP) {
    mode.flags &= ~DRAW_STAMP;
    mode.timeStamp = timeOfDay();
  }
  if (bits & DRAW_BOUNDING_BOXES) {
    showBoundingBoxes(0);
    mode.flags &= ~DRAW_BOUNDING_BOXES;
    mode.timeStamp = timeOfDay();
  }
  mode.selectDrawers();
}

// Draws the geometry and then its children inside its own transform. An unfinished geometry
// returns at once, and its children are not drawn either.
void geometryClass::draw(G3dHandle gc, drawModeClass* channelMode) {
  if (!n->finished) return;
  // The mode changed last is used whole, without merging flags, and a tie goes to the channel. A
  // geometry stamped 12 under a channel stamped 10 uses its own mode.
  drawModeClass* mode = n->drawMode.timeStamp > channelMode->timeStamp ? &n->drawMode : channelMode;
  // Remembered so that the pop at the end matches the push exactly.
  bool pushed = n->material && (mode->flags & DRAW_MATERIALS);
  if (pushed) pushMaterial(n->material);
  G3dSetActiveStack(gc, 0);
  G3dPushTransform(gc);
  G3dPostMultTransform(gc, n->nodeMatrix.m);
  // Lists are rebuilt only after something marked them stale, so an unchanged geometry skips this
  // work each frame. Normals come first so that they are up to date when the primitives are
  // sorted.
  if (!n->listsCurrent) {
    computeNormals();
    n->renderList.rebuild();
    n->renderList.sortPrimitives(&lines);
    n->renderList.sortPrimitives(&polygons);
    n->listsCurrent = 1;
  }
  if (n->primitivesDrawn) {
    n->renderList.draw(gc, mode);
    if (!points.list.isEmpty()) {
      G3dBeginPrim(gc, G3D_POINTS, points.list.count());
      for (auto* p = points.list.head(); p; p = p->next) {
        auto* point = static_cast<pointClass*>(p->item);
        // Passes the address of x as an array of three floats, so x, y and z must stay adjacent
        // and in that order in point3.
        G3dAddPrimVtxF(gc, &point->vertex->position.x, nullptr, nullptr, point->color);
      }
      G3dEndPrim(gc);
    }
  }
  if (mode->flags & DRAW_NORMALS) {
    static const float white[4] = {1, 1, 1, 1};
    static const float zero[3] = {0, 0, 0};
    auto normalLine = [&](const point3& from, const vectorClass& normal) {
      const float to[3] = {from.x + normal.x, from.y + normal.y, from.z + normal.z};
      G3dBeginPrim(gc, G3D_LINE, 2);
      G3dAddPrimVtxF(gc, &from.x, zero, nullptr, white);
      G3dAddPrimVtxF(gc, to, zero, nullptr, white);
      G3dEndPrim(gc);
    };
    // With shading on, each vertex shows its own normal; with shading 0, the face normal is drawn
    // at every corner of the polygon.
    if (mode->shading != 0) {
      for (auto* v = n->vertices.head(); v; v = v->next) {
        auto* vertex = static_cast<vertexClass*>(v->item);
        normalLine(vertex->position, vertex->normal);
      }
    } else {
      for (auto* p = polygons.list.head(); p; p = p->next) {
        auto* polygon = static_cast<polygonClass*>(p->item);
        for (int i = 0; i < polygon->count; ++i) normalLine(polygon->vertices[i]->position, polygon->normal);
      }
    }
  }
  // Children receive the channel's mode, not the one chosen here, so each compares its own time
  // stamp. They are drawn before the pop because their matrices are relative to this one.
  for (auto* c = n->children.head(); c; c = c->next)
    static_cast<geometryClass*>(c->item)->draw(gc, channelMode);
  G3dPopTransform(gc);
  if (pushed) popMaterial();
}
