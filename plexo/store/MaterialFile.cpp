/*
 * Carries materials between text files and the model. Reading gathers records in a separate loaded
 * list; MergeLoadedMaterials then copies those the model lacks, or MakeDefaultMaterials hands the
 * whole list to a model that has none. Reader and writer must agree on the order of the value
 * lines, because the reader takes them strictly one after another. Writing goes through a
 * ListFileWriter, which replaces the target at the end.
 */
#include "store/MaterialFile.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "store/ListFiles.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/FileNames.h"
#include "store/LineHelpers.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"

const char *const MaterialExtension = ".plexo_materials";

namespace {

Material *LoadedFirst = nullptr;

// The index is a sum of colour bits, 1 red, 2 green and 4 blue, so 3 is "Yellow"; 0 stands for
// grey.
const char *const FallbackNames[] = {"Grey", "Red", "Green", "Yellow", "Blue", "Magenta", "Cyan"};

bool ReadMaterialValues(FILE *file, Material *material) {
  // Each call consumes one line, so the order here is the order in the file, and the first
  // mismatch ends the material.
  return ReadAsciiFloats(file, "Ambient:", material->Ambient, 3) &&
         ReadAsciiFloats(file, "Diffuse:", material->Diffuse, 3) &&
         ReadAsciiFloats(file, "Specular:", material->Specular, 3) &&
         ReadAsciiFloats(file, "Emissive:", material->Emissive, 3) &&
         ReadAsciiFloats(file, "Shine:", &material->Shine, 1) &&
         ReadAsciiFloats(file, "Alpha: ", &material->Alpha, 1);
}

void WriteTriple(FILE *file, const char *label, const float *values) {
  fprintf(file, "%s%4.2f,%4.2f,%4.2f\n", label, values[0], values[1], values[2]);
}

}  // namespace

Material *FirstLoadedMaterial() { return LoadedFirst; }

void AppendLoadedMaterial(Material *material) {
  material->Next = nullptr;
  material->Prev = nullptr;
  if (!LoadedFirst) {
    LoadedFirst = material;
    return;
  }
  Material *last = LoadedFirst;
  while (last->Next) last = last->Next;
  last->Next = material;
  material->Prev = last;
}

void FreeLoadedMaterials() {
  while (LoadedFirst) {
    Material *next = LoadedFirst->Next;
    // FreeMaterial overwrites the links, so the next pointer has to be fetched before it.
    FreeMaterial(LoadedFirst);
    LoadedFirst = next;
  }
}

int ReadMaterialFile(const char *path) {
  fprintf(debug, "Reading palette: %s\n", path);
  FILE *file = fopen(path, "r");
  if (!file) return 0;
  if (FindLineInFile(file, "Plexo materials version ")) {
    while (FindLineInFile(file, "Material: ")) {
      Material *material = NewMaterial();
      // RestOfLine points into the shared line buffer, so the name must be stored before
      // ReadMaterialValues reads further lines.
      RenameMaterial(material, RestOfLine);
      if (ReadMaterialValues(file, material))
        AppendLoadedMaterial(material);
      else
        FreeMaterial(material);
    }
  }
  fclose(file);
  return LoadedFirst != nullptr;
}

int WriteMaterialFile(const char *path) {
  fprintf(debug, "Writing materials as: %s\n", path);
  ListFileWriter writer;
  if (!StartListFile(writer, path, "material")) return 0;
  FILE *file = writer.File;
  fprintf(file, "Plexo materials version %s\n\n\n", "1.00");
  for (Material *material = *FirstMaterial(); material; material = material->Next) {
    fprintf(file, "Material: %s\n", material->Name ? material->Name : "");
    WriteTriple(file, "Ambient:", material->Ambient);
    WriteTriple(file, "Diffuse:", material->Diffuse);
    WriteTriple(file, "Specular:", material->Specular);
    WriteTriple(file, "Emissive:", material->Emissive);
    fprintf(file, "Shine:%d\n", int(material->Shine));
    fprintf(file, "Alpha: %4.2f\n\n\n", material->Alpha);
  }
  return FinishListFile(writer) ? 1 : 0;
}

void MergeLoadedMaterials() {
  for (Material *loaded = LoadedFirst; loaded; loaded = loaded->Next) {
    // Added materials join the list searched here, so two equal entries in the file yield one
    // material.
    if (FindMaterial(loaded)) continue;
    Material *material = NewMaterial();
    // A copy is added instead of the record itself, whose links are still needed by this loop and
    // which FreeLoadedMaterials releases afterwards.
    CopyMaterial(material, loaded);
    AddMaterial(material);
  }
  FreeLoadedMaterials();
  MaterialsNeedDefining = 1;
  DirtyAllWindows();
}

const char *DefaultMaterialFileName() {
  static char name[PathBufferSize + 32];
  snprintf(name, sizeof name, "%s/default%s", HomeDir, MaterialExtension);
  return name;
}

void MaterialFileChosen(int mode, const char *folder, const char *name) {
  char path[2 * PathBufferSize + 32];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  if (mode == 0) {
    fprintf(debug, "Loading palette %s\n", path);
    ReadMaterialFile(path);
    // Runs whatever the read returned: an empty loaded list adds nothing.
    MergeLoadedMaterials();
  } else if (mode == 1) {
    AddExtension(path, MaterialExtension, int(sizeof path));
    fprintf(debug, "Saving palette %s\n", path);
    WriteMaterialFile(path);
  }
}

void MakeFallbackMaterial(Material *material, int n) {
  RenameMaterial(material, FallbackNames[n]);
  // Grey lights all three channels (7 is binary 111). For n = 3 channels 0 and 1 are lit and 2 is
  // not, giving a diffuse colour of 0.5, 0.5, 0.1.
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
  // Start-up and the first object both ask: a model gets its defaults once,
  // while it has no materials.
  if (StartingUp || *FirstMaterial()) return;
  if (LoadMaterialsOnNew && ReadMaterialFile(DefaultMaterialFileName())) {
    *FirstMaterial() = LoadedFirst;
    // The records now belong to the model; with the head left set, a later FreeLoadedMaterials
    // would release them under it.
    LoadedFirst = nullptr;
  } else {
    for (int n : {0, 1, 2, 4}) {
      Material *material = NewMaterial();
      AddMaterial(material);
      MakeFallbackMaterial(material, n);
    }
  }
  MaterialsNeedDefining = 1;
  *CurrentMaterial() = *FirstMaterial();
  CurrentLighting = Smooth;
  fprintf(debug, "Default materials made...\n");
}
