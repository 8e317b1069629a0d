// quarn's DXF reader: the input read into a scene graph, then released.
#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>

#include "DrawingModel.h"
#include "DxfToSceneGraph.h"
#include "ExitTrap.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = [] {
    SoDB::init();
    fuzzing::quietOutput();
    return true;
  }();
  (void)started;
  std::string path = fuzzing::inputFile(data, size, "drawing.dxf");
  SoSeparator* root = nullptr;
  fuzzing::trapExit([&] {
    dm_init();
    root = DxfToSceneGraph(path.c_str(), true);
  });
  if (root) {
    root->ref();
    root->unref();
  }
  dm_init();  // releases the model a conversion that ended early left in use
  return 0;
}
