// fromutah -o OUTPUT INPUT: converts a Utah RLE image into an SGI image
// file (netpbm's rletopnm reads it, our SGI image writer writes it).
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "Ppm.h"
#include "tv_process.h"

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("usage: fromutah -o output.rgb input.rle\nWrites the Utah RLE image as an SGI image.\n");
    return fflush(stdout) == 0 ? 0 : 1;
  }
  const char* output = nullptr;
  const char* input = nullptr;
  // Any argument that does not fit, including a final -o without a name or a second input, clears
  // both names and ends the loop, which leads to the usage message.
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "-o") == 0 && i + 1 < argc)
      output = argv[++i];
    else if (argv[i][0] != '-' && !input)
      input = argv[i];
    else
      input = nullptr, output = nullptr, i = argc;
  }
  if (!output || !input) {
    fprintf(stderr, "usage: fromutah -o output.rgb input.rle\n");
    return 1;
  }
  struct stat st;
  // Checked first so that a missing file or a directory gets its own message instead of being
  // called an unreadable image.
  int error = stat(input, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error != 0) {
    fprintf(stderr, "fromutah: %s: %s\n", input, strerror(error));
    return 1;
  }
  const char* args[] = {"rletopnm", "--", input, nullptr};
  char* text = nullptr;
  size_t length = 0;
  tvproc::Outcome outcome = tvproc::capture(args, &text, &length);
  // Copied with its length, because image data may contain zero bytes; the captured buffer can
  // then be freed at once.
  std::string bytes = text ? std::string(text, length) : std::string();
  free(text);
  rayshade::RgbImage image;
  if (!outcome.succeeded() || !rayshade::readPnm(bytes, image)) {
    fprintf(stderr, "fromutah: %s is not a readable Utah RLE image\n", input);
    return 1;
  }
  if (!rayshade::writeSgi(image, output)) {
    // errno may be 0 if the writer failed without a system error, and EIO then stands in.
    fprintf(stderr, "fromutah: cannot write %s: %s\n", output, strerror(errno ? errno : EIO));
    return 1;
  }
  return 0;
}
