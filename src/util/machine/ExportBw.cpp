#include "YquImageConverters.h"

int tobw(const char*, const char*, YquImageRec*) {
  return 0;
}
