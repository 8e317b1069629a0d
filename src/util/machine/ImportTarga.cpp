#include "YquImageConverters.h"

int fromtarga(const char*, const char*, YquImageRec*) {
  return 0;
}
