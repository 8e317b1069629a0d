// Walks over the scene tree and over child polygons, and the image-file test.
#include <cstdio>

#include "PlexoInternal.h"

// Visits scene branches children first and child polygons parent first, leaving out the starting
// polygon. An image file is known by its first two bytes alone.
void Plexo_ScanTree(MBranchPtr b, void (*Callback)(MBranchPtr)) {
  // Down is read after the callback, so a callback must not free its branch.
  for (; b; b = b->Down) {
    if (b->Across) Plexo_ScanTree(b->Across, Callback);
    Callback(b);
  }
}

void ScanSubPolygons(MPolygonPtr p, void (*Callback)(MPolygonPtr, void*), void* vars) {
  for (MPolygonPtr c = p->Child; c; c = c->Next) {
    Callback(c, vars);
    ScanSubPolygons(c, Callback, vars);
  }
}

bool IsAnImageFile(const char* name) {
  FILE* f = fopen(name, "rb");
  if (!f) return false;
  unsigned char magic[2];
  bool image = fread(magic, 1, 2, f) == 2 &&
               ((magic[0] == 0x01 && magic[1] == 0xDA) || (magic[0] == 0xDA && magic[1] == 0x01));
  fclose(f);
  return image;
}
