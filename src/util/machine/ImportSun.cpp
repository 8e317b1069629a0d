// Sun raster (old, standard and byte-encoded types; depths 1, 8 and 24)
// into an SGI image.
#include <stdio.h>
#include <sys/stat.h>

#include <vector>

#include "ImageRows.h"
#include "YquImageConverters.h"
#include "gutil.h"

namespace {

// The raster types accepted by fromsun(): the first two hold plain rows, the last goes through the
// decoding in RowSource.
const unsigned long RT_OLD = 0, RT_STANDARD = 1, RT_BYTE_ENCODED = 2;

// Header fields are four bytes, high byte first, whatever the byte order of the machine.
unsigned long word(const unsigned char* p) {
  return (unsigned long)p[0] << 24 | (unsigned long)p[1] << 16 | (unsigned long)p[2] << 8 | p[3];
}

// The raw bytes of the rows, undoing the byte encoding of type 2.
class RowSource {
 public:
  RowSource(FILE* in, bool encoded, unsigned long length)
      : in_(in), encoded_(encoded), left_(length) {}

  // Fills exactly n bytes or fails. The current run is kept in repeat_ and value_ between calls,
  // so a run may start in one row and end in the next.
  bool read(unsigned char* out, size_t n) {
    if (!encoded_) return fread(out, 1, n, in_) == n;
    for (size_t i = 0; i < n; i++) {
      if (repeat_ == 0) {
        int c = nextByte();
        if (c < 0) return false;
        // 0x80 introduces a run, and other bytes stand for themselves. 80 03 41 gives four bytes
        // of 41, as the count is one less than the length, and 80 00 gives a single 80.
        if (c != 0x80) {
          value_ = (unsigned char)c;
          repeat_ = 1;
        } else {
          int count = nextByte();
          if (count < 0) return false;
          if (count == 0) {
            value_ = 0x80;
            repeat_ = 1;
          } else {
            int v = nextByte();
            if (v < 0) return false;
            value_ = (unsigned char)v;
            repeat_ = unsigned(count) + 1;
          }
        }
      }
      out[i] = value_;
      repeat_--;
    }
    return true;
  }

 private:
  int nextByte() {
    // Encoded data ends at the length the header declares, even when the file goes on.
    if (left_ == 0) return -1;
    left_--;
    int c = getc(in_);
    return c == EOF ? -1 : c;
  }

  FILE* in_;
  bool encoded_;
  unsigned long left_;
  unsigned repeat_ = 0;
  unsigned char value_ = 0;
};

// Closes the input and returns the converter's failure value, so a caller must not touch the file
// afterwards.
int fail(FILE* in, const char* format, unsigned long value = 0) {
  fprintf(stderr, format, value);
  fclose(in);
  return 0;
}

}  // namespace

int fromsun(const char* input, const char* output, YquImageRec*) {
  if (!input) return 0;
  FILE* in = fopen(input, "rb");
  if (!in) {
    fprintf(stderr, "fromsun: can't open %s\n", input);
    return 0;
  }
  unsigned char h[32];
  if (fread(h, 1, 32, in) != 32) return fail(in, "fromsun: premature EOF\n");
  unsigned long width = word(h + 4), height = word(h + 8), depth = word(h + 12);
  unsigned long length = word(h + 16), type = word(h + 20), mapLength = word(h + 28);
  if (depth != 1 && depth != 8 && depth != 24) return fail(in, "fromsun: bad ras_depth is %lu\n", depth);
  if (depth == 8 && mapLength == 0) return fail(in, "fromsun: no map on 8 bit image\n");
  if (width < 1 || height < 1 || width > 65535 || height > 65535)
    return fail(in, "fromsun: bad image size\n");
  // The map length comes from the header, so it is held against the file size before that much
  // memory is allocated.
  struct stat st;
  if (fstat(fileno(in), &st) != 0 || mapLength > (unsigned long)st.st_size)
    return fail(in, "fromsun: colour map beyond the end of the file\n");

  // The colour map: three arrays of mapLength / 3 bytes, 256 entries used.
  unsigned long entries = mapLength / 3;
  std::vector<unsigned char> map(mapLength);
  if (fread(map.data(), 1, mapLength, in) != mapLength) return fail(in, "fromsun: premature EOF\n");
  unsigned short red[256] = {}, green[256] = {}, blue[256] = {};
  // For a map of 768 bytes, red starts at 0, green at 256 and blue at 512. Entries that a shorter
  // map lacks stay black, so any pixel byte is a valid index.
  for (unsigned long i = 0; i < entries && i < 256; i++) {
    red[i] = map[i];
    green[i] = map[entries + i];
    blue[i] = map[2 * entries + i];
  }

  unsigned long rowBits = width * depth;
  // Rows are padded to 16 bits: 5 pixels of 24 bits are 120 bits, which take 16 bytes instead of
  // 15.
  unsigned long paddedBytes = (rowBits + 15) / 16 * 2;
  unsigned long rowBytes;
  if (type == RT_OLD || type == RT_BYTE_ENCODED)
    rowBytes = paddedBytes;
  else if (type == RT_STANDARD)
    rowBytes = length ? length / height : paddedBytes;
  else
    return fail(in, "fromsun: bad ras_type is %lu\n", type);
  // A row must hold all its pixels, or the loops below would read past the buffer. Plain rows
  // can't be longer than the file; encoded ones are exempt because they may expand.
  if (rowBytes < (rowBits + 7) / 8 || (type != RT_BYTE_ENCODED && rowBytes > (unsigned long)st.st_size))
    return fail(in, "fromsun: bad ras_length is %lu\n", length);

  bool grey = depth == 1;
  SgiOutput target;
  if (!importSizeAllowed("fromsun", long(width), long(height)) ||
      !target.create(output, long(width), long(height), grey)) {
    fclose(in);
    return 0;
  }
  // The length limits only encoded data; plain rows are read straight from the file and never
  // consult it.
  RowSource source(in, type == RT_BYTE_ENCODED, type == RT_BYTE_ENCODED ? length : ~0ul);
  std::vector<unsigned char> bytes(rowBytes);
  std::vector<unsigned short> bits(width);
  RgbRow row{unsigned(width)};
  bool ok = true;
  for (unsigned long y = 0; y < height && ok; y++) {
    if (!source.read(bytes.data(), rowBytes)) {
      fputs("fromsun: premature EOF\n", stderr);
      ok = false;
      break;
    }
    // One-bit rows go to the single channel of the grey output, and any colour map is ignored.
    if (depth == 1) {
      bitstorow(bytes.data(), bits.data(), int(width));
      ok = putfliprow(target.image(), bits.data(), int(y), 0) >= 0;
      continue;
    }
    for (unsigned long x = 0; x < width; x++) {
      if (depth == 8) {
        unsigned char index = bytes[x];
        row.red[x] = red[index];
        row.green[x] = green[index];
        row.blue[x] = blue[index];
      } else {
        // Standard Sun order: blue, green, red.
        row.blue[x] = bytes[3 * x];
        row.green[x] = bytes[3 * x + 1];
        row.red[x] = bytes[3 * x + 2];
      }
    }
    ok = putRgbRowFromTop(target.image(), unsigned(y), row);
  }
  fclose(in);
  // A short read or failed write leaves `ok` false, and the temporary picture is removed.
  return target.finish(ok);
}
