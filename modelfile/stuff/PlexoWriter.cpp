// Writes the current model as a binary model file: materials, texture
// references, objects with sub objects and levels of detail, the scene tree.
// The import converters' build writes version 3.04, the others 3.05.
#include <cerrno>
#include <cstring>
#include <string>

#include "PlexoInternal.h"
#include "PlexoStream.h"
#include "FileTokens.h"

#ifndef PLEXO_WRITE_VERSION
#define PLEXO_WRITE_VERSION "3.05"
#endif

const char* const PlexoWriteVersion = PLEXO_WRITE_VERSION;
int ObjectIsolated = 1;

namespace {

void PutInt(FILE* f, int32_t value) { PutInts(f, &value, 1); }

void PutTag(FILE* f, int tag) { PutByte(f, tag); }

void WriteMaterials(FILE* f) {
  PutTag(f, FMaterials);
  int32_t number = 0;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) {
    m->Id = number++;
    PutTag(f, FMat);
    PutInt(f, m->Id);
    PutTag(f, FMName);
    PutString(f, m->Name ? m->Name : "");
    PutTag(f, FMAmbient);
    PutFloats(f, m->Ambient, 3);
    PutTag(f, FMDiffuse);
    PutFloats(f, m->Diffuse, 3);
    PutTag(f, FMSpecular);
    PutFloats(f, m->Specular, 3);
    PutTag(f, FMEmissive);
    PutFloats(f, m->Emissive, 3);
    PutTag(f, FMShine);
    PutFloats(f, &m->Shine, 1);
    PutTag(f, FMAlpha);
    PutFloats(f, &m->Alpha, 1);
    PutTag(f, BlockEnd);
  }
  PutTag(f, BlockEnd);
}

// A texture path below the model's folder or the texture folder is stored
// relative to it, beginning "./".
std::string ShortTextureName(const char* file) {
  size_t n = strlen(FilePath);
  if (n && strncmp(file, FilePath, n) == 0) return std::string(".") + (file + n);
  n = strlen(Plexo_TextureDir);
  if (n && strncmp(file, Plexo_TextureDir, n) == 0) return std::string(".") + (file + n);
  return file;
}

// A polygon's material number; a polygon without one gets the first material.
int MaterialNumber(MMaterialPtr m) { return m ? m->Id : 0; }
const int MaxMaterials = 65536;

void WritePolygon(FILE* f, MPolygonPtr p) {
  PutTag(f, FPolygon);
  PutTag(f, FPMaterial);
  PutShort(f, MaterialNumber(p->NormalMaterial));
  PutTag(f, FPLighting);
  PutByte(f, p->Lighting);
  if (p->Texture) {
    PutTag(f, FPTexture);
    PutInt(f, p->Texture->Id);
    PutTag(f, FPTextureMat);
    PutShort(f, MaterialNumber(p->TextureMaterial ? p->TextureMaterial : p->NormalMaterial));
  }
  if (p->LightGroup) {
    PutTag(f, FPLightGroup);
    PutInt(f, p->LightGroup);
  }
  if (p->Flags) {
    PutTag(f, FPFlags);
    PutByte(f, p->Flags);
  }
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) {
    PutTag(f, FVertex);
    PutTag(f, FVCoord);
    PutFloats(f, b->Coordinate, 3);
    if (p->Texture) {
      PutTag(f, FVTexture);
      PutFloats(f, b->TextureCoord, 2);
    }
    PutTag(f, BlockEnd);
  }
  for (MPolygonPtr c = p->Child; c; c = c->Next) WritePolygon(f, c);
  PutTag(f, BlockEnd);
}

