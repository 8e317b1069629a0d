// The drawers send primitive sets through G3dBeginPrim, one G3dAddPrimVtxF
// per vertex (the emitters) and G3dEndPrim.
#include "quillet/DrawMode.h"
#include "quillet/Material.h"
#include "quillet/Primitives.h"

namespace {

// This and the two functions below give the address of the first of three adjacent floats, the
// array form that G3dAddPrimVtxF is given.
const float* coordOf(const texCoordClass& t) { return &t.u; }
const float* positionOf(const vertexClass* v) { return &v->position.x; }
const float* normalOf(const vectorClass& n) { return &n.x; }

// Colour rule: the vertex's own colour when the face asks for vertex colours.
template <typename Face>
const float* colorOf(const Face* face, const vertexClass* v) {
  return face->vertexColors ? v->color : face->color;
}

// Vertex normals give smooth shading across a face; the face normal, repeated for each vertex,
// gives flat shading.
enum class Normal { vertex, face };

// Sends the vertices only; the caller opens and closes the primitive, and so may add further
// vertices. Without a texture the coordinate is null.
void emitPolygon(G3dHandle gc, const polygonClass* p, Normal normal) {
  for (int i = 0; i < p->count; ++i) {
    const vertexClass* v = p->vertices[i];
    G3dAddPrimVtxF(gc, positionOf(v), normal == Normal::vertex ? normalOf(v->normal) : normalOf(p->normal),
                   p->texture ? coordOf(p->texCoords[i]) : nullptr, colorOf(p, v));
  }
}

void emitTriangle(G3dHandle gc, const triangleClass* t, Normal normal) {
  for (int i = 0; i < t->count; ++i) {
    const vertexClass* v = t->vertices[i];
    G3dAddPrimVtxF(gc, positionOf(v), normal == Normal::vertex ? normalOf(v->normal) : normalOf(t->normal),
                   t->texture ? coordOf(t->texCoords[i]) : nullptr, colorOf(t, v));
  }
}

// Walks by head() and leaves the list's cursor alone, so a triangle walk can run inside it and a
// caller's own walk is not disturbed. The cast is unchecked: the list must hold polygons only.
template <typename Body>
void eachPolygon(sLinkClass* list, Body body) {
  for (auto* n = list->head(); n; n = n->next) body(static_cast<polygonClass*>(n->item));
}

template <typename Body>
void eachTriangle(polygonClass* p, Body body) {
  for (auto* n = p->triangles.list.head(); n; n = n->next) body(static_cast<triangleClass*>(n->item));
}

// A null material is skipped here and in pop() alike, so the stack stays balanced as long as both
// get the same pointer.
void push(materialClass* m) {
  if (m) pushMaterial(m);
}
void pop(materialClass* m) {
  if (m) popMaterial();
}

void polygonPoints(G3dHandle gc, sLinkClass* list, bool materials) {
  eachPolygon(list, [&](polygonClass* p) {
    // The material is pushed for this polygon alone and popped after its primitive, so it does not
    // carry over to the next.
    if (materials) push(p->material);
    G3dBeginPrim(gc, G3D_POINTS, p->count);
    for (int i = 0; i < p->count; ++i) {
      const vertexClass* v = p->vertices[i];
      G3dAddPrimVtxF(gc, positionOf(v), normalOf(v->normal), nullptr, colorOf(p, v));
    }
    G3dEndPrim(gc);
    if (materials) pop(p->material);
  });
}

void polygonOutlines(G3dHandle gc, sLinkClass* list, bool materials) {
  eachPolygon(list, [&](polygonClass* p) {
    // Leaves before the push, so no pop is missed, and before vertices[0] is read, which an empty
    // polygon does not have.
    if (p->count == 0) return;
    if (materials) push(p->material);
    // One more than the vertices, as the first is sent again to close the outline: a four-sided
    // polygon sends 5.
    G3dBeginPrim(gc, G3D_OUTLINE, p->count + 1);
    emitPolygon(gc, p, Normal::vertex);
    const vertexClass* first = p->vertices[0];
    G3dAddPrimVtxF(gc, positionOf(first), normalOf(first->normal), nullptr, colorOf(p, first));
    G3dEndPrim(gc);
    if (materials) pop(p->material);
  });
}

void triangleOutlines(G3dHandle gc, sLinkClass* list, bool materials) {
  eachPolygon(list, [&](polygonClass* p) {
    if (p->count == 0) return;
    // In a fan the triangles start at the polygon's first vertex, so this one vertex closes each
    // of them. A square with corners 0 to 3 is drawn as 0 1 2 0 and 0 2 3 0.
    const vertexClass* first = p->vertices[0];
    eachTriangle(p, [&](triangleClass* t) {
      if (materials) push(p->material);
      // Three corners and the closing vertex; the triangle must therefore be complete.
      G3dBeginPrim(gc, G3D_OUTLINE, 4);
      emitTriangle(gc, t, Normal::vertex);
      G3dAddPrimVtxF(gc, positionOf(first), normalOf(first->normal), nullptr,
                     t->vertexColors ? first->color : p->color);
      G3dEndPrim(gc);
      if (materials) pop(p->material);
    });
  });
}

void triangles(G3dHandle gc, sLinkClass* list, Normal normal, bool materials) {
  eachPolygon(list, [&](polygonClass* p) {
    // One push covers the whole fan, since the material is taken from the polygon and not from its
    // triangles.
    if (materials) push(p->material);
    eachTriangle(p, [&](triangleClass* t) {
      // The count is fixed while emitTriangle() sends t->count vertices, so the triangle must hold
      // exactly three.
      G3dBeginPrim(gc, G3D_POLYGON, 3);
      emitTriangle(gc, t, normal);
      G3dEndPrim(gc);
    });
    if (materials) pop(p->material);
  });
}

// Sends the polygon as a single primitive from its own vertex array, without using the fan.
void polygons(G3dHandle gc, sLinkClass* list, Normal normal, bool materials) {
  eachPolygon(list, [&](polygonClass* p) {
    if (materials) push(p->material);
    G3dBeginPrim(gc, G3D_POLYGON, p->count);
    emitPolygon(gc, p, normal);
    G3dEndPrim(gc);
    if (materials) pop(p->material);
  });
}

}  // namespace

