// kaz_fromvrml: the program's main reading the input as its standard input,
// its world text going to the standard output (here /dev/null).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ExitTrap.h"
#include "FuzzSupport.h"
#include "Std_GC.h"
#include "fromvrml.h"

namespace {

void convert(const uint8_t* data, size_t size) {
  std::string path = fuzzing::inputFile(data, size, "scene.wrl");
  int input = open(path.c_str(), O_RDONLY);
  if (input < 0) return;
  dup2(input, STDIN_FILENO);
  close(input);
  clearerr(stdin);
  fseek(stdin, 0, SEEK_SET);
  std::string program = "kaz_fromvrml", tmp = "-tmp", base = "fuzz";
  char* argv[] = {program.data(), tmp.data(), base.data(), nullptr};
  fuzzing::trapExit([&] { fromvrml_main(3, argv); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietOutput();
  // A first conversion makes what lives as long as the program; only what
  // each input makes after it is released.
  static const bool warm = (convert(nullptr, 0), true);
  size_t mark = std_gc_collected_mark();
  convert(data, size);
  std_gc_release_collected(mark);
  return warm ? 0 : 0;
}
