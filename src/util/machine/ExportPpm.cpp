#include "YquImageConverters.h"

int toppm(const char*, const char*, YquImageRec*) {
  return 0;
}
