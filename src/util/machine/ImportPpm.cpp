// PPM (plain "P3" and raw "P6") into an SGI image.
#include <stdio.h>

#include <vector>

#include "ImageRows.h"
#include "YquImageConverters.h"

namespace {

// A decimal header or plain-form number; blanks and "#" comments before it.
bool readNumber(FILE* in, long& value) {
  int c;
  for (;;) {
    // Blanks and comments can alternate any number of times. A comment runs to its newline, and
    // the first other character must be a digit, so a minus sign is refused.
    c = getc(in);
    if (c == '#') {
      while (c != '\n' && c != EOF) c = getc(in);
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      break;
    }
  }
  if (c < '0' || c > '9') {
    fputs(c == EOF ? "premature EOF\n" : "junk in file where an integer should be\n", stderr);
    return false;
  }
  value = 0;
  while (c >= '0' && c <= '9') {
    // Digits past this bound are still consumed but no longer counted, so an endless number can't
    // grow the value without limit.
    if (value < 1000000000L) value = value * 10 + (c - '0');
    c = getc(in);
  }
  return true;   // the character that ended the number is consumed
}

}  // namespace

int fromppm(const char* input, const char* output, YquImageRec*) {
  FILE* in = input ? fopen(input, "rb") : nullptr;
  if (!in) {
    fprintf(stderr, "fromppm: can't open %s\n", input ? input : "(null)");
    return 0;
  }
  int first = getc(in), second = getc(in);
  if (first != 'P' || (second != '3' && second != '6')) {
    fprintf(stderr, "fromppm: bad magic number 0x%x\n", unsigned((first & 0xff) << 8 | (second & 0xff)));
    fclose(in);
    return 0;
  }
  bool raw = second == '6';
  long width, height, maxValue;
  // Reading the maximum also consumes the one blank after it, so for P6 the file now stands on the
  // first sample byte.
  if (!readNumber(in, width) || !readNumber(in, height) || !readNumber(in, maxValue)) {
    fclose(in);
    return 0;
  }
  if (maxValue < 1 || maxValue > 65535) {
    fprintf(stderr, "fromppm: bad maximum value %ld\n", maxValue);
    fclose(in);
    return 0;
  }
  SgiOutput target;
  // Runs before the output is created and before the row buffer is sized from the header. A width
  // or height of 0 passes here, but create() refuses it.
  if (!importSizeAllowed("fromppm", width, height)) {
    fclose(in);
    return 0;
  }
  if (!target.create(output, width, height)) {
    fprintf(stderr, "fromppm: can't create %ld x %ld output image %s\n", width, height,
            output ? output : "(null)");
    fclose(in);
    return 0;
  }
  // Samples of another range than 0-255 are scaled to it; two-byte samples
  // when the maximum is above 255.
  bool wide = maxValue > 255;
  size_t sampleBytes = wide ? 2 : 1;
  std::vector<unsigned char> bytes(size_t(width) * 3 * sampleBytes);
  RgbRow row{unsigned(width)};
  bool premature = false, written = true;
  for (long y = 0; y < height; y++) {
    // The planes in file order, so that z picks red, green or blue for both forms.
    std::vector<unsigned short*> planes = {row.red.data(), row.green.data(), row.blue.data()};
    if (raw) {
      if (fread(bytes.data(), 1, bytes.size(), in) < bytes.size()) {
        fputs("premature EOF\n", stderr);
        premature = true;
        break;
      }
      for (long x = 0; x < width; x++)
        for (int z = 0; z < 3; z++) {
          size_t at = (size_t(x) * 3 + size_t(z)) * sampleBytes;
          // Two-byte samples have the high byte first.
          long v = wide ? (bytes[at] << 8 | bytes[at + 1]) : bytes[at];
          // With a maximum of 1023, a sample of 512 becomes 512 * 255 / 1023 = 127, rounded down.
          planes[size_t(z)][x] = (unsigned short)(maxValue == 255 ? v : v * 255 / maxValue);
        }
    } else {
      for (long x = 0; x < width; x++)
        for (int z = 0; z < 3; z++) {
          long v = 0;
          if (!premature && !readNumber(in, v)) premature = true;   // readNumber said why
          if (premature) break;
          // Plain numbers may exceed the declared maximum; limiting them keeps the scaled sample
          // within 255.
          if (v > maxValue) v = maxValue;
          planes[size_t(z)][x] = (unsigned short)(maxValue == 255 ? v : v * 255 / maxValue);
        }
    }
    // Leaves before an incomplete row is written, and stops at the first failed write; either way
    // finish() then discards the whole picture.
    if (premature || !(written = putRgbRowFromTop(target.image(), unsigned(y), row))) break;
  }
  fclose(in);
  return target.finish(!premature && written);
}
