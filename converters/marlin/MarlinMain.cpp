// marlin: converts one LightWave object file (IFF form "LWOB") into an ASCII
// Open Inventor scene on the standard output.
//
//   marlin file.lwob > file.iv
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "MarlinMain.h"
#include "MarlinState.h"
#include "ObjectFile.h"

using namespace marlin;

int marlin_main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::printf("Usage: marlin file.lwob [> file.iv]\n"
                "Converts a LightWave object (LWOB) into an Open Inventor scene on standard output.\n");
    return 0;
  }
  if (argc != 2) error("Usage: marlin file.lwob [> file.iv]");
  readObjectFile(argv[1]);
  assembleScene();
  writeScene(stdout);
  if (std::ferror(stdout) || std::fflush(stdout) != 0)
    error(format("Cannot write the scene: %s", std::strerror(errno ? errno : EIO)));
  std::fprintf(stderr, "lw->iv conversion done.\n");
  resetState();
  return 0;
}
