/*
 * Marks which materials and textures the polygons use and finds a free light group for the current
 * object. Both flag passes clear Used over the whole list and then let a polygon scan set it, so
 * the flags describe the model as it was at the last pass.
 */
#include "store/MaterialServices.h"

#include <cstdio>
#include <cstring>

#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"

int MaterialsNeedDefining = 0;
int LoadMaterialsOnNew = 0;
int LoadTexturesOnNew = 0;

namespace {

void MarkMaterialsUsed(Polygon *polygon) {
  if (polygon->NormalMaterial) polygon->NormalMaterial->Used = 1;
  if (polygon->Texture && polygon->TextureMaterial) polygon->TextureMaterial->Used = 1;
}

void MarkTexturesUsed(Polygon *polygon) {
  if (polygon->Texture) polygon->Texture->Used = 1;
}

}  // namespace

void FlagUsedMaterials() {
  for (Material *material = *FirstMaterial(); material; material = material->Next) material->Used = 0;
  ScanEverySinglePolygonEver(MarkMaterialsUsed);
}

void FlagUsedTextures() {
  for (Texture *texture = *FirstTexture(); texture; texture = texture->Next) texture->Used = 0;
  ScanEverySinglePolygonEver(MarkTexturesUsed);
}

int GenerateLightGroup() {
  // Groups 0, 1 and 3 give 2, the lowest gap; 0, 1 and 2 have no gap and give 3. If no polygon has
  // a group above 0, the answer is 1. A current object must exist.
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
