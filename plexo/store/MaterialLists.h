// The store's material and texture lists, the program-wide current material
// and texture, duplicate tests and search-and-replace over every polygon.
#pragma once

#include "store/Records.h"

Material **FirstMaterial();
// Address of the slot itself: assign through it to change the selection, and expect null in it
// when nothing is selected.
Material **CurrentMaterial();
void FreeMaterial(Material *material);
void AddMaterial(Material *material);
// The material must be in the current file's list, since one without a predecessor is taken for
// its head.
void DeleteMaterial(Material *material);
void FreeAllMaterials();
// Stores a copy; a null name is replaced by a message text.
void RenameMaterial(Material *material, const char *name);
void CopyMaterial(Material *destination, Material *source);
int MaterialsAreTheSame(Material *a, Material *b);
Material *FindMaterial(Material *material);
void SearchAndReplaceMaterial(Material *oldMaterial, Material *newMaterial);

Texture **FirstTexture();
Texture **CurrentTexture();
void FreeTexture(Texture *texture);
void AddTextureToList(Texture *texture);
// Goes by the file name alone, where FindTexture also compares filters and clamping.
Texture *TextureExists(const char *file);
void DeleteTexture(Texture *texture);
void DeleteCurrentTexture();
void FreeAllTextures();
int TexturesAreTheSame(Texture *a, Texture *b);
Texture *FindTexture(Texture *texture);
void SearchAndReplaceTexture(Texture *oldTexture, Texture *newTexture);
