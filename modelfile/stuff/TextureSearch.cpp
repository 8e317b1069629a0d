// Texture images are looked for beside the model, in its "textures" folder,
// in the caller's texture folder and where the file says they were.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PlexoInternal.h"
#include "TextureSearch.h"

std::string DataFileName;
char OriginalTextureDir[PlexoPathSize];
char Plexo_TextureDir[PlexoPathSize];

// Opens the file once just to learn that it can be read, so a name that does not open gives
// nullptr and adds no record.
MTexturePtr AddTextureF(const char* filename) {
  FILE* f = fopen(filename, "rb");
  if (!f) return nullptr;
  fclose(f);
  return Plexo_AddTexture(filename);
}

// Tries the folders in a fixed order and leaves `found` untouched on failure. For
// "./maps/wood.rgb", `base` is "wood.rgb" and `stored` becomes "maps/wood.rgb".
bool FindImageFile(const char* storedName, std::string& found) {
  const char* slash = strrchr(storedName, '/');
  std::string base = slash ? slash + 1 : storedName;
  std::string stored = storedName;
  while (stored.compare(0, 2, "./") == 0) stored.erase(0, 2);
  std::string dataFolder;
  auto cut = DataFileName.rfind('/');
  if (cut != std::string::npos) dataFolder = DataFileName.substr(0, cut);
  std::string filePath = FilePath, textureDir = Plexo_TextureDir,
              originalDir = OriginalTextureDir, plexoPath = Plexo_FilePath;
  // The order decides which image wins when several folders hold the same name. The bare `base`
  // and a relative `stored` are looked up from the process's working directory.
  const std::string candidates[] = {
      filePath + "/textures/" + base,
      base,
      textureDir + "/" + base,
      filePath + "/" + base,
      stored,
      textureDir + "/" + stored,
      originalDir + "/" + stored,
      plexoPath + "/" + base,
      plexoPath + "/textures/" + base,
      dataFolder + "/textures/" + base,
  };
  for (const std::string& candidate : candidates) {
    if (IsAnImageFile(candidate.c_str())) {
      found = candidate;
      return true;
    }
  }
  fprintf(stderr, "Warning: texture %s not found\n", base.c_str());
  return false;
}
