// kaz_fromvrml: the program's main reading the input as its standard input,
// its world text going to the standard output (here /dev/null).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ExitTrap.h"
#include "FuzzSupport.h"

int fromvrml_main(int argc, char** argv);  // kaz_fromvrml's main, renamed

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietOutput();
  std::string path = fuzzing::inputFile(data, size, "scene.wrl");
  int input = open(path.c_str(), O_RDONLY);
  if (input < 0) return 0;
  dup2(input, STDIN_FILENO);
  close(input);
  clearerr(stdin);
  fseek(stdin, 0, SEEK_SET);
  std::string program = "kaz_fromvrml", tmp = "-tmp", base = "fuzz";
  char* argv[] = {program.data(), tmp.data(), base.data(), nullptr};
  fuzzing::trapExit([&] { fromvrml_main(3, argv); });
  return 0;
}
