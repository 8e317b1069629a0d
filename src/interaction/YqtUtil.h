// Start-up registration of the scene helpers and the manipulator classes.
#pragma once

class YqtUtil {
 public:
  // Runs before any scene file is read.
  static void init();
};
