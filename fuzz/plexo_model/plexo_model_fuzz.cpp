// The model-file library's reader: the input as a model file.
#include "FuzzSupport.h"
#include "PlexoFileIO.h"
#include "PlexoLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::inputFile(data, size, "model.plexo");
  ReadPlexo(path.c_str());
  Plexo_FreeFile(CurrentPlexoFile);
  CurrentPlexoFile = nullptr;
  return 0;
}
