// An SGI image into GIF87a: a fixed palette (8 x 8 x 4 colours, or 16 greys),
// ordered dithering after a gamma of 2/3, and the GIF variant of LZW.
#include <math.h>
#include <stdio.h>

#include <vector>

#include "ImageRows.h"
#include "YquImageConverters.h"

namespace {

const int DITHER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The dithered level (0 to levels - 1) of a sample at a pixel position.
int ditherLevel(int sample, int levels, unsigned row, unsigned column) {
  // q counts sixteenths of a level. With 8 levels, sample 128 gives 128 * 113 / 255 = 56, which is
  // level 3 and 8 sixteenths, so half the cells of the matrix raise the pixel to level 4.
  int q = sample * (16 * levels - 15) / 255;
  // Sample 255 gives 113 for 8 levels; uncut, its remainder of 1 would lift some pixels to level
  // 8, one past the last.
  if (q > 16 * levels - 16) q = 16 * levels - 16;
  return q / 16 + (DITHER[row % 4][column % 4] < q % 16 ? 1 : 0);
}

// LZW compression with 12-bit codes and a clear code when the table is
// full, written in data sub-blocks of at most 254 bytes.
class LzwWriter {
 public:
  LzwWriter(FILE* out, int initialCodeSize) : out_(out) {
    initBits_ = initialCodeSize + 1;
    clearCode_ = 1 << initialCodeSize;
    endCode_ = clearCode_ + 1;
    hashShift_ = 0;
    // Four doublings take 5003 past 65535, so the shift ends as 4. An 8-bit pixel shifted by 4 and
    // combined with a 12-bit code stays below 4096, inside the table.
    for (long code = HASH_SIZE; code < 65536; code *= 2) hashShift_++;
    hashShift_ = 8 - hashShift_;
    resetTable();
    bits_ = initBits_;
    maxCode_ = (1 << bits_) - 1;
    // The stream opens with a clear code, so the code width must be set before this call.
    output(clearCode_);
  }

  // `entry_` is the code of the longest string matched so far. While that string plus the new
  // pixel is in the table, nothing is written; otherwise its code goes out, the longer string gets
  // a code, and matching restarts at this pixel.
  void add(int pixel) {
    if (entry_ < 0) {
      entry_ = pixel;
      return;
    }
    // The key holds the pixel above the 12 bits of the prefix code, so each pair has its own key,
    // and -1 can mark a free slot.
    long code = (long(pixel) << MAX_BITS) + entry_;
    int i = (pixel << hashShift_) ^ entry_;
    if (hashCodes_[size_t(i)] == code) {
      entry_ = codes_[size_t(i)];
      return;
    }
    if (hashCodes_[size_t(i)] >= 0) {
      // The table size is prime, so any step from 1 to 5002 reaches every slot. Slot 0 needs its
      // own step, as 5003 would lead back to itself. Fewer than 4096 entries are stored, so a free
      // slot is found.
      int step = i == 0 ? 1 : HASH_SIZE - i;
      do {
        i -= step;
        if (i < 0) i += HASH_SIZE;
        if (hashCodes_[size_t(i)] == code) {
          entry_ = codes_[size_t(i)];
          return;
        }
      } while (hashCodes_[size_t(i)] >= 0);
    }
    output(entry_);
    entry_ = pixel;
    if (freeCode_ < MAX_CODE) {
      codes_[size_t(i)] = (unsigned short)freeCode_++;
      hashCodes_[size_t(i)] = code;
    } else {
      // The clear code must still go out at the old width; `output` returns to the initial width
      // only after writing it.
      resetTable();
      clearPending_ = true;
      output(clearCode_);
    }
  }

  // Ends the data; false when a write failed.
  bool finish() {
    if (entry_ >= 0) output(entry_);
    output(endCode_);
    flushBlock();
    return !failed_;
  }

 private:
  static const int MAX_BITS = 12;
  static const int MAX_CODE = 1 << MAX_BITS;
  static const int HASH_SIZE = 5003;

  void resetTable() {
    hashCodes_.assign(HASH_SIZE, -1);
    codes_.assign(HASH_SIZE, 0);
    freeCode_ = clearCode_ + 2;
  }

  void output(int code) {
    // Codes are packed from the lowest bit up. Fewer than 8 bits remain from the previous call, so
    // at most 19 are held here.
    accumulator_ |= (unsigned long)code << accumulatedBits_;
    accumulatedBits_ += bits_;
    while (accumulatedBits_ >= 8) {
      byte((unsigned char)(accumulator_ & 0xff));
      accumulator_ >>= 8;
      accumulatedBits_ -= 8;
    }
    // The width grows after a code is written, not before, because the decoder adds its table
    // entries one code later than the writer.
    if (freeCode_ > maxCode_ || clearPending_) {
      if (clearPending_) {
        bits_ = initBits_;
        clearPending_ = false;
      } else if (bits_ < MAX_BITS) {
        bits_++;
      }
      // At 12 bits the limit is 4096, which `freeCode_` never exceeds, so the width stays there
      // until a clear.
      maxCode_ = bits_ == MAX_BITS ? MAX_CODE : (1 << bits_) - 1;
    }
    if (code == endCode_) {
      // The last bits go out as a byte filled up with zeros.
      while (accumulatedBits_ > 0) {
        byte((unsigned char)(accumulator_ & 0xff));
        accumulator_ >>= 8;
        accumulatedBits_ -= 8;
      }
    }
  }

