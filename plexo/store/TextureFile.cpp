/*
 * Moves texture records between a text list file and the model. Reading puts new records on a
 * private loaded list headed by LoadedFirst, and they reach the model in one of two ways: a merge
 * that drops those the model already has, or, for a model without textures, a handover of the
 * whole list. Both end by defining all textures. Writing walks the model's own list and uses the
 * labels and line order that the reader expects, so the two must change together.
 */
#include "store/TextureFile.h"

#include <cctype>
#include <cstring>

#include "store/ImageReader.h"
#include "store/ListFiles.h"
#include "store/TextureDefinition.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/FileNames.h"
#include "store/LineHelpers.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "toolkit/Allocator.h"

const char *const TextureExtension = ".plexo_textures";
char LastTextureFolder[4096];
char LastTextureName[4096];

const char *const TextureFilterNames[TextureFilterCount] = {
    "Default",      "Point",         "Bilinear",        "Bicubic",         "Sharpen",
    "Mipmap point", "Mipmap linear", "Mipmap bilinear", "Mipmap trilinear"};
// Paired with the names by index alone: "Bilinear" is entry 2 and stands for 544, so both tables
// must keep the same order.
const float TextureFilterValues[TextureFilterCount] = {0, 272, 544, 560, 576, 289, 290, 291, 292};

namespace {

Texture *LoadedFirst = nullptr;

const char *Flag(int on) { return on ? "TRUE" : "FALSE"; }

bool ReadFilter(FILE *file, const char *label, float *filter) {
  int index = ReadAsciiToken(file, label, TextureFilterNames, TextureFilterCount);
  if (index < 0) return false;
  *filter = TextureFilterValues[index];
  return true;
}

// Only the first character after the label counts, in either case: "TRUE" and "t" give 1, any
// other text gives 0. Without a matching line the flag keeps its value.
bool ReadFlag(FILE *file, const char *label, int *flag) {
  char *rest = MatchAsciiLine(file, label);
  if (!rest) return false;
  *flag = tolower(static_cast<unsigned char>(rest[0])) == 't';
  return true;
}

// The five value lines; the first that fails ends the entry, keeping what was read.
void ReadTextureValues(FILE *file, Texture *texture) {
  // The && chain stops at the first line that does not match, so the fields after it keep the
  // values NewTexture gave them.
  ReadFilter(file, "Minfilter: ", &texture->MinFilter) && ReadFilter(file, "Magfilter: ", &texture->MagFilter) &&
      ReadFlag(file, "Fast: ", &texture->Fast) && ReadFlag(file, "Clamp X: ", &texture->ClampX) &&
      ReadFlag(file, "Clamp Y: ", &texture->ClampY);
}

}  // namespace

const char *TextureFilterName(float value) {
  for (int i = 0; i < TextureFilterCount; i++)
    if (TextureFilterValues[i] == value) return TextureFilterNames[i];
  return TextureFilterNames[0];
}

void RememberTextureFolder(const char *path) {
  char *folder, *name;
  SplitFileName(path, &folder, &name);
  CopyBounded(LastTextureFolder, folder, sizeof LastTextureFolder);
  CopyBounded(LastTextureName, name, sizeof LastTextureName);
}

Texture *FirstLoadedTexture() { return LoadedFirst; }

// Overwrites both links, so a caller moving a record from another list must fetch its Next first.
void AppendLoadedTexture(Texture *texture) {
  texture->Next = nullptr;
  texture->Prev = nullptr;
  if (!LoadedFirst) {
    LoadedFirst = texture;
    return;
  }
  Texture *last = LoadedFirst;
  while (last->Next) last = last->Next;
  last->Next = texture;
  texture->Prev = last;
}

void FreeLoadedTextures() {
  while (LoadedFirst) {
    Texture *next = LoadedFirst->Next;
    FreeTexture(LoadedFirst);
    LoadedFirst = next;
  }
}

