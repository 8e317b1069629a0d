#include "YquImageConverters.h"

int tosun(const char*, const char*, YquImageRec*) {
  return 0;
}
