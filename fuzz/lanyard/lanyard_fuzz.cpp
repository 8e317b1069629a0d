// lanyard's VRML 1.0 header rewrite: the program's main on the input, its
// Inventor copy written into the scratch folder. The error dialog of the
// utility library is replaced by nothing.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "YquUtil.h"
#include "lanyard.h"


int YquUtil::userError(const char*) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setenv("VADADEVIZ", fuzzing::scratch().c_str(), 0);
  std::string path = fuzzing::inputFile(data, size, "scene.wrl");
  std::string program = "lanyard", output = fuzzing::scratch() + "/scene.iv";
  char* argv[] = {program.data(), path.data(), output.data(), nullptr};
  lanyard_main(3, argv);
  return 0;
}
