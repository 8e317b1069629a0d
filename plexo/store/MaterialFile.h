// The material list file (".plexo_materials"): reading into a loaded list,
// merging it into the model, writing the model's materials, and the
// default materials of a new model.
#pragma once

#include "store/Records.h"

extern const char *const MaterialExtension;

// Reads the file into the loaded list: 1 when it holds at least one material.
int ReadMaterialFile(const char *path);
// Writes the model's materials; 0 (reported on the error stream, the old
// file kept) when it could not be written.
int WriteMaterialFile(const char *path);
// Adds the loaded materials the model lacks, then empties the loaded list.
void MergeLoadedMaterials();
void FreeLoadedMaterials();
void AppendLoadedMaterial(Material *material);
Material *FirstLoadedMaterial();
// default.plexo_materials in the home folder (one static buffer).
const char *DefaultMaterialFileName();
// The file selector's answer: mode 0 loads and merges, mode 1 saves.
void MaterialFileChosen(int mode, const char *folder, const char *name);
