#include "store/MaterialServices.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "shell/Allocator.h"
#include "shell/ProgramState.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"

int MaterialsNeedDefining = 0;
int LoadMaterialsOnNew = 0;
int LoadTexturesOnNew = 0;

namespace {

const char *const FallbackNames[] = {"Grey", "Red", "Green", "Yellow", "Blue", "Magenta", "Cyan"};

void MarkMaterialsUsed(Polygon *polygon) {
  if (polygon->NormalMaterial) polygon->NormalMaterial->Used = 1;
  if (polygon->Texture && polygon->TextureMaterial) polygon->TextureMaterial->Used = 1;
}

void MarkTexturesUsed(Polygon *polygon) {
  if (polygon->Texture) polygon->Texture->Used = 1;
}

}  // namespace

void MakeFallbackMaterial(Material *material, int n) {
  RenameMaterial(material, FallbackNames[n]);
  int channels = (n == 0) ? 7 : n;
  for (int channel = 0; channel < 3; channel++) {
    bool lit = channels & (1 << channel);
    material->Ambient[channel] = lit ? 0.3f : 0.0f;
    material->Diffuse[channel] = lit ? 0.5f : 0.1f;
    material->Specular[channel] = lit ? 1.0f : 0.8f;
    material->Emissive[channel] = 0.0f;
  }
  material->Shine = 64.0f;
  material->Alpha = 1.0f;
}

void MakeDefaultMaterials() {
  if (StartingUp) return;
  // The material list file is read by the material code; without it (or
  // with the setting off) the built-in set is made.
  for (int n : {0, 1, 2, 4}) {
    Material *material = NewMaterial();
    AddMaterial(material);
    MakeFallbackMaterial(material, n);
  }
  MaterialsNeedDefining = 1;
  *CurrentMaterial() = *FirstMaterial();
  CurrentLighting = Smooth;
  fprintf(debug, "Default materials made...\n");
}

void LoadDefaultTextures() {
  // The texture list file belongs to the texture code; nothing to load here.
}

void FlagUsedMaterials() {
  for (Material *material = *FirstMaterial(); material; material = material->Next) material->Used = 0;
  ScanEverySinglePolygonEver(MarkMaterialsUsed);
}

void FlagUsedTextures() {
  for (Texture *texture = *FirstTexture(); texture; texture = texture->Next) texture->Used = 0;
  ScanEverySinglePolygonEver(MarkTexturesUsed);
}

int IsAnImageFile(const char *path) {
  FILE *file = fopen(path, "rb");
  if (!file) return 0;
  unsigned char header[512];
  size_t got = fread(header, 1, sizeof(header), file);
  fclose(file);
  if (got < sizeof(header)) return 0;
  int big = header[0] * 256 + header[1];
  int little = header[1] * 256 + header[0];
  return big == 474 || little == 474;
}

Texture *AddTexture(const char *path) {
  Texture *texture = TextureExists(path);
  if (texture) return texture;
  if (!IsAnImageFile(path)) return nullptr;
  texture = NewTexture();
  texture->File = CopyOfString(path);
  AddTextureToList(texture);
  return texture;
}

int GenerateLightGroup() {
  int largest = 0;
  Object *object = *CurrentObject();
  for (Polygon *polygon = object->FirstPolygon; polygon; polygon = polygon->Next)
    if (polygon->LightGroup > largest) largest = polygon->LightGroup;
  int result = 1;
  if (largest != 0) {
    result = largest + 1;
    for (int group = 0; group <= largest; group++) {
      bool used = false;
      for (Polygon *polygon = object->FirstPolygon; polygon && !used; polygon = polygon->Next)
        used = polygon->LightGroup == group;
      if (!used) {
        result = group;
        break;
      }
    }
  }
  fprintf(debug, "Generated light group: %d\n", result);
  return result;
}
