// Build-time packer of the modeller's built-in pictures: draws the logo and
// the open and closed eye, packs each with the program's byte-oriented
// format (big-endian size, literal runs and back-references) and writes them
// as C++ byte arrays.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Pixels lie row by row from y = 0, which is the bottom row: the logo puts its letters' first row
// at the highest y. The vector holds no width, so each drawing function must index with its own.
typedef std::vector<uint32_t> Image;

// Packed pixels: alpha in the top byte, then blue, green, red.
uint32_t Pixel(int r, int g, int b, int a = 255) {
  // The casts come before the shifts because 255 << 24 does not fit a signed int. Channels must be
  // 0 to 255, as a larger one would spill into its neighbour.
  return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r);
}

// A letter of the logo as strokes on a 5 x 7 grid.
const char *const Letters[5][7] = {
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}};

Image Logo() {
  const int w = 355, h = 84;
  Image image(size_t(w * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // dx and dy measure how far the pixel lies inside a 12-pixel corner zone, and are 0
      // elsewhere. At (0, 0) the sum is 288, above 144, so the pixel stays transparent; at (0, 12)
      // it is exactly 144 and is painted.
      int dx = x < 12 ? 12 - x : x > w - 13 ? x - (w - 13) : 0;
      int dy = y < 12 ? 12 - y : y > h - 13 ? y - (h - 13) : 0;
      if (dx * dx + dy * dy > 144) continue;
      // Multiplying before dividing keeps the gradient in integers: shade runs from 60 at y = 0 to
      // 178 at y = 83.
      int shade = 60 + 120 * y / h;
      image[size_t(y * w + x)] = Pixel(shade / 3, shade / 2, shade);
    }
  const int cell = 9, letterWidth = 5 * cell + 14;
  // The last letter needs no gap after it, hence the + 14: left is (355 - 295 + 14) / 2 = 37, and
  // 37 pixels also remain on the right.
  int left = (w - 5 * letterWidth + 14) / 2, bottom = (h - 7 * cell) / 2;
  for (int l = 0; l < 5; ++l)
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        if (Letters[l][row][col] != '#') continue;
        for (int y = 0; y < cell; ++y)
          for (int x = 0; x < cell; ++x) {
            // The largest values are px = 317 and py = 72, inside 355 x 84, so no bounds check is
            // made. Changing the cell size or the gap must keep that true.
            int px = left + l * letterWidth + col * cell + x, py = bottom + (6 - row) * cell + y;
            image[size_t(py * w + px)] = Pixel(255, 230, 120);
          }
      }
  return image;
}

Image Eye(bool open) {
  const int s = 22;
  Image image(size_t(s * s), 0);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // The centre 10.5 is the middle of pixels 0 to 21, so the ellipse, 10 wide and 6 high from
      // its centre, is symmetric.
      double ex = (x - 10.5) / 10.0, ey = (y - 10.5) / 6.0;
      double d = ex * ex + ey * ey;
      uint32_t &p = image[size_t(y * s + x)];
      if (open) {
        if (d > 1.0) continue;
        double iris = std::hypot(x - 10.5, y - 10.5);
        // The first match wins, from the pupil outwards, so the smaller radius must be tested
        // first.
        p = iris < 2.0 ? Pixel(0, 0, 0) : iris < 4.5 ? Pixel(40, 90, 200) : d > 0.8 ? Pixel(0, 0, 0)
                                                                                : Pixel(255, 255, 255);
      } else {
        // The lid: a dark arc with lashes.
        double arc = 10.5 - std::sqrt(std::fmax(0.0, 1.0 - ex * ex)) * 4.0;
        // In columns 0 and 21 ex * ex is 1.1025; fmax keeps the root real there, and the test on
        // ex leaves them empty.
        if (std::fabs(y - arc) < 1.2 && std::fabs(ex) <= 1.0) p = Pixel(0, 0, 0);
        // Lashes fall in columns 5, 9, 13 and 17.
        if (std::fabs(ex) < 0.8 && x % 4 == 1 && y < arc && y > arc - 4) p = Pixel(0, 0, 0);
      }
    }
  return image;
}

std::vector<unsigned char> Bytes(const Image &image) {
  std::vector<unsigned char> bytes;
  // Shifting the low byte out first gives red, green, blue, alpha whatever the byte order of the
  // build machine.
  for (uint32_t p : image)
    for (int i = 0; i < 4; ++i) bytes.push_back((unsigned char)(p >> (8 * i)));
  return bytes;
}

// Greedy packing: at each position the longest earlier match is taken, or one byte joins the
// pending literals. A control byte of 0 to 127 announces control + 1 literals; 128 to 255 means a
// copy of control - 125 bytes, with distance - 1 in the next byte.
std::vector<unsigned char> Pack(const std::vector<unsigned char> &in) {
  std::vector<unsigned char> out;
  uint32_t size = uint32_t(in.size());
  for (int i = 3; i >= 0; --i) out.push_back((unsigned char)(size >> (8 * i)));
  std::vector<unsigned char> literal;
  auto flush = [&] {
    // A run holds at most 128 bytes, so 300 literals become runs of 128, 128 and 44 with controls
    // 127, 127 and 43.
    for (size_t at = 0; at < literal.size(); at += 128) {
      size_t n = literal.size() - at < 128 ? literal.size() - at : 128;
      out.push_back((unsigned char)(n - 1));
      out.insert(out.end(), literal.begin() + long(at), literal.begin() + long(at + n));
    }
    literal.clear();
  };
  size_t pos = 0;
  while (pos < in.size()) {
    size_t bestLength = 0, bestDistance = 0;
    for (size_t distance = 1; distance <= 256 && distance <= pos; ++distance) {
      size_t length = 0;
      // The match may run past pos into bytes it produces itself, so an unpacker must copy
      // forwards byte by byte. Forty zero bytes at the start become one literal, then length 39 at
      // distance 1, written as 164, 0.
      while (length < 130 && pos + length < in.size() &&
             in[pos + length - distance] == in[pos + length])
        ++length;
      if (length > bestLength) bestLength = length, bestDistance = distance;
    }
    // A reference costs two bytes and the smallest control for it is 128, so shorter matches stay
    // literal. Pending literals must go out first to keep the order.
    if (bestLength >= 3) {
      flush();
      out.push_back((unsigned char)(bestLength + 125));
      out.push_back((unsigned char)(bestDistance - 1));
      pos += bestLength;
    } else {
      literal.push_back(in[pos++]);
    }
  }
  flush();
  return out;
}

void Write(FILE *f, const char *name, const std::vector<unsigned char> &data) {
  // A const array is local to its source file in C++ unless declared extern.
  fprintf(f, "extern const unsigned char %s[] = {", name);
  for (size_t i = 0; i < data.size(); ++i) fprintf(f, "%s%u,", i % 24 ? "" : "\n  ", data[i]);
  fprintf(f, "\n};\n");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: PackImages OUTPUT.cpp\n");
    return 2;
  }
  FILE *f = fopen(argv[1], "w");
  if (!f) {
    perror(argv[1]);
    return 1;
  }
  fprintf(f, "// Made by PackImages at build time: the logo and the eye icons, packed.\n");
  Write(f, "logoData", Pack(Bytes(Logo())));
  Write(f, "eyeData", Pack(Bytes(Eye(true))));
  Write(f, "closedData", Pack(Bytes(Eye(false))));
  // Closing writes out buffered text, so a failure here must also fail the build step.
  return fclose(f) == 0 ? 0 : 1;
}
