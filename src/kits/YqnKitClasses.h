// Registers the object kit classes with the scene database, each base class
// before its subclasses; runs once before any scene file is read.
#pragma once

class SoNode;

class YqnKitClasses {
 public:
  static void initClasses();
  // Links the splines and patches of every curve and surface under a copy
  // to their own set's coordinates again.
  static void relinkCopy(SoNode* root);
};
