#include "YquImageConverters.h"

int tojpeg(const char*, const char*, YquImageRec*) {
  return 0;
}
