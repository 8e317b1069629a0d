// What the model store uses of the material and texture code: the default
// materials of a new model, texture entry by image file, use flags, light
// groups and the lighting given to new polygons.
#pragma once

#include "store/ImageReader.h"  // IsAnImageFile
#include "store/Records.h"

extern int MaterialsNeedDefining;
extern int LoadMaterialsOnNew;
extern int LoadTexturesOnNew;

// Gives a new model its default materials, once, while it has none: the
// default material list file's with LoadMaterialsOnNew, else "Grey", "Red",
// "Green" and "Blue"; nothing while the program is starting up.
void MakeDefaultMaterials();
// Fills one material with the fallback colours of colour number n (0 to 6).
void MakeFallbackMaterial(Material *material, int n);
// The default texture list file's textures, with LoadTexturesOnNew.
void LoadDefaultTextures();

void FlagUsedMaterials();
void FlagUsedTextures();
// The store's texture of that file, or a new one when the file is an image.
Texture *AddTexture(const char *path);
int GenerateLightGroup();

// Defines every texture of the store to the graphics library (drawing code).
void DefineAllTextures();
