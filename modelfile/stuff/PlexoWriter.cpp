// Writes the current model as a binary model file: materials, texture
// references, objects with sub objects and levels of detail, the scene tree.
// The import converters' build writes version 3.04, the others 3.05.
#include <cerrno>
#include <cstring>
#include <string>

#include "ModelEncoder.h"
#include "PackedPolygons.h"
#include "PlexoInternal.h"
#include "PlexoStream.h"

#ifndef PLEXO_WRITE_VERSION
// Streams the current model through a ModelEncoder, in the order the sections depend on each
// other. Materials, textures, objects and sub objects are renumbered from 0 in list order as they
// go out, and the Ids in the records are overwritten. Polygons, LOD members and scene branches
// then store those fresh numbers, so moving a section ahead of what it refers to would write stale
// ones. Write failures are gathered at the end into PlexoError, which decides the result.
#define PLEXO_WRITE_VERSION "3.05"
#endif

const char* const PlexoWriteVersion = PLEXO_WRITE_VERSION;
int ObjectIsolated = 1;

namespace {

using modelformat::ModelEncoder;

const char* OrEmpty(const char* text) { return text ? text : ""; }

void WriteMaterials(ModelEncoder& out) {
  out.Byte(FMaterials);
  int32_t number = 0;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) {
    m->Id = number++;
    modelformat::MaterialItem item;
    item.number = m->Id;
    memcpy(item.ambient, m->Ambient, sizeof item.ambient);
    memcpy(item.diffuse, m->Diffuse, sizeof item.diffuse);
    memcpy(item.specular, m->Specular, sizeof item.specular);
    memcpy(item.emissive, m->Emissive, sizeof item.emissive);
    item.shine = m->Shine;
    item.alpha = m->Alpha;
    out.Material(item, OrEmpty(m->Name));
  }
  out.End();
}

// A texture path below the model's folder or the texture folder is stored
// relative to it, beginning "./".
std::string ShortTextureName(const char* file) {
  size_t n = strlen(FilePath);
  // With FilePath "/m/car", "/m/car/tex/a.rgb" becomes "./tex/a.rgb". An empty folder is skipped
  // because it would match each path.
  if (n && strncmp(file, FilePath, n) == 0) return std::string(".") + (file + n);
  n = strlen(Plexo_TextureDir);
  if (n && strncmp(file, Plexo_TextureDir, n) == 0) return std::string(".") + (file + n);
  return file;
}

void WriteTextures(ModelEncoder& out) {
  int32_t number = 0;
  for (MTexturePtr t = CurrentPlexoFile->FirstTexture; t; t = t->Next) {
    t->Id = number++;
    modelformat::TextureItem item;
    item.id = t->Id;
    item.minFilter = t->MinFilter;
    item.magFilter = t->MagFilter;
    item.fast = t->Fast;
    item.clampX = t->ClampX;
    item.clampY = t->ClampY;
    out.TextureRef(item, ShortTextureName(OrEmpty(t->File)).c_str());
  }
}

// A polygon's material number; a polygon without one gets the first material.
int MaterialNumber(MMaterialPtr m) { return m ? m->Id : 0; }
// Numbers start at 0, so 65536 materials use exactly 0 to 65535.
const int MaxMaterials = 65536;

void WritePolygon(ModelEncoder& out, MPolygonPtr p) {
  modelformat::PolygonHeader header;
  header.material = MaterialNumber(p->NormalMaterial);
  header.lighting = p->Lighting;
  if (p->Texture) {
    header.textured = true;
    header.texture = p->Texture->Id;
    // Without a texture material of its own, a textured polygon names its normal material here.
    header.textureMaterial = MaterialNumber(p->TextureMaterial ? p->TextureMaterial : p->NormalMaterial);
  }
  header.lightGroup = p->LightGroup;
  header.flags = p->Flags;
  out.PolygonBegins(header);
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next)
    out.CornerAt(b->Coordinate, nullptr, p->Texture ? b->TextureCoord : nullptr);
  // Children are written before End, so they nest inside their parent's record.
  for (MPolygonPtr c = p->Child; c; c = c->Next) WritePolygon(out, c);
  out.End();
}

void WritePackedPolygon(ModelEncoder& out, const PackedPolygon& p) {
  modelformat::PolygonHeader header;
  header.material = MaterialNumber(p.material);
  header.lighting = p.lighting;
  header.lightGroup = p.lightGroup;
  out.PolygonBegins(header);
  for (uint32_t i = 0; i < p.corners; ++i) out.CornerAt(p.Corner(i), nullptr, nullptr);
  out.End();
}

