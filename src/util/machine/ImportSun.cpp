#include "YquImageConverters.h"

int fromsun(const char*, const char*, YquImageRec*) {
  return 0;
}
