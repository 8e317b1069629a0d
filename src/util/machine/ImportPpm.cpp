#include "YquImageConverters.h"

int fromppm(const char*, const char*, YquImageRec*) {
  return 0;
}
