#include "store/ModelWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/DisplayServices.h"
#include "shell/ProgramState.h"
#include "store/Accessors.h"
#include "store/FileFormat.h"
#include "store/FileInformation.h"
#include "store/FileNames.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/ModelFileIO.h"
#include "tools/CleanUp.h"
#include "views/DisplaySettings.h"

namespace {

// A polygon without a material is written with index 0; a store without
// materials then gets one default material in the file so that it reads back.
bool NeedsStandInMaterial() {
  if (*FirstMaterial()) return false;
  for (Object *object = *FirstObject(); object; object = object->Next)
    for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next)
      if (!polygon->NormalMaterial || (polygon->Texture && !polygon->TextureMaterial)) return true;
  return false;
}

void WriteMaterialEntry(FILE *f, Material *material) {
  PutByte(f, FMat);
  PutInts(f, &material->Id, 1);
  PutByte(f, FMName);
  PutString(f, material->Name ? material->Name : "");
  PutByte(f, FMAmbient);
  PutFloats(f, material->Ambient, 3);
  PutByte(f, FMDiffuse);
  PutFloats(f, material->Diffuse, 3);
  PutByte(f, FMSpecular);
  PutFloats(f, material->Specular, 3);
  PutByte(f, FMEmissive);
  PutFloats(f, material->Emissive, 3);
  PutByte(f, FMShine);
  PutFloats(f, &material->Shine, 1);
  PutByte(f, FMAlpha);
  PutFloats(f, &material->Alpha, 1);
  PutByte(f, BlockEnd);
}

void WriteMaterials(FILE *f) {
  PutByte(f, FMaterials);
  if (NeedsStandInMaterial()) {
    Material *standIn = NewMaterial();
    WriteMaterialEntry(f, standIn);
    FreeMaterial(standIn);
  }
  int id = 0;
  for (Material *material = *FirstMaterial(); material; material = material->Next) {
    material->Id = id++;
    WriteMaterialEntry(f, material);
  }
  PutByte(f, BlockEnd);
}

void WriteDataString(FILE *f, int id, const char *text) {
  PutByte(f, FData);
  PutByte(f, id);
  PutSize(f, static_cast<unsigned>(strlen(text) + 1));
  PutString(f, text);
}

void WriteDataInt(FILE *f, int id, int value) {
  PutByte(f, FData);
  PutByte(f, id);
  PutSize(f, 4);
  PutInts(f, &value, 1);
}

bool StartsWithFolder(const char *path, const char *folder) {
  size_t length = strlen(folder);
  return length > 0 && strncmp(path, folder, length) == 0;
}

void WriteTextures(FILE *f) {
  PutByte(f, FTextureDir);
  PutString(f, TextureDir);
  WriteDataString(f, DOriginalFilePath, FilePath);
  int id = 0;
  for (Texture *texture = *FirstTexture(); texture; texture = texture->Next) {
    texture->Id = id++;
    PutByte(f, FTextureRef);
    PutInts(f, &texture->Id, 1);
    char stored[PathBufferSize + 2];
    StoredTextureName(texture->File ? texture->File : "", stored, sizeof(stored));
    fprintf(debug, "Wrote texture as:%s\n", stored);
    PutString(f, stored);
    PutByte(f, FMinFilter);
    PutFloats(f, &texture->MinFilter, 1);
    PutByte(f, FMagFilter);
    PutFloats(f, &texture->MagFilter, 1);
    PutByte(f, FFastTex);
    PutInts(f, &texture->Fast, 1);
    PutByte(f, FClampTexX);
    PutInts(f, &texture->ClampX, 1);
    PutByte(f, FClampTexY);
    PutInts(f, &texture->ClampY, 1);
    PutByte(f, BlockEnd);
  }
}

void WriteView(FILE *f, int id, View *view) {
  if (!view->defined) return;
  PutByte(f, FView);
  PutInts(f, &id, 1);
  PutByte(f, FViewThreeDee);
  PutByte(f, view->threeDee);
  PutByte(f, FViewAxis);
  PutByte(f, view->axis);
  PutByte(f, FViewViewMatrix);
  PutMatrix(f, view->viewMatrix);
  PutByte(f, FViewProjectMatrix);
  PutMatrix(f, view->projectMatrix);
  PutByte(f, FViewGridMatrix);
  PutMatrix(f, view->gridMatrix);
  PutByte(f, FViewMagnification);
  PutReals(f, &view->magnification, 1);
  if (view->hasCOG) {
    PutByte(f, FViewCOG);
    PutReals(f, view->cog, 3);
  }
  PutByte(f, BlockEnd);
}

