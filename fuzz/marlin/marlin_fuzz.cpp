// marlin's LightWave object reader: the program's main on the input, its
// scene written to the standard output (here /dev/null), its state released.
#include <string>

#include "ExitTrap.h"
#include "FuzzSupport.h"
#include "MarlinMain.h"
#include "MarlinState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietOutput();
  std::string path = fuzzing::inputFile(data, size, "object.lwo");
  std::string program = "marlin";
  char* argv[] = {program.data(), path.data(), nullptr};
  fuzzing::trapExit([&] { marlin_main(2, argv); });
  marlin::resetState();
  return 0;
}
