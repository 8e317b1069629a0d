#include "YquImageConverters.h"

int tops(const char*, const char*, YquImageRec*) {
  return 0;
}
