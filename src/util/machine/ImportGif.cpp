// GIF (87a and 89a) into an SGI image. Rows are decoded one at a time and
// written straight to their place, so memory stays at one row whatever the
// header claims.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "ImageRows.h"
#include "YquImageConverters.h"

namespace {

const int MAX_CODES = 4096;

struct Colour {
  unsigned short red = 0, green = 0, blue = 0;
};

// Walks the blocks of a GIF and decodes its images. convert() reads the global colours and hands
// each image descriptor to readImage(), which pulls LZW codes from nextCode(), turns them into
// pixels and places finished rows through displayRow(). The file position is shared by all of
// them, so each method must leave it where the next expects it.
class GifReader {
 public:
  explicit GifReader(FILE* in) : in_(in) {
    // Colour map bytes pass through this table once, when a map is read, so pixels need no further
    // work. It darkens the middle and keeps the ends: 128 becomes 91, while 0 and 255 stay.
    for (int i = 0; i < 256; i++)
      gamma_[i] = (unsigned short)lround(255.0 * pow(i / 255.0, 1.5));
  }

  // Decodes the file into output; false when it is broken.
  bool convert(const char* output) {
    unsigned char header[13];
    if (!read(header, 6)) return false;
    if (memcmp(header, "GIF", 3) != 0) {
      fputs("file is not a GIF file\n", stderr);
      return false;
    }
    if (!read(header + 6, 7)) return false;
    int flags = header[10];
    bool haveGlobal = flags & 128;
    // The low three bits give the map size: 0 means 2 colours, 7 means 256.
    if (haveGlobal && !readColours(global_, 2 << (flags & 7))) return false;
    bool wroteImage = false;
    for (;;) {
      int block = getc(in_);
      if (block == EOF) {
        // A missing trailer after a complete image is tolerated.
        if (!wroteImage) fputs("premature end of GIF file\n", stderr);
        return wroteImage;
      }
      if (block == ';') return wroteImage;
      // Stray zero bytes between blocks are skipped.
      if (block == 0) continue;
      if (block == '!') {
        // The byte after '!' is the extension's label; extensions of every kind are passed over
        // without being interpreted.
        if (getc(in_) == EOF || !skipSubBlocks()) return false;
      } else if (block == ',') {
        // Each image goes to the same output path, so a later one replaces an earlier one and an
        // animation ends up as its last frame.
        if (!readImage(output, haveGlobal)) return false;
        wroteImage = true;
      } else {
        fputs("illegal GIF block type\n", stderr);
        return false;
      }
    }
  }

 private:
  bool read(void* data, size_t n) {
    if (fread(data, 1, n, in_) == n) return true;
    fputs("premature end of GIF file\n", stderr);
    return false;
  }

  bool readColours(std::vector<Colour>& table, int count) {
    std::vector<unsigned char> raw(size_t(count) * 3);
    if (!read(raw.data(), raw.size())) return false;
    // The table has 256 entries whatever the count, so any byte is a valid index; entries the file
    // doesn't define are black.
    table.assign(256, Colour());
    for (int i = 0; i < count; i++) {
      table[size_t(i)].red = gamma_[raw[3 * size_t(i)]];
      table[size_t(i)].green = gamma_[raw[3 * size_t(i) + 1]];
      table[size_t(i)].blue = gamma_[raw[3 * size_t(i) + 2]];
    }
    return true;
  }

  bool skipSubBlocks() {
    for (;;) {
      int size = getc(in_);
      if (size == EOF) {
        fputs("premature end of GIF file\n", stderr);
        return false;
      }
      // Each sub-block starts with its length, and a length of 0 ends the chain.
      if (size == 0) return true;
      if (fseek(in_, size, SEEK_CUR) != 0) return false;
    }
  }

