#include "YquImageConverters.h"

int fromgif(const char*, const char*, YquImageRec*) {
  return 0;
}
