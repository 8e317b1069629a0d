// The polygon modeller's material and texture list readers: the input is
// one list file, read and merged into a fresh model as both kinds.
#include "FuzzSupport.h"
#include "store/MaterialFile.h"
#include "store/TextureFile.h"
#include "store/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::inputFile(data, size, "list.plexo_materials");
  static bool started = (InitialiseStorage(), true);
  (void)started;
  ReadMaterialFile(path.c_str());
  MergeLoadedMaterials();
  ReadTextureFile(path.c_str());
  MergeLoadedTextures();
  ResetStorage();  // releases what was merged
  return 0;
}
