#include "YqtUtil.h"

#include "YqnUtil.h"

void YqtUtil::init() {
  YqnUtil::init();
  // Waiting for the manipulators: their six node classes are registered here
  // once they exist.
}
