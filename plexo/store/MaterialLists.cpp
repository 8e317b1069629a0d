/*
 * Keeps materials and textures in two doubly linked lists whose heads sit in CurrentFile, while
 * the current material and texture are slots private to this code. The lists own their records:
 * deleting unlinks a record, moves the current slot off it and frees it. During a merge, adding
 * and freeing whole lists leave the current slots alone. Search-and-replace hands its arguments to
 * the polygon callbacks through file-level pointers, so one scan must end before another starts.
 */
#include "store/MaterialLists.h"

#include <cstring>

#include "toolkit/Allocator.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/Storage.h"

namespace {

Material *CurrentMaterialSlot = nullptr;
Texture *CurrentTextureSlot = nullptr;

// The arguments of a search-and-replace, for its per-polygon callback.
Material *OldMaterial, *NewMaterialValue;
Texture *OldTexture, *NewTextureValue;

// Two null texts count as equal and a null differs from any text; strcmp itself must not be given
// a null.
bool SameText(const char *a, const char *b) {
  if (!a || !b) return a == b;
  return strcmp(a, b) == 0;
}

void ReplaceMaterialIn(Polygon *polygon) {
  if (polygon->NormalMaterial == OldMaterial) polygon->NormalMaterial = NewMaterialValue;
  // The texture material counts only on a textured polygon; without a texture the pointer is left
  // as it is.
  if (polygon->Texture && polygon->TextureMaterial == OldMaterial)
    polygon->TextureMaterial = NewMaterialValue;
}

void ReplaceTextureIn(Polygon *polygon) {
  if (polygon->Texture == OldTexture) polygon->Texture = NewTextureValue;
}

}  // namespace

// CurrentFile is looked up on each call, so the address returned belongs to the file current at
// that moment and should not be kept across a change of file.
Material **FirstMaterial() { return &CurrentFile->FirstMaterial; }
Material **CurrentMaterial() { return &CurrentMaterialSlot; }

// Does not unlink: the record must already be out of its list, or the whole list must be going.
// The fields are overwritten first so that a stale pointer does not find believable links.
void FreeMaterial(Material *material) {
  if (!material) return;
  if (material->Name) Free(material->Name);
  material->Prev = Poisoned<Material>();
  material->Next = Poisoned<Material>();
  material->Name = Poisoned<char>();
  material->GLIndex = -1;
  Free(material);
}

void AddMaterial(Material *material) {
  // Old links are dropped, so a material that is still in another list must be taken out of it
  // first.
  material->Prev = material->Next = nullptr;
  Material **first = FirstMaterial();
  if (!*first) {
    *first = material;
    // Only a material added to an empty list becomes current; later ones leave the selection
    // alone.
    if (!Mergeing) CurrentMaterialSlot = material;
    return;
  }
  Material *last = *first;
  while (last->Next) last = last->Next;
  last->Next = material;
  material->Prev = last;
}

// Polygons are not looked at, so those still using the material must be redirected beforehand, for
// instance with SearchAndReplaceMaterial.
void DeleteMaterial(Material *material) {
  // The successor is picked while the links are still intact: the next record, else the previous
  // one, else null when the list held just this one.
  if (CurrentMaterialSlot == material)
    CurrentMaterialSlot = material->Next ? material->Next : material->Prev;
  if (material->Prev)
    material->Prev->Next = material->Next;
  else
    *FirstMaterial() = material->Next;
  if (material->Next) material->Next->Prev = material->Prev;
  FreeMaterial(material);
}

void FreeAllMaterials() {
  Material *material = *FirstMaterial();
  while (material) {
    Material *next = material->Next;
    FreeMaterial(material);
    material = next;
  }
  *FirstMaterial() = nullptr;
  if (!Mergeing) CurrentMaterialSlot = nullptr;
}

// The old name is freed before the new one is copied, so name must not point into the material's
// own Name.
void RenameMaterial(Material *material, const char *name) {
  if (material->Name) Free(material->Name);
  material->Name = CopyOfString(name ? name : msg(4));
}