void WriteObject(ModelEncoder& out, PlexoObjectPtr o) {
  out.ObjectBegins(OrEmpty(o->Name), o->Id, o->Attributes);
  int32_t number = 0;
  for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next) {
    // LOD beads point at the sub object record, so the member lists below pick up this number.
    s->Id = number++;
    out.SubObjectBegins(OrEmpty(s->Name), s->Id);
    PackedPolygon packed;
    for (PackedPolygonsOf list(s); list.Next(&packed);) WritePackedPolygon(out, packed);
    for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) WritePolygon(out, p);
    out.End();
  }
  for (MLodPtr l = o->FirstLod; l; l = l->Next) {
    out.LodBegins(OrEmpty(l->Name), l->SwitchOut);
    for (MLodBeadPtr b = l->FirstBead; b; b = b->Next)
      if (b->SubObject) out.LodMember(b->SubObject->Id);
    out.End();
  }
  out.End();
}

// Siblings run along Down and children hang from Across. For A with child C and sibling B the
// order is: name A, Push, name C, Pop, A's object, NextBranch, name B.
void WriteBranches(ModelEncoder& out, MBranchPtr b) {
  for (; b; b = b->Down) {
    out.BranchName(b->Name ? b->Name : "Unnamed");
    if (b->Across) {
      out.Push();
      WriteBranches(out, b->Across);
      out.Pop();
    }
    if (b->Obj) out.BranchObject(b->Obj->Id, &b->Trans[0][0]);
    if (b->Down) out.NextBranch();
  }
}

// For "m/car.bin" the folder is "m"; a path without a slash gives an empty one. Longer folders are
// cut to PlexoPathSize - 1 characters so the terminating zero fits.
void SplitFolder(const char* path, char* folder) {
  const char* slash = strrchr(path, '/');
  size_t n = slash ? size_t(slash - path) : 0;
  if (n >= size_t(PlexoPathSize)) n = PlexoPathSize - 1;
  memcpy(folder, path, n);
  folder[n] = 0;
}

}  // namespace

bool WritePlexo(const char* fname) {
  PlexoObjectPtr selected = SelectedObject;
  // ShortTextureName compares against FilePath, so it must hold the folder of the file being
  // written, not of the last one read.
  SplitFolder(fname, FilePath);
  NeedStartedFile("WritePlexo");
  if (!PolygonsAllowed) PlexoUserErrorExit(NothingToWrite, nullptr);
  // Polygons name their material in 16 bits: more materials than that would
  // be written as the wrong ones.
  long materials = 0;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) materials++;
  // Checked before fopen, because opening with "wb" would already have emptied an existing file.
  if (materials > MaxMaterials) {
    const char* slash = strrchr(fname, '/');
    fprintf(stderr, "Couldn't write file:  %s\n\nreason: %ld materials, a model file holds at most %d\n",
            slash ? slash + 1 : fname, materials, MaxMaterials);
    return false;
  }
  FILE* f = fopen(fname, "wb");
  if (!f) {
    const char* slash = strrchr(fname, '/');
    fprintf(stderr, "Couldn't write file:  %s\n\nreason: %s\n", slash ? slash + 1 : fname,
            strerror(errno));
    return false;
  }
  PlexoError = 0;
  PlexoErrorType = 0;
  ModelEncoder out(f);
  out.Header(PlexoWriteVersion);
  WriteMaterials(out);
  WriteTextures(out);
  int32_t number = 0;
  for (PlexoObjectPtr o = CurrentPlexoFile->FirstObject; o; o = o->Next) {
    SelectedObject = o;
    o->Id = number++;
    WriteObject(out, o);
  }
  MBranchPtr root = CurrentPlexoFile->Scene;
  // The root branch itself is not written, only what hangs from its Across.
  if (root && root->Across) {
    out.Push();
    WriteBranches(out, root->Across);
    out.Pop();
  }
  SelectedObject = selected;
  out.DataInt(DObjectIsolated, ObjectIsolated);
  out.End();
  // Flushing here brings out errors such as a full disk that buffering would hide; fclose stays a
  // separate statement so the file is closed even after a failure.
  if (!out.Flush() || fflush(f) != 0 || ferror(f)) SetError(-1);
  if (fclose(f) != 0) SetError(-1);
  return !PlexoError;
}