  // The next code from the data sub-blocks; -1 at the end of the data.
  int nextCode(int size) {
    // Codes are packed from the low bit up and may straddle bytes and sub-blocks. With a size of
    // 3, the byte 0x8C gives code 4, then code 1, and leaves two bits for the next call. At most
    // 11 bits are waiting when a byte is added, so bits_ can't overflow.
    while (bitCount_ < size) {
      if (blockLeft_ == 0) {
        if (dataEnded_) return -1;
        int n = getc(in_);
        if (n == EOF) {
          // Tells a file that breaks off from data that ends with its zero-length block;
          // readImage() fails only the former for ending early.
          truncated_ = true;
          dataEnded_ = true;
          return -1;
        }
        if (n == 0) {
          dataEnded_ = true;
          return -1;
        }
        blockLeft_ = n;
      }
      int byte = getc(in_);
      if (byte == EOF) {
        truncated_ = true;
        dataEnded_ = true;
        return -1;
      }
      blockLeft_--;
      bits_ |= unsigned(byte) << bitCount_;
      bitCount_ += 8;
    }
    int code = int(bits_ & ((1u << size) - 1));
    bits_ >>= size;
    bitCount_ -= size;
    return code;
  }

  // The picture row of the n-th decoded row, by the four interlace passes.
  static unsigned displayRow(unsigned n, unsigned height, bool interlaced) {
    if (!interlaced) return n;
    // For a height of 10 the passes hold 2, 1, 2 and 5 rows. Decoded row 3 is past the first two
    // passes (3 - 2 - 1 = 0), so it is the first row of the third pass, picture row 2.
    const unsigned start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++) {
      // The comparison guards the unsigned subtraction, which would wrap for a picture too low to
      // have any row in this pass.
      unsigned rows = start[pass] < height ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
      if (n < rows) return start[pass] + n * step[pass];
      n -= rows;
    }
    return height;   // beyond the picture
  }

