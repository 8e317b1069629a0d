// PostScript image data, resampling to grey pictures and one-bit dithering.
#include <stdlib.h>

#include <vector>

#include "gutil.h"

namespace {

// Thresholds 0 to 15, each once, so a level of q sixteenths turns exactly q cells of a 4 x 4 tile
// white, spread over the tile.
const int DITHER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Image data: hexadecimal in lines of at most 72 digits with a line break
// after each row, or the bytes themselves.
class HexWriter {
 public:
  HexWriter(FILE* out, int binary) : out_(out), binary_(binary) {}
  void byte(unsigned char b) {
    if (binary_) {
      putc(b, out_);
      return;
    }
    static const char digits[] = "0123456789abcdef";
    putc(digits[b >> 4], out_);
    putc(digits[b & 15], out_);
    // 36 bytes make 72 digits. Binary output returns earlier and leaves column_ at 0, so endLine
    // adds no stray byte to it.
    if (++column_ == 36) endLine();
  }
  void endLine() {
    // A row that ends exactly on a full line has already been broken; the test avoids an empty
    // line.
    if (column_ > 0) putc('\n', out_);
    column_ = 0;
  }
  // The stream's error flag stays set, so one call after the last row also reports earlier failed
  // writes.
  bool ok() const { return !ferror(out_); }

 private:
  FILE* out_;
  int binary_;
  int column_ = 0;
};

// The operator that reads one string of image data.
const char* readOperator(int binary) { return binary ? "readstring" : "readhexstring"; }

// n samples of 0-255 packed into bitsPerSample bits each, the row padded to
// whole bytes.
void writePacked(HexWriter& hex, const unsigned short* samples, int n, int bitsPerSample) {
  // The depth must divide 8 (1, 2, 4 or 8), because a byte is sent only when the bit count is
  // exactly 8.
  int top = (1 << bitsPerSample) - 1;
  unsigned accumulator = 0;
  int bits = 0;
  for (int i = 0; i < n; i++) {
    int s = samples[i] > 255 ? 255 : samples[i];
    // Scales to 0..top with rounding: at 4 bits, sample 128 gives (1920 + 127) / 255 = 8.
    accumulator = accumulator << bitsPerSample | unsigned((s * top + 127) / 255);
    bits += bitsPerSample;
    if (bits == 8) {
      hex.byte((unsigned char)accumulator);
      accumulator = 0;
      bits = 0;
    }
  }
  // Moves the last samples to the high end of the byte: three white one-bit samples, 111, become
  // 0xe0.
  if (bits > 0) hex.byte((unsigned char)(accumulator << (8 - bits)));
  hex.endLine();
}

// Must agree with the padding in writePacked, since each read fills one string with one row: 10
// one-bit samples take 17 / 8 = 2 bytes.
int bytesPerRow(int n, int bitsPerSample) { return (n * bitsPerSample + 7) / 8; }

void imageHeader(FILE* out, int width, int height, int bitsPerSample) {
  // The positive height in the matrix puts the first data row at the bottom of the unit square, so
  // callers send rows bottom first.
  fprintf(out, "%d %d %d [%d 0 0 %d 0 0]\n", width, height, bitsPerSample, width, height);
}

}  // namespace

