// A node kit that keeps a list of engines in the scene.
#pragma once

#include <Inventor/fields/SoMFEngine.h>
#include <Inventor/nodekits/SoBaseKit.h>

class YqnEngineSetKit : public SoBaseKit {
  SO_KIT_HEADER(YqnEngineSetKit);

 public:
  SoMFEngine engines;

  YqnEngineSetKit();
  static void initClass();

 protected:
  virtual ~YqnEngineSetKit();
};