void WriteObject(FILE* f, PlexoObjectPtr o) {
  PutTag(f, FObject);
  PutString(f, o->Name ? o->Name : "");
  PutTag(f, FObjectId);
  PutInt(f, o->Id);
  PutTag(f, FObjectAttributes);
  PutInt(f, o->Attributes);
  int32_t number = 0;
  for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next) {
    s->Id = number++;
    PutTag(f, FSubObject);
    PutString(f, s->Name ? s->Name : "");
    PutTag(f, FSubObjectId);
    PutInt(f, s->Id);
    for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) WritePolygon(f, p);
    PutTag(f, BlockEnd);
  }
  for (MLodPtr l = o->FirstLod; l; l = l->Next) {
    PutTag(f, FLod);
    PutString(f, l->Name ? l->Name : "");
    PutTag(f, FSwitchOut);
    PutFloats(f, &l->SwitchOut, 1);
    for (MLodBeadPtr b = l->FirstBead; b; b = b->Next) {
      if (!b->SubObject) continue;
      PutTag(f, FSubObjectId);
      PutInt(f, b->SubObject->Id);
    }
    PutTag(f, BlockEnd);
  }
  PutTag(f, BlockEnd);
}

void WriteBranches(FILE* f, MBranchPtr b) {
  for (; b; b = b->Down) {
    PutString(f, b->Name ? b->Name : "Unnamed");
    if (b->Across) {
      PutTag(f, FScenePush);
      WriteBranches(f, b->Across);
      PutTag(f, FScenePop);
    }
    if (b->Obj) {
      PutTag(f, FSceneObject);
      PutInt(f, b->Obj->Id);
      PutTag(f, FSceneMatrix);
      PutMatrix(f, b->Trans);
    }
    if (b->Down) PutTag(f, FSceneBranch);
  }
}

void SplitFolder(const char* path, char* folder) {
  const char* slash = strrchr(path, '/');
  size_t n = slash ? size_t(slash - path) : 0;
  if (n >= size_t(PlexoPathSize)) n = PlexoPathSize - 1;
  memcpy(folder, path, n);
  folder[n] = 0;
}

}  // namespace

void WriteTextures(FILE* f) {
  int32_t number = 0;
  for (MTexturePtr t = CurrentPlexoFile->FirstTexture; t; t = t->Next) {
    t->Id = number++;
    PutTag(f, FTextureRef);
    PutInt(f, t->Id);
    PutString(f, ShortTextureName(t->File ? t->File : "").c_str());
    PutTag(f, FMinFilter);
    PutFloats(f, &t->MinFilter, 1);
    PutTag(f, FMagFilter);
    PutFloats(f, &t->MagFilter, 1);
    PutTag(f, FFastTex);
    PutInt(f, t->Fast);
    PutTag(f, FClampTexX);
    PutInt(f, t->ClampX);
    PutTag(f, FClampTexY);
    PutInt(f, t->ClampY);
    PutTag(f, BlockEnd);
  }
}

bool WritePlexo(const char* fname) {
  PlexoObjectPtr selected = SelectedObject;
  SplitFolder(fname, FilePath);
  NeedStartedFile("WritePlexo");
  if (!PolygonsAllowed) PlexoUserErrorExit(NothingToWrite, nullptr);
  // Polygons name their material in 16 bits: more materials than that would
  // be written as the wrong ones.
  long materials = 0;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) materials++;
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
  static char buffer[1 << 16];
  setvbuf(f, buffer, _IOFBF, sizeof buffer);
  PlexoError = 0;
  PlexoErrorType = 0;
  fprintf(f, "Compatibility: %s\n", PlexoWriteVersion);
  PutByte(f, BinaryFile);
  WriteMaterials(f);
  WriteTextures(f);
  int32_t number = 0;
  for (PlexoObjectPtr o = CurrentPlexoFile->FirstObject; o; o = o->Next) {
    SelectedObject = o;
    o->Id = number++;
    WriteObject(f, o);
  }
  MBranchPtr root = CurrentPlexoFile->Scene;
  if (root && root->Across) {
    PutTag(f, FScenePush);
    WriteBranches(f, root->Across);
    PutTag(f, FScenePop);
  }
  SelectedObject = selected;
  PutTag(f, FData);
  PutByte(f, DObjectIsolated);
  PutSize(f, 4);
  PutInt(f, ObjectIsolated);
  PutTag(f, BlockEnd);
  if (fflush(f) != 0 || ferror(f)) SetError(-1);
  if (fclose(f) != 0) SetError(-1);
  return !PlexoError;
}
