// The shipped image converter, imageFormat.yq, turning a PPM picture into a
// run-length SGI image (its fromppm, then the copy into place), taking turns
// with netpbm's pnmtosgi -rle on the same picture; both whole processes
// writing a file. Pictures of 2000 x 1500, 2000 x 3000 and 4000 x 3000
// pixels (1x, 2x, 4x), photograph-like: gradients, flat areas and noise.
// After a warm-up of each, five rounds, medians, with the growth.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tvbench/Command.h"
#include "tvbench/Compare.h"
#include "tvbench/ScaledTurns.h"
#include "tvbench/Scratch.h"

namespace {

void writePicture(const std::string& path, int width, int height) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) abort();
  fprintf(out, "P6\n%d %d\n255\n", width, height);
  std::vector<unsigned char> row(size_t(width) * 3);
  unsigned seed = 1;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      seed = seed * 1103515245u + 12345u;
      bool flat = (x / 500 + y / 500) % 3 == 0;
      int noise = flat ? 0 : int(seed >> 28);
      row[3 * x] = (unsigned char)(x * 255 / width + noise);
      row[3 * x + 1] = (unsigned char)(y * 255 / height);
      row[3 * x + 2] = (unsigned char)(flat ? 128 : (x + y) / 40 + noise);
    }
    fwrite(row.data(), 1, row.size(), out);
  }
  fclose(out);
}

// Width x height x channels from an SGI image's header, -1 for no image.
long sgiValues(const std::string& path) {
  unsigned char header[12];
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return -1;
  bool read = fread(header, 1, sizeof header, f) == sizeof header;
  fclose(f);
  if (!read || header[0] != 0x01 || header[1] != 0xda) return -1;
  auto word = [&](int at) { return long(header[at] << 8 | header[at + 1]); };
  return word(6) * word(8) * word(10);
}

}  // namespace

int main() {
  const std::string& folder = tvbench::scratchFolder("bench_util");
  tvbench::describePeer("netpbm's pnmtosgi -rle on the same picture, writing the same run-length SGI form; ours is "
                        "the shipped imageFormat.yq PICTURE sgi TARGET FALSE");
  const std::string picture = folder + "/picture.ppm", ours = folder + "/ours.sgi", peer = folder + "/peer.sgi";
  tvbench::ScaledTurns table("pixels");
  const int sizes[3][2] = {{2000, 1500}, {2000, 3000}, {4000, 3000}};
  for (const auto& size : sizes) {
    writePicture(picture, size[0], size[1]);
    std::vector<tvbench::TurnJob> jobs = {
        {"imageFormat.yq (fromppm)", {tvbench::stagePath("bin/imageFormat.yq"), picture, "sgi", ours, "FALSE"}},
        {"pnmtosgi -rle", {"pnmtosgi", "-rle", picture}},
    };
    jobs[1].outputPath = peer;
    if (!table.measure(std::to_string(size[0]) + "x" + std::to_string(size[1]), jobs, {1, -1})) return 1;
    tvbench::checkCounts("pixel values in the SGI images", sgiValues(ours), sgiValues(peer));
    for (const std::string& f : {picture, ours, peer}) unlink(f.c_str());
  }
  rmdir(folder.c_str());
  return tvbench::comparisonStatus();
}
