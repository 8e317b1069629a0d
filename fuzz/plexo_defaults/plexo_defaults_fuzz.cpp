// The polygon modeller's defaults file: the input as ".plexorc" in a home
// folder of the scratch folder, read by the modeller's own reader.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "shell/Defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  snprintf(HomeDir, sizeof HomeDir, "%s", fuzzing::scratch().c_str());
  fuzzing::inputFile(data, size, ".plexorc");
  ReadDefaultsFile();
  return 0;
}
