// Makes the system texture palettes of the installation: one folder per
// palette, each image drawn here from a formula (SGI images, with a few in
// PPM to show that other formats take part). Usage: TexturePalettes FOLDER.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sgiimage.h"

namespace {

const int kSize = 64;
// Painters get x and y from 0 to 63, with y = 0 at the bottom of the picture. They must give the
// same colour for the same point each time, because writeSgi calls them once per channel.
typedef std::function<void(int x, int y, unsigned char rgb[3])> Painter;

// Saturates before the cast, since converting an out-of-range double to unsigned char is
// undefined. Fractions are cut off: 150.9 becomes 150.
unsigned char clampByte(double v) { return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v); }

// A repeatable pseudo-random value in [0, 1) for a lattice point.
double lattice(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so the overflowing products are well defined and give
  // the same pictures on each run.
  unsigned n = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
  n = (n ^ (n >> 13)) * 1274126177u;
  // Keeps the low 16 bits and divides by 65536, so the largest result is 65535/65536, just below
  // 1.
  return ((n ^ (n >> 16)) & 0xffff) / 65536.0;
}

// Blends the four surrounding lattice values linearly, first along x, then along y. As a weighted
// mean of values in [0, 1), the result stays in that range.
double smoothNoise(double x, double y, int seed) {
  int x0 = (int)std::floor(x), y0 = (int)std::floor(y);
  double fx = x - x0, fy = y - y0;
  // Masking with 7 repeats the lattice every 8 cells. With x / 8.0 that is 64 pixels, so the noise
  // meets itself at the picture's edge; with x / 6.0 it repeats every 48 pixels.
  auto at = [&](int dx, int dy) { return lattice((x0 + dx) & 7, (y0 + dy) & 7, seed); };
  double a = at(0, 0) + (at(1, 0) - at(0, 0)) * fx, b = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
  return a + (b - a) * fy;
}

bool writeSgi(const std::string& path, int channels, const Painter& paint) {
  // RLE(1) asks for run-length coding with one byte per sample. A grey image has two dimensions, a
  // colour one three.
  IMAGE* image = iopen(path.c_str(), "w", RLE(1), channels == 1 ? 2 : 3, kSize, kSize, channels);
  if (!image) return false;
  std::vector<unsigned short> row(kSize);
  bool ok = true;
  for (int y = 0; y < kSize && ok; y++)
    for (int z = 0; z < channels && ok; z++) {
      for (int x = 0; x < kSize; x++) {
        unsigned char rgb[3];
        paint(x, y, rgb);
        // The grey weights add up to 100, so white stays 255. For example, (200, 100, 0) gives
        // (6000 + 5900) / 100 = 119.
        row[size_t(x)] = channels == 1 ? (unsigned short)((rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11) / 100) : rgb[z];
      }
      ok = putrow(image, row.data(), unsigned(y), unsigned(z)) >= 0;
    }
  // The image is closed even after a failed row, and a failing close also counts as failure.
  return iclose(image) == 0 && ok;
}

bool writePpm(const std::string& path, const Painter& paint) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  fprintf(file, "P6\n%d %d\n255\n", kSize, kSize);
  // PPM stores the top row first while the painters count y from the bottom, so the rows go out in
  // reverse.
  for (int y = kSize - 1; y >= 0; y--)
    for (int x = 0; x < kSize; x++) {
      unsigned char rgb[3];
      paint(x, y, rgb);
      fwrite(rgb, 1, 3, file);
    }
  return fclose(file) == 0;
}

void set(unsigned char rgb[3], double r, double g, double b) {
  rgb[0] = clampByte(r), rgb[1] = clampByte(g), rgb[2] = clampByte(b);
}

struct Item {
  const char* name;
  // Otherwise 1 for a grey SGI image or 3 for a colour one. More than 3 would make writeSgi read
  // past the painter's three bytes.
  int channels;  // 0: PPM
  Painter paint;
};

