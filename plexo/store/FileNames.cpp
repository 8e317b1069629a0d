/*
 * Takes file paths apart and adds or removes the model extension, working in fixed-size character
 * buffers.
 */
#include "store/FileNames.h"

#include <cstring>

#include "toolkit/ProgramState.h"

const char *const PlexoExtension = ".plexo";

namespace {

bool EndsWith(const char *text, const char *ending) {
  size_t length = strlen(text), endingLength = strlen(ending);
  return length >= endingLength && strcmp(text + length - endingLength, ending) == 0;
}

}  // namespace

void SplitFileName(const char *path, char **folder, char **name) {
  static char buffer[PathBufferSize];
  CopyBounded(buffer, path, sizeof(buffer));
  char *slash = strrchr(buffer, '/');
  if (!slash) {
    *folder = buffer + strlen(buffer);  // an empty text
    *name = buffer;
    return;
  }
  *slash = '\0';
  *name = slash + 1;
  *folder = (slash == buffer) ? slash : buffer;
}

int AddExtension(char *name, const char *extension, int size) {
  if (!extension || EndsWith(name, extension)) return 1;
  // The + 1 is the terminating null: "a" with ".plexo" needs 8 bytes.
  if (strlen(name) + strlen(extension) + 1 > static_cast<size_t>(size)) return 0;
  strcat(name, extension);
  return 1;
}

void ChopOffPlexo(char *name) {
  size_t length = strlen(name), extension = strlen(PlexoExtension);
  // The name must be strictly longer than the extension, so a file called just ".plexo" keeps its
  // name instead of becoming empty.
  if (length > extension && EndsWith(name, PlexoExtension)) name[length - extension] = '\0';
}