extern "C" {

// Reads each source row once, adding its pixels to the cells they fall into and noting a nearest
// sample for cells that get none. The division at the end picks between the two.
unsigned char* greypicture(IMAGE* image, int width, int height) {
  if (!image || width < 1 || height < 1) return nullptr;
  int sourceWidth = image->xsize, sourceHeight = image->ysize;
  size_t cells = size_t(width) * size_t(height);
  std::vector<unsigned long> sum(cells, 0), count(cells, 0);
  std::vector<unsigned char> nearest(cells, 0);
  std::vector<unsigned short> row(static_cast<size_t>(sourceWidth));
  for (int fromTop = 0; fromTop < sourceHeight; fromTop++) {
    if (getgreyrow(image, row.data(), sourceHeight - 1 - fromTop) < 0) return nullptr;
    // Multiplies before dividing, in long, to keep the fraction: row 99 of 100 scaled to 40 rows
    // gives 3960 / 100 = 39.
    int oy = int(long(fromTop) * height / sourceHeight);
    for (int x = 0; x < sourceWidth; x++) {
      size_t cell = size_t(oy) * size_t(width) + size_t(long(x) * width / sourceWidth);
      sum[cell] += row[size_t(x)];
      count[cell]++;
    }
    // Cells that no source pixel falls into take the nearest one.
    for (int y = 0; y < height; y++) {
      // Each target row matches one source row. Enlarging 2 rows to 5, source row 0 serves rows 0
      // to 2 and row 1 serves 3 and 4; row 2 still ends up with source row 1, whose pixels were
      // summed into it.
      if (long(y) * sourceHeight / height != fromTop) continue;
      for (int x = 0; x < width; x++)
        nearest[size_t(y) * size_t(width) + size_t(x)] =
            (unsigned char)row[size_t(long(x) * sourceWidth / width)];
    }
  }
  // From malloc, because the caller releases the picture with free.
  unsigned char* picture = static_cast<unsigned char*>(malloc(cells));
  if (!picture) return nullptr;
  for (size_t i = 0; i < cells; i++)
    picture[i] = count[i] ? (unsigned char)(sum[i] / count[i]) : nearest[i];
  return picture;
}

void dithertobits(const unsigned char* grey, int n, int y, unsigned char* bits) {
  // Cleared first, as the loop below only sets black bits; bits must hold (n + 7) / 8 bytes.
  for (int i = 0; i < (n + 7) / 8; i++) bits[i] = 0;
  for (int x = 0; x < n; x++) {
    int q = grey[x] * 17 / 255;   // two levels: q from 0 to 16
    if (q > 16) q = 16;
    // Grey 128 gives q = 8, so the 8 cells with thresholds below 8 are white. At q = 16 the first
    // term alone makes every cell white, at q = 0 none is.
    bool white = q / 16 + (DITHER[y % 4][x % 4] < q % 16 ? 1 : 0);
    if (!white) bits[x / 8] |= (unsigned char)(0x80 >> (x % 8));
  }
}

int tobwps(FILE* out, IMAGE* image, int bitsPerSample, int binary) {
  int width = image->xsize, height = image->ysize;
  fprintf(out, "/picstr %d string def\n", bytesPerRow(width, bitsPerSample));
  imageHeader(out, width, height, bitsPerSample);
  // The interpreter reads the data from the file straight after this line, so nothing may be
  // written between it and the first row.
  fprintf(out, "{currentfile picstr %s pop} image\n", readOperator(binary));
  HexWriter hex(out, binary);
  std::vector<unsigned short> grey(static_cast<size_t>(width));
  for (int y = 0; y < height; y++) {
    if (getgreyrow(image, grey.data(), y) < 0) return -1;
    writePacked(hex, grey.data(), width, bitsPerSample);
  }
  return hex.ok() ? 0 : -1;
}

int greybytestops(FILE* out, const unsigned char* grey, int width, int height,
                  int bitsPerSample, int binary) {
  fprintf(out, "/picstr %d string def\n", bytesPerRow(width, bitsPerSample));
  imageHeader(out, width, height, bitsPerSample);
  fprintf(out, "{currentfile picstr %s pop} image\n", readOperator(binary));
  HexWriter hex(out, binary);
  std::vector<unsigned short> row(static_cast<size_t>(width));
  for (int y = height; y-- > 0;) {   // the picture is top first, the data bottom first
    for (int x = 0; x < width; x++) row[size_t(x)] = grey[size_t(y) * size_t(width) + size_t(x)];
    writePacked(hex, row.data(), width, bitsPerSample);
  }
  return hex.ok() ? 0 : -1;
}

// Colour data from one interleaved source or one source per component.
static int colourps(FILE* out, IMAGE* image, int bitsPerSample, int components, bool cmyk,
                    int binary) {
  int width = image->xsize, height = image->ysize;
  int planes = cmyk ? 4 : 3;
  // Any count other than the number of planes selects the interleaved form.
  bool separate = components == planes;
  // For cmyk the first three strings carry cyan, magenta and yellow despite their names.
  const char* names[] = {"rstr", "gstr", "bstr", "kstr"};
  if (separate) {
    for (int p = 0; p < planes; p++)
      fprintf(out, "/%s %d string def\n", names[p], bytesPerRow(width, bitsPerSample));
  } else {
    fprintf(out, "/picstr %d string def\n", bytesPerRow(width * planes, bitsPerSample));
  }
  imageHeader(out, width, height, bitsPerSample);
  if (separate) {
    // Each source gets its own string, because colorimage needs one row of every component at the
    // same time.
    for (int p = 0; p < planes; p++)
      fprintf(out, "{currentfile %s %s pop}\n", names[p], readOperator(binary));
    fprintf(out, "true %d colorimage\n", planes);
  } else {
    fprintf(out, "{currentfile picstr %s pop} false %d colorimage\n", readOperator(binary), planes);
  }
  HexWriter hex(out, binary);
  const size_t n = static_cast<size_t>(width);
  std::vector<unsigned short> r(n), g(n), b(n), k(n), mixed(n * size_t(planes));
  for (int y = 0; y < height; y++) {
    if (getrgbrow(image, r.data(), g.data(), b.data(), y) < 0) return -1;
    // Converts in place: rgbrowtocmyk must read a pixel's three samples before it stores any.
    // Afterwards r, g and b hold cyan, magenta and yellow.
    if (cmyk) rgbrowtocmyk(r.data(), g.data(), b.data(), r.data(), g.data(), b.data(), k.data(), width);
    const unsigned short* plane[] = {r.data(), g.data(), b.data(), k.data()};
    if (separate) {
      // One padded row per plane, in the order in which the procedures above read them.
      for (int p = 0; p < planes; p++) writePacked(hex, plane[p], width, bitsPerSample);
    } else {
      // Two RGB pixels become r0 g0 b0 r1 g1 b1, padded once at the row's end to match the size of
      // picstr.
      for (int x = 0; x < width; x++)
        for (int p = 0; p < planes; p++) mixed[size_t(x) * size_t(planes) + size_t(p)] = plane[p][x];
      writePacked(hex, mixed.data(), width * planes, bitsPerSample);
    }
  }
  return hex.ok() ? 0 : -1;
}

int torgbps(FILE* out, IMAGE* image, int bitsPerSample, int components, int binary) {
  return colourps(out, image, bitsPerSample, components, false, binary);
}

int tocmykps(FILE* out, IMAGE* image, int bitsPerSample, int components, int binary) {
  return colourps(out, image, bitsPerSample, components, true, binary);
}

}  // extern "C"
