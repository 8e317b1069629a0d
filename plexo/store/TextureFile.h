// The texture list file (".plexo_textures"): reading into a loaded list,
// merging it into the model, writing the model's textures, the default
// textures of a new model, and the last texture folder and name.
#pragma once

#include "store/Records.h"

extern const char *const TextureExtension;
extern char LastTextureFolder[4096];
extern char LastTextureName[4096];

// The filter names of the list file and their board values.
const int TextureFilterCount = 9;
extern const char *const TextureFilterNames[TextureFilterCount];
extern const float TextureFilterValues[TextureFilterCount];
// The name of a filter value, "Default" for one not in the table.
const char *TextureFilterName(float value);

// Reads the file into the loaded list (entries whose image is unreadable
// are dropped): 1 when it holds at least one texture.
int ReadTextureFile(const char *path);
// Writes the model's textures; 0 (reported, the old file kept) on failure.
int WriteTextureFile(const char *path);
// Adds the loaded textures the model lacks, frees the rest, defines all.
void MergeLoadedTextures();
void FreeLoadedTextures();
void AppendLoadedTexture(Texture *texture);
Texture *FirstLoadedTexture();
// default.plexo_textures in the home folder (one static buffer).
const char *DefaultTextureFileName();
// The file selector's answer: mode 0 loads and merges, mode 1 saves.
void TextureFileChosen(int mode, const char *folder, const char *name);
// Remembers the texture's folder and name as the last ones.
void RememberTextureFolder(const char *path);
