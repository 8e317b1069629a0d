// The opening steps that the importers and exporters share.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ConverterShell.h"
#include "PlexoLibrary.h"

// The order matters: adding a level of detail or a sub object needs an object first, and a bead
// needs a level of detail. Without the sub object the level stays empty for the caller to fill.
void StartImport(const char* objectName, const char* lodName, bool withSubObject) {
  NewPlexoFile();
  Plexo_AddObject(objectName);
  Plexo_AddLod(lodName);
  if (withSubObject) Plexo_AddLodBead(Plexo_AddSubObject(objectName));
}

// Call this straight after the failed open, before another library call can change errno.
void ReportUnopenedInput(ConversionErrorCallback errorCallback) {
  char text[1200];
  snprintf(text, sizeof text, "Couldn't open input file!\nreason:%s\n", strerror(errno));
  errorCallback(text);
}

FILE* OpenTarget(const char* target, const char* mode, ConversionErrorCallback errorCallback) {
  FILE* out = fopen(target, mode);
  if (!out) {
    char text[1200];
    snprintf(text, sizeof text, "Failed to write file!\nreason:%s\n", strerror(errno));
    errorCallback(text);
  }
  return out;
}
