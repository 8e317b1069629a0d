// objtokaz: the OBJ reader and the MTL reader of a library the OBJ names
// ("mtllib fuzz.mtl" reads the same input as a material library), through
// the program's main, its world text written into the scratch folder.
#include <cstdlib>
#include <string>

#include "ExitTrap.h"
#include "FuzzSupport.h"
#include "objtokaz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietOutput();
  std::string path = fuzzing::inputFile(data, size, "fuzz.obj");
  fuzzing::inputFile(data, size, "fuzz.mtl");
  std::string program = "objtokaz", output = fuzzing::scratch() + "/fuzz.3d";
  char* argv[] = {program.data(), path.data(), output.data(), nullptr};
  fuzzing::trapExit([&] { objtokaz_main(3, argv); });
  // The program leaves its tables to the process's end; each input here
  // releases them, so that the leak checker sees each input alone.
  initialize();
  free(inputfile_name);
  free(inputfile_dir);
  inputfile_name = inputfile_dir = nullptr;
  return 0;
}
