// Registers the object kit classes with the scene database, each base class
// before its subclasses; runs once before any scene file is read.
#pragma once

class YqnKitClasses {
 public:
  static void initClasses();
};
