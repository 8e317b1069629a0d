// Releases a model and everything it owns.
#include <cstdlib>

#include "PackedPolygons.h"
#include "PlexoInternal.h"

namespace {

// Tears a model down from the leaves up: what a record owns goes first, and its link is read
// before the record is freed. Polygons and beads return to their pools instead of free(), a
// sibling list in one step once its beads and children are back.
void FreePolygons(MPolygonPtr list) {
  for (MPolygonPtr p = list; p; p = p->Next) {
    Plexo_FreeBeads(p->FirstBead);
    FreePolygons(p->Child);
  }
  FreePolygonList(list);
}

// Recurses only into Across and loops along Down, so stack depth follows the nesting of the tree
// and not the number of siblings.
void FreeBranches(MBranchPtr b) {
  while (b) {
    MBranchPtr next = b->Down;
    FreeBranches(b->Across);
    free(b->Name);
    free(b);
    b = next;
  }
}

}  // namespace

void Plexo_FreeFile(PlexoFilePtr File) {
  if (!File) return;
  for (PlexoObjectPtr o = File->FirstObject; o;) {
    for (MLodPtr l = o->FirstLod; l;) {
      for (MLodBeadPtr b = l->FirstBead; b;) {
        MLodBeadPtr next = b->Next;
        free(b);
        b = next;
      }
      MLodPtr next = l->Next;
      free(l->Name);
      free(l);
      l = next;
    }
    for (MSubObjectPtr s = o->FirstSubObject; s;) {
      FreePolygons(s->FirstPolygon);
      ForgetPackedPolygons(s);
      MSubObjectPtr next = s->Next;
      free(s->Name);
      free(s);
      s = next;
    }
    PlexoObjectPtr next = o->Next;
    free(o->Name);
    free(o);
    o = next;
  }
  FreeBranches(File->Scene);
  for (MMaterialPtr m = File->FirstMaterial; m;) {
    MMaterialPtr next = m->Next;
    free(m->Name);
    free(m);
    m = next;
  }
  for (MTexturePtr t = File->FirstTexture; t;) {
    MTexturePtr next = t->Next;
    free(t->File);
    free(t);
    t = next;
  }
  free(File);
}
