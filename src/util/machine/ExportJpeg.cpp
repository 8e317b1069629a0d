// An SGI image into JPEG through the installation's cjpeg, which is handed
// the picture as PPM.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "YquImageConverters.h"
#include "YquScratch.h"
#include "YquSystem.h"

// The output is opened only once toppm has succeeded, so an unreadable input doesn't empty an
// existing file.
int tojpeg(const char* input, const char* output, YquImageRec* image) {
  const char* root = getenv("VADADEVIZ");
  if (!root || !input || !output) return 0;
  std::string cjpeg = std::string(root) + "/sbin/cjpeg";
  char intermediate[1024];
  YquScratch::path(".tmpJpegInputXXXXXX", intermediate);
  int fd = mkstemp(intermediate);
  if (fd < 0) return 0;
  // mkstemp has created the file and so reserved the name; toppm opens it again by name.
  close(fd);
  int result = 0;
  if (toppm(input, intermediate, image)) {
    int out = open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out >= 0) {
      const char* argv[] = {cjpeg.c_str(), intermediate, nullptr};
      result = YquSystem::run(argv, 1, -1, out) == 0;
      close(out);
    }
  }
  // Reached on success and failure alike, so the intermediate picture never stays behind.
  unlink(intermediate);
  return result;
}
