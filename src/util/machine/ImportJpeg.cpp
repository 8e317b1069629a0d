// JPEG through the installation's djpeg, then the PPM converter.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "YquImageConverters.h"
#include "YquScratch.h"
#include "YquSystem.h"

// The size in a JPEG file's frame header (the first SOF marker).
int jpegSize(const char* file, int& width, int& height) {
  FILE* f = file ? fopen(file, "rb") : nullptr;
  if (!f) return 0;
  int found = 0;
  unsigned char head[2];
  if (fread(head, 1, 2, f) == 2 && head[0] == 0xff && head[1] == 0xd8) {
    unsigned char marker[4];
    while (!found && fread(marker, 1, 4, f) == 4 && marker[0] == 0xff) {
      int length = marker[2] << 8 | marker[3];
      if (length < 2) break;
      bool frame = marker[1] >= 0xc0 && marker[1] <= 0xcf && marker[1] != 0xc4 && marker[1] != 0xc8 &&
                   marker[1] != 0xcc;
      if (frame) {
        unsigned char sof[5];
        if (fread(sof, 1, 5, f) == 5) {
          height = sof[1] << 8 | sof[2];
          width = sof[3] << 8 | sof[4];
          found = width > 0 && height > 0;
        }
        break;
      }
      if (fseek(f, length - 2, SEEK_CUR) != 0) break;
    }
  }
  fclose(f);
  return found;
}

int fromjpeg(const char* input, const char* output, YquImageRec* image) {
  return fromjpegScaled(input, output, 1, image);
}

int fromjpegScaled(const char* input, const char* output, int divisor, YquImageRec* image) {
  const char* root = getenv("VADADEVIZ");
  if (!root || !input || !output) return 0;
  std::string djpeg = std::string(root) + "/sbin/djpeg";
  char intermediate[1024];
  YquScratch::path(".tmpPPmFileXXXXXX", intermediate);
  int fd = mkstemp(intermediate);
  if (fd < 0) return 0;
  // -rgb: a grey JPEG comes out as PPM too. The decoder's own scaling
  // gives a smaller picture for less work.
  std::string scale = "1/" + std::to_string(divisor == 2 || divisor == 4 || divisor == 8 ? divisor : 1);
  const char* argv[] = {djpeg.c_str(), "-scale", scale.c_str(), "-pnm", "-rgb", input, nullptr};
  int status = YquSystem::run(argv, 1, -1, fd);
  close(fd);
  int result = 0;
  if (status == 0 && YquSystem::fileIsReadable(intermediate))
    result = fromppm(intermediate, output, image);
  unlink(intermediate);
  return result;
}