void WriteVertices(FILE *f) {
  int count = 0;
  for (Vertex *vertex = *FirstVertex(); vertex; vertex = vertex->Next) vertex->Work = count++;
  PutByte(f, FVList);
  PutInts(f, &count, 1);
  for (Vertex *vertex = *FirstVertex(); vertex && !PlexoError; vertex = vertex->Next)
    PutReals(f, vertex->Coordinate, 3);
}

int MaterialId(Material *material) { return material ? material->Id : 0; }

void WritePolygon(FILE *f, Polygon *polygon) {
  if (polygon->Parent)
    polygon->Flags |= 2;
  else
    polygon->Flags &= ~2;
  PutByte(f, FPolygon);
  PutByte(f, FPMaterial);
  PutShort(f, MaterialId(polygon->NormalMaterial));
  PutByte(f, FPLighting);
  PutByte(f, polygon->Lighting);
  if (polygon->Lighting == Lit) {
    PutByte(f, FPNormal);
    PutFloats(f, polygon->Normal, 3);
  }
  if (polygon->Texture) {
    PutByte(f, FPTexture);
    PutInts(f, &polygon->Texture->Id, 1);
    PutByte(f, FPTextureMat);
    PutShort(f, MaterialId(polygon->TextureMaterial));
  }
  if (polygon->LightGroup != 0) {
    PutByte(f, FPLightGroup);
    PutInts(f, &polygon->LightGroup, 1);
  }
  if (polygon->Flags != 0) {
    PutByte(f, FPFlags);
    PutByte(f, polygon->Flags);
  }
  for (PolygonBead *bead = polygon->FirstBead; bead && !PlexoError; bead = bead->Next) {
    PutByte(f, FVertex);
    PutByte(f, FVIndex);
    PutInts(f, &bead->Vertex->Work, 1);
    if (polygon->Lighting == Smooth) {
      PutByte(f, FVNormal);
      PutFloats(f, bead->Normal, 3);
    }
    if (polygon->Texture) {
      PutByte(f, FVTexture);
      PutFloats(f, bead->TextureCoord, 2);
    }
    PutByte(f, BlockEnd);
  }
  for (Polygon *child = polygon->FirstChild; child && !PlexoError; child = child->NextInOwner)
    WritePolygon(f, child);
  PutByte(f, BlockEnd);
}

void WriteSubObject(FILE *f, SubObject *sub) {
  PutByte(f, FSubObject);
  PutString(f, sub->Name ? sub->Name : "");
  PutByte(f, FSubObjectId);
  PutInts(f, &sub->Id, 1);
  for (Polygon *polygon = sub->FirstPolygon; polygon && !PlexoError; polygon = polygon->NextInOwner)
    WritePolygon(f, polygon);
  PutByte(f, BlockEnd);
}

void WriteLod(FILE *f, Lod *lod) {
  PutByte(f, FLod);
  PutString(f, lod->Name ? lod->Name : "");
  PutByte(f, FSwitchOut);
  float switchOut = static_cast<float>(lod->SwitchOut);
  PutFloats(f, &switchOut, 1);
  for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next) {
    PutByte(f, FSubObjectId);
    int id = bead->SubObject ? bead->SubObject->Id : 0;
    PutInts(f, &id, 1);
    PutByte(f, FBeadVisible);
    PutInts(f, &bead->Visible, 1);
  }
  PutByte(f, BlockEnd);
}

void WriteObject(FILE *f) {
  CleanUpObject();
  Object *object = *CurrentObject();
  PutByte(f, FObject);
  PutString(f, object->Name ? object->Name : "");
  PutByte(f, FObjectId);
  PutInts(f, &object->Id, 1);
  PutByte(f, FObjectAttributes);
  PutInts(f, &object->Attributes, 1);
  WriteView(f, ObjectDefault3DViewId, &object->Default3D);
  for (int i = 0; i < 6; i++) WriteView(f, i, &object->Default2D[i]);
  for (int i = 0; i < 3; i++) WriteView(f, ObjectViewportViewId + i, &object->Views[i]);
  PutByte(f, FGridIndex);
  PutInts(f, &object->GridIndex, 1);
  PutByte(f, FGridSteps);
  PutInts(f, &object->GridSteps, 1);
  WriteVertices(f);
  int id = 0;
  for (SubObject *sub = *FirstSubObject(); sub && !PlexoError; sub = sub->Next) {
    sub->Id = id++;
    WriteSubObject(f, sub);
  }
  for (Lod *lod = *FirstLod(); lod; lod = lod->Next) WriteLod(f, lod);
  PutByte(f, BlockEnd);
}