void CopyMaterial(Material *destination, Material *source) {
  // Links, Used and GLIndex are not copied, so the destination keeps its place in its list.
  memcpy(destination->Ambient, source->Ambient, sizeof(source->Ambient));
  memcpy(destination->Diffuse, source->Diffuse, sizeof(source->Diffuse));
  memcpy(destination->Specular, source->Specular, sizeof(source->Specular));
  memcpy(destination->Emissive, source->Emissive, sizeof(source->Emissive));
  destination->Shine = source->Shine;
  destination->Alpha = source->Alpha;
  destination->Pack = source->Pack;
  RenameMaterial(destination, source->Name);
}

// Compares floats exactly, so 0.30 and 0.301 make different materials. Pack, Used and GLIndex do
// not count.
int MaterialsAreTheSame(Material *a, Material *b) {
  if (!SameText(a->Name, b->Name)) return 0;
  for (int i = 0; i < 3; i++)
    if (a->Ambient[i] != b->Ambient[i] || a->Diffuse[i] != b->Diffuse[i] ||
        a->Specular[i] != b->Specular[i] || a->Emissive[i] != b->Emissive[i])
      return 0;
  return a->Alpha == b->Alpha && a->Shine == b->Shine;
}

Material *FindMaterial(Material *material) {
  for (Material *candidate = *FirstMaterial(); candidate; candidate = candidate->Next)
    if (MaterialsAreTheSame(candidate, material)) return candidate;
  return nullptr;
}

void SearchAndReplaceMaterial(Material *oldMaterial, Material *newMaterial) {
  OldMaterial = oldMaterial;
  NewMaterialValue = newMaterial;
  ScanEverySinglePolygonEver(ReplaceMaterialIn);
}

Texture **FirstTexture() { return &CurrentFile->FirstTexture; }
Texture **CurrentTexture() { return &CurrentTextureSlot; }

void FreeTexture(Texture *texture) {
  if (!texture) return;
  if (texture->File) Free(texture->File);
  texture->Prev = Poisoned<Texture>();
  texture->Next = Poisoned<Texture>();
  texture->File = Poisoned<char>();
  texture->GLIndex = -1;
  Free(texture);
}

void AddTextureToList(Texture *texture) {
  texture->Prev = texture->Next = nullptr;
  Texture **first = FirstTexture();
  if (!*first) {
    *first = texture;
  } else {
    Texture *last = *first;
    while (last->Next) last = last->Next;
    last->Next = texture;
    texture->Prev = last;
  }
  // Unlike AddMaterial, this selects every texture added outside a merge, not just the first.
  if (!Mergeing) CurrentTextureSlot = texture;
}

Texture *TextureExists(const char *file) {
  for (Texture *texture = *FirstTexture(); texture; texture = texture->Next)
    if (SameText(texture->File, file)) return texture;
  return nullptr;
}

void DeleteTexture(Texture *texture) {
  if (CurrentTextureSlot == texture)
    CurrentTextureSlot = texture->Next ? texture->Next : texture->Prev;
  if (texture->Prev)
    texture->Prev->Next = texture->Next;
  else
    *FirstTexture() = texture->Next;
  if (texture->Next) texture->Next->Prev = texture->Prev;
  FreeTexture(texture);
  WorkSaved = 0;
}

void DeleteCurrentTexture() {
  // Deletion moves the slot to a neighbour, so repeated calls work through the list until it is
  // empty.
  if (CurrentTextureSlot) DeleteTexture(CurrentTextureSlot);
}

void FreeAllTextures() {
  Texture *texture = *FirstTexture();
  while (texture) {
    Texture *next = texture->Next;
    FreeTexture(texture);
    texture = next;
  }
  *FirstTexture() = nullptr;
  if (!Mergeing) CurrentTextureSlot = nullptr;
}

// The settings count as well as the file, so one image with two clamp settings is two textures
// here, though TextureExists sees one file.
int TexturesAreTheSame(Texture *a, Texture *b) {
  return a->Fast == b->Fast && a->ClampX == b->ClampX && a->ClampY == b->ClampY &&
         a->MinFilter == b->MinFilter && a->MagFilter == b->MagFilter && SameText(a->File, b->File);
}

Texture *FindTexture(Texture *texture) {
  for (Texture *candidate = *FirstTexture(); candidate; candidate = candidate->Next)
    if (TexturesAreTheSame(candidate, texture)) return candidate;
  return nullptr;
}

void SearchAndReplaceTexture(Texture *oldTexture, Texture *newTexture) {
  OldTexture = oldTexture;
  NewTextureValue = newTexture;
  ScanEverySinglePolygonEver(ReplaceTextureIn);
}
