#include "YquImageConverters.h"

int totarga(const char*, const char*, YquImageRec*) {
  return 0;
}
