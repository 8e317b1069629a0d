// The library's read and write error state; the bytes themselves are coded
// by the model file's shared reader and writer.
#include "PlexoStream.h"

int PlexoError = 0;
int PlexoErrorType = 0;
int Compatibility = 305;

void SetError(int code) {
  PlexoError = 1;
  PlexoErrorType = code;
}