void WriteTree(FILE *f, Branch *branch) {
  for (; branch && !PlexoError; branch = branch->Down) {
    PutString(f, branch->Name ? branch->Name : "Unnamed");
    PutByte(f, FSceneVisible);
    PutInts(f, &branch->Visible, 1);
    PutByte(f, FSceneFolded);
    PutInts(f, &branch->Folded, 1);
    if (branch->Across) {
      PutByte(f, FScenePush);
      WriteTree(f, branch->Across);
      PutByte(f, FScenePop);
    }
    if (branch->Obj) {
      PutByte(f, FSceneObject);
      PutInts(f, &branch->Obj->Id, 1);
      PutByte(f, FSceneMatrix);
      PutMatrix(f, branch->Trans);
    }
    if (branch->Down) PutByte(f, FSceneBranch);
  }
}

void WriteDataItems(FILE *f) {
  WriteDataInt(f, DCurrentObject, (*CurrentObject())->Id);
  WriteDataInt(f, DSceneGridIndex, SceneGridIndex);
  WriteDataInt(f, DSceneGridSteps, SceneGridSteps);
  WriteDataInt(f, DNoViewports, NoViewports);
  WriteDataInt(f, DHideSubObjects, HideSubObjects);
  WriteDataInt(f, DHideScene, HideScene);
  WriteDataInt(f, DFileCreateId, FileCreateId);
  WriteDataInt(f, DFilePublicDomain, FilePublicDomain);
  for (int i = 0; i < 8; i++) WriteDataString(f, DFileTitle + i, FileInfoText(i));
  WriteDataInt(f, DObjectIsolated, ObjectIsolated);
}

}  // namespace

void StoredTextureName(const char *file, char *out, int size) {
  const char *base = nullptr;
  if (StartsWithFolder(file, FilePath))
    base = file + strlen(FilePath);
  else if (StartsWithFolder(file, TextureDir))
    base = file + strlen(TextureDir);
  if (base)
    snprintf(out, size, ".%s", base);
  else
    snprintf(out, size, "%s", file);
}

int WritePlexo(const char *path) {
  Object *remembered = *CurrentObject();
  char *folder, *name;
  SplitFileName(path, &folder, &name);
  char fileName[PathBufferSize];
  CopyBounded(fileName, name, sizeof(fileName));

  FILE *f = fopen(path, "wb");
  if (!f) {
    char text[2 * PathBufferSize];
    snprintf(text, sizeof(text), "Couldn't write file:  %s\n\nreason: %s", fileName, strerror(errno));
    TellUserS(text);
    return 0;
  }
  static char buffer[1 << 16];
  setvbuf(f, buffer, _IOFBF, sizeof(buffer));
  PlexoError = 0;
  PlexoErrorType = 0;
  if (fputs("Compatibility: 3.05\n", f) == EOF) SetError(-1);
  PutByte(f, BinaryFile);
  WriteMaterials(f);
  WriteTextures(f);
  int id = 0;
  for (Object *object = *FirstObject(); object && !PlexoError; object = object->Next) {
    CurrentFile->CurrentObject = object;
    object->Id = id++;
    WriteObject(f);
  }
  Branch *root = *Scene();
  if (root->Across) {
    PutByte(f, FScenePush);
    WriteTree(f, root->Across);
    PutByte(f, FScenePop);
  }
  CurrentFile->CurrentObject = remembered;
  WriteView(f, SceneDefault3DViewId, &DefaultScene3D);
  for (int i = 0; i < 6; i++) WriteView(f, SceneDefault2DViewId + i, &DefaultScene2D[i]);
  for (int i = 0; i < 3; i++) WriteView(f, SceneViewportViewId + i, &SceneView[i]);
  WriteDataItems(f);
  PutByte(f, BlockEnd);
  if (fclose(f) != 0 && !PlexoError) SetError(-1);
  return PlexoError ? 0 : 1;
}
