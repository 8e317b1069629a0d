/*
 * Holds the clipboard copies and frees them, leaving each list empty so that freeing again does
 * nothing.
 */
#include "store/PasteBuffers.h"

#include "store/RecordLife.h"
#include "store/Records.h"
#include "store/Structure.h"

Polygon *PolygonPaste = nullptr;
Vertex *PolygonPasteVertices = nullptr;
Vertex *VertexPaste = nullptr;

namespace {

void FreeClipPolygon(Polygon *polygon) {
  while (polygon) {
    // Read before the record is freed, since FreePolygon poisons NextInOwner. Siblings are walked
    // by this loop and children by recursion, so the call depth follows the nesting.
    Polygon *next = polygon->NextInOwner;
    FreeClipPolygon(polygon->FirstChild);
    DeletePolygonBeadList(polygon->FirstBead, 0);
    FreePolygon(polygon);
    polygon = next;
  }
}

}  // namespace

void FreePolygonPaste() {
  FreeClipPolygon(PolygonPaste);
  PolygonPaste = nullptr;
  while (PolygonPasteVertices) {
    Vertex *next = PolygonPasteVertices->Next;
    FreeVertex(PolygonPasteVertices);
    PolygonPasteVertices = next;
  }
}

void FreeVertexPaste() {
  while (VertexPaste) {
    Vertex *next = VertexPaste->Next;
    FreeVertex(VertexPaste);
    VertexPaste = next;
  }
}