const std::vector<Item> gallery = {
    {"brick.rgb", 3, [](int x, int y, unsigned char c[3]) {
       // Odd courses move by half of the 32-pixel brick length. At y = 20 the course is 1, so an
       // upright joint starts at x = 16, where (16 + 16) % 32 is 0; in course 0 joints start at 0
       // and 32.
       int row = y / 16, shift = row % 2 ? 16 : 0;
       bool mortar = y % 16 < 2 || (x + shift) % 32 < 2;
       double n = smoothNoise(x / 6.0, y / 6.0, 1) * 40;
       mortar ? set(c, 190, 185, 175) : set(c, 150 + n, 60 + n / 2, 40);
     }},
    {"wood.rgb", 3, [](int x, int y, unsigned char c[3]) {
       // The ring centre (20, 70) lies above the picture, and the factor 0.2 on the y term
       // stretches the rings upright, about 2.2 times as tall as wide.
       double d = std::sqrt((x - 20.0) * (x - 20.0) + (y - 70.0) * (y - 70.0) * 0.2);
       double ring = 0.5 + 0.5 * std::sin(d * 0.9 + smoothNoise(x / 8.0, y / 8.0, 2) * 4);
       set(c, 140 + 60 * ring, 90 + 40 * ring, 40 + 20 * ring);
     }},
    {"marble.rgb", 3, [](int x, int y, unsigned char c[3]) {
       double v = 0.5 + 0.5 * std::sin(x * 0.15 + smoothNoise(x / 8.0, y / 8.0, 3) * 6);
       set(c, 200 + 50 * v, 200 + 50 * v, 205 + 50 * v);
     }},
    {"checker.rgb", 3, [](int x, int y, unsigned char c[3]) {
       ((x / 8 + y / 8) % 2) ? set(c, 240, 240, 240) : set(c, 30, 30, 30);
     }},
    {"stripes.rgb", 3, [](int x, int, unsigned char c[3]) {
       (x / 8) % 2 ? set(c, 220, 40, 40) : set(c, 250, 250, 250);
     }},
    {"dots.rgb", 3, [](int x, int y, unsigned char c[3]) {
       // Offsets run from -8 to 7 around the middle of each 16-pixel cell. The limit 20 is a
       // squared radius: (4, 1) gives 17 and is inside, (4, 2) gives 20 and is not.
       int dx = x % 16 - 8, dy = y % 16 - 8;
       dx * dx + dy * dy < 20 ? set(c, 30, 60, 200) : set(c, 250, 240, 200);
     }},
    {"grass.rgb", 3, [](int x, int y, unsigned char c[3]) {
       double n = smoothNoise(x / 3.0, y / 5.0, 4);
       set(c, 40 + 40 * n, 110 + 90 * n, 30 + 20 * n);
     }},
    {"sky.rgb", 3, [](int x, int y, unsigned char c[3]) {
       double cloud = smoothNoise(x / 10.0, y / 10.0, 5);
       double t = y / double(kSize);
       set(c, 90 + 120 * cloud * cloud, 140 + 100 * cloud * cloud, 230);
       (void)t;
     }},
    {"sunset.ppm", 0, [](int, int y, unsigned char c[3]) {
       // Dividing by 63 lets t reach exactly 1 in the top row, so the colour runs from (250, 120,
       // 40) at the bottom to (170, 60, 190) at the top.
       double t = y / double(kSize - 1);
       set(c, 250 - 80 * t, 120 + 40 * t - 100 * t * t, 40 + 150 * t);
     }},
};

