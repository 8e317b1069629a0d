#include "YquImageConverters.h"

int togif(const char*, const char*, YquImageRec*) {
  return 0;
}
