// objtokaz: the OBJ reader and the MTL reader of a library the OBJ names
// ("mtllib fuzz.mtl" reads the same input as a material library), through
// the program's main, its world text written into the scratch folder.
#include <string>

#include "ExitTrap.h"
#include "FuzzSupport.h"

int objtokaz_main(int argc, char** argv);  // objtokaz's main, renamed

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietOutput();
  std::string path = fuzzing::inputFile(data, size, "fuzz.obj");
  fuzzing::inputFile(data, size, "fuzz.mtl");
  std::string program = "objtokaz", output = fuzzing::scratch() + "/fuzz.3d";
  char* argv[] = {program.data(), path.data(), output.data(), nullptr};
  fuzzing::trapExit([&] { objtokaz_main(3, argv); });
  return 0;
}