const std::vector<Item> patterns = {
    {"waves.rgb", 3, [](int x, int y, unsigned char c[3]) {
       double v = 0.5 + 0.5 * std::sin(x * 0.4 + std::sin(y * 0.2) * 3);
       set(c, 30, 90 + 100 * v, 160 + 90 * v);
     }},
    {"tiles.rgb", 3, [](int x, int y, unsigned char c[3]) {
       bool grout = x % 16 < 1 || y % 16 < 1;
       // Green rises by 10 per tile column, from 210 in column 0 to 240 in column 3.
       grout ? set(c, 80, 80, 80) : set(c, 200, 210 + (x / 16) * 10, 220);
     }},
    {"plaid.rgb", 3, [](int x, int y, unsigned char c[3]) {
       // One 4-pixel band in every 16 is strong in each direction. Blue is 180 where two strong
       // bands cross and 96 where only one runs.
       double a = (x / 4) % 4 == 0 ? 1 : 0.3, b = (y / 4) % 4 == 0 ? 1 : 0.3;
       set(c, 180 * a + 40, 40 + 60 * b, 60 + 120 * a * b);
     }},
    {"diamonds.rgb", 3, [](int x, int y, unsigned char c[3]) {
       int dx = std::abs(x % 16 - 8), dy = std::abs(y % 16 - 8);
       dx + dy < 7 ? set(c, 230, 190, 30) : set(c, 90, 20, 110);
     }},
    {"rings.rgb", 3, [](int x, int y, unsigned char c[3]) {
       double d = std::sqrt((x - 32.0) * (x - 32.0) + (y - 32.0) * (y - 32.0));
       (int(d) / 4) % 2 ? set(c, 20, 20, 20) : set(c, 250, 140, 0);
     }},
    {"cloth.rgb", 3, [](int x, int y, unsigned char c[3]) {
       double v = ((x + y) % 4 < 2 ? 1.0 : 0.8) * (0.8 + 0.2 * smoothNoise(x / 4.0, y / 4.0, 6));
       set(c, 150 * v, 30 * v, 40 * v);
     }},
    {"granite.bw", 1, [](int x, int y, unsigned char c[3]) {
       // The weights 0.6 and 0.4 add up to 1, so n stays below 1 and the grey between 60 and 220.
       double n = smoothNoise(x / 2.0, y / 2.0, 7) * 0.6 + smoothNoise(x / 7.0, y / 7.0, 8) * 0.4;
       set(c, 60 + 160 * n, 60 + 160 * n, 60 + 160 * n);
     }},
    {"bumps.bw", 1, [](int x, int y, unsigned char c[3]) {
       // The two sines add up to between -2 and 2, so v covers 0 to 1 without clamping.
       double v = 0.5 + 0.25 * (std::sin(x * 0.4) + std::sin(y * 0.4));
       set(c, 255 * v, 255 * v, 255 * v);
     }},
    {"flames.ppm", 0, [](int x, int y, unsigned char c[3]) {
       // The factor falls from 1 at the bottom towards 0 at the top, so the flames fade upwards.
       // Red can reach almost 408 before set() clamps it to 255.
       double n = smoothNoise(x / 6.0, y / 3.0, 9) * (1 - y / double(kSize));
       set(c, 255 * n * 1.6, 140 * n * n * 2, 20);
     }},
};

bool writePalette(const std::string& folder, const std::vector<Item>& items) {
  // The result is ignored because the folder may already exist; if it could not be made, opening
  // the images inside it fails and is reported.
  mkdir(folder.c_str(), 0755);
  bool ok = true;
  for (const Item& item : items) {
    std::string path = folder + "/" + item.name;
    bool written = item.channels ? writeSgi(path, item.channels, item.paint) : writePpm(path, item.paint);
    if (!written) fprintf(stderr, "TexturePalettes: could not write %s\n", path.c_str());
    // A failed image does not stop the loop, so the remaining ones are still written and each
    // failure gets its own message.
    ok = ok && written;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: TexturePalettes FOLDER\n", stderr);
    return 2;
  }
  std::string root = argv[1];
  mkdir(root.c_str(), 0755);
  // The second palette is written only when the whole first one succeeded.
  bool ok = writePalette(root + "/Tarvo_gallery", gallery) && writePalette(root + "/Tarvo_patterns", patterns);
  return ok ? 0 : 1;
}
