// Lists what a model file holds: materials, textures, objects with their sub
// objects, polygons and levels of detail, and the scene tree. One record per
// line, indented by nesting; numbers in "%g". Ends with status 1 and the
// reader's error text when the file cannot be read.
#include <cstdio>

#include "PlexoFileIO.h"

namespace {

// A record's name can be null, since CopyName passes null through, and "%s" must not be given a
// null pointer. An empty name still prints as "", so the two can be told apart.
const char* Text(const char* s) { return s ? s : "(null)"; }

void Indent(int depth) {
  for (int i = 0; i < depth; ++i) fputs("  ", stdout);
}

void Triple(const char* label, const real* v) { printf(" %s %g %g %g", label, v[0], v[1], v[2]); }

// A polygon without a material shows -1, the same mark a missing texture gets.
int MaterialId(MMaterialPtr m) { return m ? m->Id : -1; }

// The beads are counted in a pass of their own because the number stands on the line ahead of
// them. Siblings are left to the caller's loop, while children are followed here, indented level
// with the beads.
void DumpPolygon(MPolygonPtr p, int depth) {
  int beads = 0;
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) ++beads;
  Indent(depth);
  printf("polygon beads %d material %d texturematerial %d texture %d lighting %d lightgroup %d flags %d",
         beads, MaterialId(p->NormalMaterial), MaterialId(p->TextureMaterial),
         p->Texture ? p->Texture->Id : -1, p->Lighting, p->LightGroup, p->Flags);
  // A Lit polygon has one normal for the whole face, a Smooth one has a normal at each bead, so
  // the two prints exclude each other.
  if (p->Lighting == Lit) Triple("normal", p->Normal);
  printf("\n");
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) {
    Indent(depth + 1);
    printf("bead");
    Triple("at", b->Coordinate);
    if (p->Texture) printf(" uv %g %g", b->TextureCoord[0], b->TextureCoord[1]);
    if (p->Lighting == Smooth) Triple("normal", b->Normal);
    printf("\n");
  }
  for (MPolygonPtr c = p->Child; c; c = c->Next) DumpPolygon(c, depth + 1);
}

void DumpBranches(MBranchPtr b, int depth) {
  // Down leads to siblings and is walked by the loop; Across leads to children and recurses. If A
  // has B as Down and C as Across, the output is A, then C one step deeper, then B level with A.
  for (; b; b = b->Down) {
    Indent(depth);
    printf("branch \"%s\"", Text(b->Name));
    if (b->Obj) {
      printf(" object %d matrix", b->Obj->Id);
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) printf(" %g", b->Trans[r][c]);
    }
    printf("\n");
    DumpBranches(b->Across, depth + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: plexodump MODELFILE\n");
    return 2;
  }
  if (!ReadPlexo(argv[1])) {
    // A failed write sets the code to -1, which is no index into PlexoErrorList, so the range is
    // checked before the lookup.
    printf("error: %s\n", PlexoErrorType >= 0 && PlexoErrorType < NUMBER_OF_READ_ERRORS
                              ? PlexoErrorList[PlexoErrorType]
                              : "write error");
    return 1;
  }
  PlexoFilePtr file = CurrentPlexoFile;
  for (MMaterialPtr m = file->FirstMaterial; m; m = m->Next) {
    printf("material %d \"%s\"", m->Id, Text(m->Name));
    Triple("ambient", m->Ambient);
    Triple("diffuse", m->Diffuse);
    Triple("specular", m->Specular);
    Triple("emissive", m->Emissive);
    printf(" shine %g alpha %g\n", m->Shine, m->Alpha);
  }
  for (MTexturePtr t = file->FirstTexture; t; t = t->Next)
    printf("texture %d \"%s\" minfilter %g magfilter %g clampx %d clampy %d fast %d\n", t->Id,
           Text(t->File), t->MinFilter, t->MagFilter, t->ClampX, t->ClampY, t->Fast);
  for (PlexoObjectPtr o = file->FirstObject; o; o = o->Next) {
    printf("object %d \"%s\" attributes %d\n", o->Id, Text(o->Name), o->Attributes);
    for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next) {
      printf("  subobject %d \"%s\"\n", s->Id, Text(s->Name));
      // Depth 2 puts polygons one step inside the sub object line, whose two blanks are printed by
      // hand.
      for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) DumpPolygon(p, 2);
    }
    for (MLodPtr l = o->FirstLod; l; l = l->Next) {
      printf("  lod \"%s\" switchout %g subobjects", Text(l->Name), l->SwitchOut);
      for (MLodBeadPtr b = l->FirstBead; b; b = b->Next) printf(" \"%s\"", Text(b->SubObject->Name));
      printf("\n");
    }
  }
  printf("scene\n");
  DumpBranches(file->Scene, 1);
  printf("normals %d\n", PlexoFileHadNormals);
  Plexo_FreeFile(file);
  return 0;
}