void drawPointList(G3dHandle gc, sLinkClass* points) {
  // All points share one primitive, unlike lines and polygons, which get one each. The announced
  // count is that of the list, so the loop must send one vertex per item, without skipping.
  G3dBeginPrim(gc, G3D_POINTS, points->count());
  for (auto* n = points->head(); n; n = n->next) {
    auto* point = static_cast<pointClass*>(n->item);
    push(point->material);
    // Points carry no normal, and the colour is the point's own, not that of its vertex.
    G3dAddPrimVtxF(gc, positionOf(point->vertex), nullptr, nullptr, point->color);
    pop(point->material);
  }
  G3dEndPrim(gc);
}

void drawLines(G3dHandle gc, sLinkClass* lines) {
  for (auto* n = lines->head(); n; n = n->next) {
    auto* line = static_cast<lineClass*>(n->item);
    push(line->material);
    // The line stays open: exactly its count of vertices is sent and the first is not repeated.
    G3dBeginPrim(gc, G3D_LINE, line->count);
    for (int i = 0; i < line->count; ++i) {
      const vertexClass* v = line->vertices[i];
      // The line's colour is used for each vertex; lines have no switch for vertex colours.
      G3dAddPrimVtxF(gc, positionOf(v), normalOf(v->normal), nullptr, line->color);
    }
    G3dEndPrim(gc);
    pop(line->material);
  }
}

// These wrappers fix the options of the shared functions above. They all have one signature, so
// drawModeClass can hold any of them in its polygonDrawer pointer; the Materials forms push the
// polygon's material, the others leave the stack untouched.
void drawPolygonPoints(G3dHandle gc, sLinkClass* l) { polygonPoints(gc, l, false); }
void drawPolygonPointsMaterials(G3dHandle gc, sLinkClass* l) { polygonPoints(gc, l, true); }
void drawPolygonOutlines(G3dHandle gc, sLinkClass* l) { polygonOutlines(gc, l, false); }
void drawPolygonOutlinesMaterials(G3dHandle gc, sLinkClass* l) { polygonOutlines(gc, l, true); }
void drawTriangleOutlines(G3dHandle gc, sLinkClass* l) { triangleOutlines(gc, l, false); }
void drawTriangleOutlinesMaterials(G3dHandle gc, sLinkClass* l) { triangleOutlines(gc, l, true); }
void drawSmoothTriangles(G3dHandle gc, sLinkClass* l) { triangles(gc, l, Normal::vertex, false); }
void drawSmoothTrianglesMaterials(G3dHandle gc, sLinkClass* l) { triangles(gc, l, Normal::vertex, true); }
void drawFlatTriangles(G3dHandle gc, sLinkClass* l) { triangles(gc, l, Normal::face, false); }
void drawFlatTrianglesMaterials(G3dHandle gc, sLinkClass* l) { triangles(gc, l, Normal::face, true); }
// The whole-polygon forms differ from the triangle forms above in sending one primitive per
// polygon in place of one per triangle.
void drawSmoothPolygons(G3dHandle gc, sLinkClass* l) { polygons(gc, l, Normal::vertex, false); }
void drawSmoothPolygonsMaterials(G3dHandle gc, sLinkClass* l) { polygons(gc, l, Normal::vertex, true); }
void drawFlatPolygons(G3dHandle gc, sLinkClass* l) { polygons(gc, l, Normal::face, false); }
void drawFlatPolygonsMaterials(G3dHandle gc, sLinkClass* l) { polygons(gc, l, Normal::face, true); }