  bool readImage(const char* output, bool haveGlobal) {
    unsigned char d[9];
    if (!read(d, 9)) return false;
    unsigned width = d[4] | d[5] << 8, height = d[6] | d[7] << 8;
    bool interlaced = d[8] & 64;
    std::vector<Colour> local;
    if (d[8] & 128) {
      int count = 2 << (d[8] & 7);
      fprintf(stderr, "   local colors: %d\n", count);
      if (!readColours(local, count)) return false;
    } else if (!haveGlobal) {
      fputs("no colormap present for image\n", stderr);
      return false;
    }
    // A local map that was read is never empty, so an empty one means the image uses the global
    // colours.
    const std::vector<Colour>& colours = local.empty() ? global_ : local;
    int codeSize = getc(in_);
    // Codes start one bit wider than this, so 11 is the largest value that stays within 12 bits
    // and the 4096 table entries.
    if (codeSize < 2 || codeSize > 11) {
      fputs(codeSize == EOF ? "premature end of GIF file\n" : "illegal GIF code size\n", stderr);
      return false;
    }
    if (!importSizeAllowed("fromgif", width, height)) return false;
    SgiOutput target;
    if (!target.create(output, width, height)) {
      fprintf(stderr, "fromgif: can't open output image %s\n", output);
      return false;
    }
    IMAGE* out = target.image();
    std::vector<bool> written(height, false);
    RgbRow row(width);
    unsigned rowsDone = 0, x = 0;
    long decoded = 0;
    bool ok = true;
    // Counts every pixel, even those beyond the last row, so that the total can be compared with
    // the declared size at the end. A row is written once its last pixel arrives, and `ok` stays
    // false after any failed write.
    auto emit = [&](unsigned char index) {
      decoded++;
      if (rowsDone >= height) return;
      row.red[x] = colours[index].red;
      row.green[x] = colours[index].green;
      row.blue[x] = colours[index].blue;
      if (++x == width) {
        unsigned y = displayRow(rowsDone++, height, interlaced);
        if (y < height) {
          ok = putRgbRowFromTop(out, y, row) && ok;
          written[y] = true;
        }
        x = 0;
      }
    };

    // The GIF variant of LZW.
    bits_ = 0;
    bitCount_ = 0;
    blockLeft_ = 0;
    dataEnded_ = truncated_ = false;
    // With a code size of 8, codes 0 to 255 are colours, 256 clears the table, 257 ends the data,
    // and new strings start at 258 with 9-bit codes.
    const int clear = 1 << codeSize, end = clear + 1;
    std::vector<unsigned short> prefix(MAX_CODES);
    std::vector<unsigned char> suffix(MAX_CODES), stack(MAX_CODES + 1);
    for (int i = 0; i < clear; i++) suffix[size_t(i)] = (unsigned char)i;
    int size = codeSize + 1, next = end + 1, previous = -1;
    unsigned char firstByte = 0;
    bool sawEnd = false;
    for (;;) {
      int code = nextCode(size);
      if (code < 0) break;
      if (code == end) {
        sawEnd = true;
        break;
      }
      if (code == clear) {
        size = codeSize + 1;
        next = end + 1;
        previous = -1;
        continue;
      }
      // The first code after a clear must be a plain colour, since the table holds no strings yet.
      // It adds no entry because there is no previous string to extend.
      if (previous < 0) {
        if (code >= clear) {
          fprintf(stderr, "code % d to large for %d\n", code, next);
          ok = false;
          break;
        }
        firstByte = (unsigned char)code;
        emit(firstByte);
        previous = code;
        continue;
      }
      if (code > next || (code == next && next >= MAX_CODES)) {
        fprintf(stderr, "code % d to large for %d\n", code, next);
        ok = false;
        break;
      }
      size_t depth = 0;
      int walk = code;
      // The code may name the very entry about to be added: the previous string plus its own first
      // colour. With a code size of 2, code 1 followed by code 6 gives the pixels 1, then 1 1.
      if (code == next) {
        stack[depth++] = firstByte;
        walk = previous;
      }
      // A string is stored as its last colour and the code of the rest, so the walk finds the
      // colours backwards and the stack turns them round. Each prefix is smaller than its own
      // code, so the walk ends.
      while (walk >= clear) {
        stack[depth++] = suffix[size_t(walk)];
        walk = prefix[size_t(walk)];
      }
      firstByte = (unsigned char)walk;
      stack[depth++] = firstByte;
      // Tested before any pixel of the string is emitted; the surplus is only counted, which
      // brings up the size warning below.
      if (rowsDone >= height && depth > 0) {
        fputs("raster full before eoi code\n", stderr);
        decoded += long(depth);
        break;
      }
      while (depth > 0) emit(stack[--depth]);
      // A full table is kept as it is, and decoding goes on with 12-bit codes until a clear code
      // arrives.
      if (next < MAX_CODES) {
        prefix[size_t(next)] = (unsigned short)previous;
        suffix[size_t(next)] = firstByte;
        next++;
        // Codes widen as soon as the next free entry needs another bit: when next reaches 512, 9
        // bits become 10.
        if (next == (1 << size) && size < 12) size++;
      }
      previous = code;
    }
    if (truncated_) {
      fputs("premature end of GIF file\n", stderr);
      ok = false;
    } else if (sawEnd && !skipSubBlocks()) {
      ok = false;
    } else if (!sawEnd && !dataEnded_ && !skipSubBlocks()) {
      ok = false;
    }
    long expected = long(width) * height;
    // A wrong pixel count alone is only a warning; the picture is still kept.
    if (decoded != expected) {
      fprintf(stderr, "warning: wrong rastersize: %ld bytes\n", decoded);
      fprintf(stderr, "         instead of %ld bytes\n", expected);
    }
    // Rows the data did not reach stay black.
    RgbRow black(width);
    for (unsigned y = 0; y < height && ok; y++)
      if (!written[y]) ok = putRgbRowFromTop(out, y, black);
    return target.finish(ok);
  }

  FILE* in_;
  unsigned short gamma_[256];
  std::vector<Colour> global_ = std::vector<Colour>(256);
  unsigned bits_ = 0;
  int bitCount_ = 0, blockLeft_ = 0;
  bool dataEnded_ = false, truncated_ = false;
};

}  // namespace

int fromgif(const char* input, const char* output, YquImageRec*) {
  FILE* in = input ? fopen(input, "rb") : nullptr;
  if (!in) {
    perror(input ? input : "fromgif");
    return 0;
  }
  GifReader reader(in);
  bool ok = reader.convert(output);
  fclose(in);
  return ok;
}
