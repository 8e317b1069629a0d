// The entry point shared by the model converters' targets: one conversion
// of the input, as the modeller runs it, into a model file in the scratch
// folder; the model is released afterwards. A converter that ends the
// program on bad input returns here instead (see ExitTrap.h).
#pragma once

#include "ConverterShell.h"
#include "ExitTrap.h"
#include "FuzzSupport.h"
#include "PlexoLibrary.h"

namespace fuzzing {

inline int convertModel(const uint8_t* data, size_t size, const char* sourceName) {
  quietOutput();
  std::string source = inputFile(data, size, sourceName);
  std::string target = scratch() + "/Plexo_fuzz";
  trapExit([&] { DoConversion(source.c_str(), target.c_str(), "fuzz", [](const char*) { return 0; }); });
  Plexo_FreeFile(CurrentPlexoFile);
  CurrentPlexoFile = nullptr;
  return 0;
}

}  // namespace fuzzing