  void byte(unsigned char c) {
    block_[blockLength_++] = c;
    if (blockLength_ >= 254) flushBlock();
  }

  void flushBlock() {
    if (blockLength_ == 0) return;
    // Each sub-block starts with its length, which must fit in one byte.
    if (putc(blockLength_, out_) == EOF ||
        fwrite(block_, 1, size_t(blockLength_), out_) != size_t(blockLength_))
      failed_ = true;
    blockLength_ = 0;
  }

  FILE* out_;
  int initBits_, clearCode_, endCode_, hashShift_;
  int bits_ = 0, maxCode_ = 0, freeCode_ = 0;
  int entry_ = -1;
  // A failed write is remembered here and reported by finish, so `add` needs no result.
  bool clearPending_ = false, failed_ = false;
  unsigned long accumulator_ = 0;
  int accumulatedBits_ = 0;
  std::vector<long> hashCodes_;
  std::vector<unsigned short> codes_;
  unsigned char block_[256];
  int blockLength_ = 0;
};

// GIF stores 16-bit numbers low byte first: 640 becomes 128, 2.
void putWord(unsigned char* p, unsigned v) {
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
}

}  // namespace

int togif(const char* input, const char* output, YquImageRec*) {
  IMAGE* image = input ? iopen(input, "r") : nullptr;
  if (!image) {
    fprintf(stderr, "togif: can't open input image [%s]\n", input ? input : "(null)");
    return 0;
  }
  FILE* out = output ? fopen(output, "wb") : nullptr;
  if (!out) {
    fprintf(stderr, "togif: can't open output image [%s]\n", output ? output : "(null)");
    iclose(image);
    return 0;
  }
  unsigned width = image->xsize, height = image->ysize;
  bool colour = image->zsize >= 3;
  int bits = colour ? 8 : 4;
  int entries = 1 << bits;

  int gamma[256];
  // The curve lifts the middle tones: 128 becomes 161, while 0 and 255 stay.
  for (int i = 0; i < 256; i++) gamma[i] = int(lround(255.0 * pow(i / 255.0, 2.0 / 3.0)));

  unsigned char screen[13] = {'G', 'I', 'F', '8', '7', 'a'};
  putWord(screen + 6, width);
  putWord(screen + 8, height);
  // Top bit: a global palette follows. The two fields hold the bits per colour less one and the
  // palette size as a power of two less one; 8 bits give 247.
  screen[10] = (unsigned char)(128 | (bits - 1) << 4 | (bits - 1));
  bool ok = fwrite(screen, 1, 13, out) == 13;
  for (int i = 0; i < entries; i++) {
    unsigned char rgb[3];
    if (colour) {
      // Red counts fastest, then green, then blue. The pixel index below must use the same weights
      // of 1, 8 and 64.
      rgb[0] = (unsigned char)((i % 8) * 255 / 7);
      rgb[1] = (unsigned char)(((i / 8) % 8) * 255 / 7);
      rgb[2] = (unsigned char)((i / 64) * 255 / 3);
    } else {
      rgb[0] = rgb[1] = rgb[2] = (unsigned char)(i * 255 / 15);
    }
    ok = ok && fwrite(rgb, 1, 3, out) == 3;
  }
  unsigned char descriptor[10] = {','};
  putWord(descriptor + 5, width);
  putWord(descriptor + 7, height);
  ok = ok && fwrite(descriptor, 1, 10, out) == 10;
  int codeSize = bits < 2 ? 2 : bits;
  ok = ok && putc(codeSize, out) != EOF;

  LzwWriter lzw(out, codeSize);
  RgbRow row(width);
  for (unsigned fromTop = 0; fromTop < height && ok; fromTop++) {
    // SGI images store the bottom row first, GIF the top row.
    ok = readRgbRow(image, height - 1 - fromTop, row);
    for (unsigned x = 0; x < width && ok; x++) {
      int index;
      if (colour) {
        index = ditherLevel(gamma[row.red[x]], 8, fromTop, x) +
                8 * ditherLevel(gamma[row.green[x]], 8, fromTop, x) +
                64 * ditherLevel(gamma[row.blue[x]], 4, fromTop, x);
      } else {
        index = ditherLevel(gamma[row.red[x]], 16, fromTop, x);
      }
      lzw.add(index);
    }
  }
  // finish comes first in the test so that it runs even after a failed row.
  ok = lzw.finish() && ok;
  ok = ok && putc(0, out) != EOF && putc(';', out) != EOF;
  iclose(image);
  if (fclose(out) != 0) ok = false;
  if (!ok) fputs("error writing output file\n", stderr);
  return ok;
}
