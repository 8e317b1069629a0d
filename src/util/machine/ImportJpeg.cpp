// JPEG through the installation's djpeg, then the PPM converter.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "YquImageConverters.h"
#include "YquScratch.h"
#include "YquSystem.h"

int fromjpeg(const char* input, const char* output, YquImageRec* image) {
  const char* root = getenv("VADADEVIZ");
  if (!root || !input || !output) return 0;
  std::string djpeg = std::string(root) + "/sbin/djpeg";
  char intermediate[1024];
  YquScratch::path(".tmpPPmFileXXXXXX", intermediate);
  int fd = mkstemp(intermediate);
  if (fd < 0) return 0;
  // -rgb: a grey JPEG comes out as PPM too.
  const char* argv[] = {djpeg.c_str(), "-pnm", "-rgb", input, nullptr};
  int status = YquSystem::run(argv, 1, -1, fd);
  close(fd);
  int result = 0;
  if (status == 0 && YquSystem::fileIsReadable(intermediate))
    result = fromppm(intermediate, output, image);
  unlink(intermediate);
  return result;
}
