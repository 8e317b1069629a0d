// Targa (types 2, 3, 10 and 11; 8, 15, 16, 24 and 32 bits) into an SGI
// image.
#include <stdio.h>

#include <vector>

#include "ImageRows.h"
#include "TargaHeader.h"
#include "YquImageConverters.h"

namespace {

// Pixels one after another, through the run-length packets of types 10
// and 11, which run on across row ends.
class PixelSource {
 public:
  // `bytes` is the size of a stored pixel and may be at most 4, the room in value_ and in the
  // caller's buffer.
  PixelSource(FILE* in, bool packed, int bytes) : in_(in), packed_(packed), bytes_(bytes) {}

  bool next(unsigned char* pixel) {
    if (!packed_) return fread(pixel, 1, size_t(bytes_), in_) == size_t(bytes_);
    if (left_ == 0) {
      int packet = getc(in_);
      if (packet == EOF) return false;
      // The low seven bits hold the count less one and the top bit marks a run: 0x83 repeats one
      // pixel four times, 0x02 is followed by three separate pixels.
      left_ = (packet & 0x7f) + 1;
      repeat_ = packet & 0x80;
      if (repeat_ && fread(value_, 1, size_t(bytes_), in_) != size_t(bytes_)) return false;
    }
    // What is left of a packet is kept between calls, so the caller can fetch pixel by pixel
    // without regard to packets.
    left_--;
    if (repeat_) {
      for (int i = 0; i < bytes_; i++) pixel[i] = value_[i];
      return true;
    }
    return fread(pixel, 1, size_t(bytes_), in_) == size_t(bytes_);
  }

 private:
  FILE* in_;
  bool packed_;
  int bytes_;
  int left_ = 0;
  bool repeat_ = false;
  unsigned char value_[4] = {};
};

int fail(FILE* in, const char* format, int value = 0) {
  fprintf(stderr, format, value);
  fclose(in);
  return 0;
}

}  // namespace

int fromtarga(const char* input, const char* output, YquImageRec*) {
  FILE* in = input ? fopen(input, "rb") : nullptr;
  if (!in) {
    fprintf(stderr, "fromtarga: can't open input file %s\n", input ? input : "(null)");
    return 0;
  }
  TargaHeader h;
  if (!readTargaHeader(in, &h)) return fail(in, "fromtarga: read error on input\n");
  int idLength = h.idLength, imageType = h.imageType, entrySize = h.entrySize;
  int width = h.width, height = h.height, depth = h.depth, descriptor = h.descriptor;
  long mapBytes = h.mapBytes;
  if (mapBytes < 0) return fail(in, "fromtarga: bad map entry size %d\n", entrySize);
  if (!h.supportedType())
    return fail(in,
                "fromtarga: type is %d, fromtarga only works on type 2, 3, 10 and 11 images "
                "only\n",
                imageType);
  if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
    return fail(in, "fromtarga: bad pixel depth %d\n", depth);
  if (fseek(in, idLength + mapBytes, SEEK_CUR) != 0) return fail(in, "fromtarga: read error on input\n");
  if (!importSizeAllowed("fromtarga", width, height)) {
    fclose(in);
    return 0;
  }
  SgiOutput target;
  if (!target.create(output, width, height)) return fail(in, "fromtarga: can't create %d-pixel wide output image\n", width);

  // Rounds up to whole bytes, so 15-bit pixels take two bytes, just like 16-bit ones.
  int bytes = (depth + 7) / 8;
  PixelSource source(in, h.packed(), bytes);
  bool mirrored = descriptor & 0x10, topFirst = descriptor & 0x20;
  RgbRow row{unsigned(width)};
  bool ok = true;
  for (int y = 0; y < height && ok; y++) {
    for (int x = 0; x < width; x++) {
      unsigned char p[4] = {};
      if (!source.next(p)) {
        fputs("fromtarga: read error on input\n", stderr);
        ok = false;
        break;
      }
      // In a mirrored file the first stored pixel is the rightmost: with a width of 4, x = 0 lands
      // at 3.
      int at = mirrored ? width - 1 - x : x;
      unsigned short r, g, b;
      if (bytes == 1) {
        r = g = b = p[0];
      } else if (bytes == 2) {
        // Two bytes, low one first, hold five bits each of red, green and blue from bit 14 down;
        // bit 15 is ignored. Scaling by 255 / 31 turns 31 into 255 and 16 into 131.
        unsigned v = p[0] | p[1] << 8;
        r = (unsigned short)(((v >> 10) & 31) * 255 / 31);
        g = (unsigned short)(((v >> 5) & 31) * 255 / 31);
        b = (unsigned short)((v & 31) * 255 / 31);
      } else {
        // Stored as blue, green, red; the fourth byte of a 32-bit pixel is read but not used.
        b = p[0];
        g = p[1];
        r = p[2];
      }
      row.red[size_t(at)] = r;
      row.green[size_t(at)] = g;
      row.blue[size_t(at)] = b;
    }
    // A row cut short is not written.
    if (!ok) break;
    // Without the top-first bit, the first stored row is the bottom one: with a height of 10, y =
    // 0 becomes row 9 from the top.
    unsigned fromTop = unsigned(topFirst ? y : height - 1 - y);
    ok = putRgbRowFromTop(target.image(), fromTop, row);
  }
  fclose(in);
  // After any failure this drops the temporary file and leaves an older target as it was.
  return target.finish(ok);
}
