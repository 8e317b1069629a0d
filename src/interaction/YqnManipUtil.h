// Limiting a transform manipulator's handles to the free axes.
#pragma once

class SoTransformManip;

class YqnManipUtil {
 public:
  static void init() {}
  // Replaces the handles of the locked axes by empty separators.
  static void setDOF(SoTransformManip* manip, int x, int y, int z);
};
