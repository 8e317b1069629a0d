// The opening steps of every conversion: an import starts a model of one
// object and one level of detail, and every converter opens its foreign
// file or reports why it could not.
#include <cerrno>
#include <cstring>

#include "ConverterShell.h"
#include "PlexoLibrary.h"

void StartImportModel(const char* objectName, const char* lodName, bool oneSubObject) {
  NewPlexoFile();
  Plexo_AddObject(objectName);
  Plexo_AddLod(lodName);
  if (oneSubObject) Plexo_AddLodBead(Plexo_AddSubObject(objectName));
}

void ReportOpenFailure(const char* failure, ConversionErrorCallback errorCallback) {
  char text[1200];
  snprintf(text, sizeof text, "%s\nreason:%s\n", failure, strerror(errno));
  errorCallback(text);
}

FILE* OpenForeignFile(const char* path, const char* mode, const char* failure,
                      ConversionErrorCallback errorCallback) {
  FILE* f = fopen(path, mode);
  if (!f) ReportOpenFailure(failure, errorCallback);
  return f;
}
