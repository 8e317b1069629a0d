/*
 * Works on the current object through the accessors: settles the selection before polygons are
 * made, flips an attribute bit and prints record counts with their sizes. The selected level of
 * detail and sub-object are shared state, and asking whether polygons may be made can change both.
 */
#include "store/ObjectServices.h"

#include <cstdio>

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/StoreHooks.h"

int PolygonCreationAllowed() {
  if (!*SelectedLod()) *SelectedLod() = *FirstLod();
  Lod *lod = *SelectedLod();
  if (!lod->FirstBead) {
    TellUser(195);
    return 0;
  }
  SubObject *sub = *SelectedSubObject();
  // The selected sub-object stays if a bead of this level uses it; otherwise the first bead's
  // takes its place and the windows are marked for redrawing.
  for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next)
    if (bead->SubObject == sub) return 1;
  *SelectedSubObject() = lod->FirstBead->SubObject;
  StoreHooks.DirtyModelWindows();
  if (StructureEditor) DirtyWindow(StructureEditor);
  return 1;
}

void ToggleBillboard() { *ObjectAttributes() ^= 1; }

void ShowObjectInfo() {
  unsigned vertices = 0, polygons = 0, beads = 0;
  for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next) vertices++;
  for (Polygon *polygon = *FirstPolygon(); polygon; polygon = polygon->Next) {
    polygons++;
    // Beads count corners, not vertices: a closed cube with shared vertices gives 8 vertices, 6
    // polygons and 24 beads, printed as 704, 480 and 960 bytes.
    for (PolygonBead *bead = polygon->FirstBead; bead; bead = bead->Next) beads++;
  }
  // The record sizes of the original layout, which the figures have always
  // been given in.
  fprintf(debug, "Object has %d vertices (%u bytes)\n", vertices, vertices * 88);
  fprintf(debug, "Object has %d polygons (%u bytes)\n", polygons, polygons * 80);
  fprintf(debug, "Object has %d polybeads (%u bytes)\n", beads, beads * 40);
  fprintf(debug, "Memory in use:%u\n", MemoryInUse());
}
