#include "YquImageConverters.h"

int fromjpeg(const char*, const char*, YquImageRec*) {
  return 0;
}