int ReadTextureFile(const char *path) {
  fprintf(debug, "Reading palette: %s\n", path);
  FILE *file = fopen(path, "r");
  if (!file) return 0;
  if (FindLineInFile(file, "Plexo textures version ")) {
    while (FindLineInFile(file, "Texture: ")) {
      // The value lines of a skipped entry need no handling, as the search for the next "Texture:
      // " passes over them.
      if (!IsAnImageFile(RestOfLine)) continue;
      Texture *texture = NewTexture();
      texture->File = CopyOfString(RestOfLine);
      RememberTextureFolder(texture->File);
      AppendLoadedTexture(texture);
      ReadTextureValues(file, texture);
    }
  }
  fclose(file);
  return LoadedFirst != nullptr;
}

int WriteTextureFile(const char *path) {
  fprintf(debug, "Writing textures as: %s\n", path);
  ListFileWriter writer;
  if (!StartListFile(writer, path, "texture")) return 0;
  FILE *file = writer.File;
  fprintf(file, "Plexo textures version %s\n\n\n", "1.00");
  for (Texture *texture = *FirstTexture(); texture; texture = texture->Next) {
    fprintf(file, "Texture: %s\n", texture->File ? texture->File : "");
    fprintf(file, "Minfilter: %s\n", TextureFilterName(texture->MinFilter));
    fprintf(file, "Magfilter: %s\n", TextureFilterName(texture->MagFilter));
    fprintf(file, "Fast: %s\n", Flag(texture->Fast));
    fprintf(file, "Clamp X: %s\n", Flag(texture->ClampX));
    fprintf(file, "Clamp Y: %s\n\n\n", Flag(texture->ClampY));
  }
  return FinishListFile(writer) ? 1 : 0;
}

// Detaches the loaded list first, then deals out its records one by one. Those that FindTexture
// matches go back on the emptied loaded list, which is then freed; the others now belong to the
// model.
void MergeLoadedTextures() {
  Texture *loaded = LoadedFirst;
  LoadedFirst = nullptr;
  while (loaded) {
    // Read before the record is relinked, because AppendLoadedTexture clears Next.
    Texture *next = loaded->Next;
    if (FindTexture(loaded))
      AppendLoadedTexture(loaded);  // kept aside, freed below
    else
      AddTextureToList(loaded);
    loaded = next;
  }
  FreeLoadedTextures();
  DefineAllTextures();
  DirtyAllWindows();
}

const char *DefaultTextureFileName() {
  static char name[PathBufferSize + 32];
  snprintf(name, sizeof name, "%s/default%s", HomeDir, TextureExtension);
  return name;
}

void TextureFileChosen(int mode, const char *folder, const char *name) {
  char path[2 * PathBufferSize + 32];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  if (mode == 0) {
    fprintf(debug, "Loading palette %s\n", path);
    ReadTextureFile(path);
    MergeLoadedTextures();
  } else if (mode == 1) {
    AddExtension(path, TextureExtension, int(sizeof path));
    fprintf(debug, "Saving palette %s\n", path);
    WriteTextureFile(path);
  }
}

void LoadDefaultTextures() {
  // Like the materials: once for a new model, while it has no textures.
  if (!LoadTexturesOnNew || StartingUp || *FirstTexture()) return;
  ReadTextureFile(DefaultTextureFileName());
  *FirstTexture() = LoadedFirst;
  *CurrentTexture() = LoadedFirst;
  // The model owns these records now; a head left here would let FreeLoadedTextures free them
  // under it.
  LoadedFirst = nullptr;
  DefineAllTextures();
}

// Returns the texture already held for this path, if there is one, before the image is checked;
// null means a new path that is not a readable image.
Texture *AddTexture(const char *path) {
  Texture *texture = TextureExists(path);
  if (texture) return texture;
  if (!IsAnImageFile(path)) return nullptr;
  texture = NewTexture();
  texture->File = CopyOfString(path);
  RememberTextureFolder(path);
  AddTextureToList(texture);
  return texture;
}
