// SGI image files made by the tests: any storage, bytes a channel and byte
// order, from a sample function.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tvtest/ScratchDir.h"

// The defaults describe a verbatim, big-endian 5 x 3 RGB picture with one byte a channel, so a
// test sets just the fields it is about.
struct ImageSpec {
  int Width = 5, Height = 3, Channels = 3;
  bool RunLength = false, Little = false;
  int Bytes = 1;
  int Dimension = 3;
};

using Sample = std::function<unsigned(int x, int y, int z)>;

// Values wrap at 256, so a sample fits one byte: (2, 1, 2) gives 74 + 11 + 160 = 245.
inline unsigned Pattern(int x, int y, int z) { return unsigned(x * 37 + y * 11 + z * 80) & 255; }

class ImageBytes {
 public:
  explicit ImageBytes(const ImageSpec &spec) : spec_(spec) {}

  void Put16(std::string &out, unsigned v) const {
    char hi = char(v >> 8 & 255), lo = char(v & 255);
    out += spec_.Little ? lo : hi;
    out += spec_.Little ? hi : lo;
  }
  void Put32(std::string &out, unsigned v) const {
    // Put16 orders the bytes and this orders the halves, so both must follow the flag: 0x01020304
    // becomes 04 03 02 01 when Little is set.
    Put16(out, spec_.Little ? v & 0xffff : v >> 16);
    Put16(out, spec_.Little ? v >> 16 : v & 0xffff);
  }
  void PutSample(std::string &out, unsigned v) const {
    if (spec_.Bytes == 1)
      out += char(v & 255);
    else
      Put16(out, v);
  }

  std::string Header(unsigned type) const {
    std::string h;
    Put16(h, 474);
    // The type word: storage in the high byte, bytes a channel in the low.
    Put16(h, type);
    Put16(h, unsigned(spec_.Dimension));
    Put16(h, unsigned(spec_.Width));
    Put16(h, unsigned(spec_.Height));
    Put16(h, unsigned(spec_.Channels));
    // The header is padded with zeros to 512 bytes, which is where the pixels or the row tables
    // begin.
    h.resize(512, '\0');
    return h;
  }

  // A run-length row: runs of 2 or more as repeats, the rest as copies, then an end.
  std::string EncodeRow(const std::vector<unsigned> &row) const {
    // The row 5 5 5 7 becomes 3 5, then 0x81 7, then 0. Counts are written as whole samples, so
    // with two-byte samples they take two bytes as well.
    std::string out;
    size_t i = 0;
    while (i < row.size()) {
      size_t run = 1;
      while (i + run < row.size() && row[i + run] == row[i] && run < 127) run++;
      if (run >= 2) {
        PutSample(out, unsigned(run));
        PutSample(out, row[i]);
        i += run;
        continue;
      }
      size_t start = i;
      while (i < row.size() && i - start < 127 && !(i + 1 < row.size() && row[i + 1] == row[i])) i++;
      PutSample(out, 0x80 | unsigned(i - start));
      for (size_t k = start; k < i; k++) PutSample(out, row[k]);
    }
    PutSample(out, 0);
    return out;
  }

  std::string Make(const Sample &sample) const {
    // A run-length file with two bytes a channel gets 0x102.
    unsigned type = (spec_.RunLength ? 0x100u : 0u) | unsigned(spec_.Bytes);
    std::string file = Header(type);
    int rows = spec_.Height * spec_.Channels;
    if (!spec_.RunLength) {
      for (int z = 0; z < spec_.Channels; z++)
        for (int y = 0; y < spec_.Height; y++)
          for (int x = 0; x < spec_.Width; x++) PutSample(file, sample(x, y, z));
      return file;
    }
    std::string data, starts, lengths;
    // Row data follows two tables of 4 bytes a row. The default size has 3 x 3 = 9 rows, so its
    // data starts at 512 + 72 = 584.
    unsigned base = 512 + unsigned(rows) * 8;
    for (int z = 0; z < spec_.Channels; z++)
      for (int y = 0; y < spec_.Height; y++) {
        std::vector<unsigned> row;
        for (int x = 0; x < spec_.Width; x++) row.push_back(sample(x, y, z));
        std::string encoded = EncodeRow(row);
        Put32(starts, base + unsigned(data.size()));
        // Lengths and offsets count bytes, not samples.
        Put32(lengths, unsigned(encoded.size()));
        data += encoded;
      }
    return file + starts + lengths + data;
  }

 private:
  ImageSpec spec_;
};

inline std::string WriteImage(const tvtest::ScratchDir &dir, const std::string &name, const ImageSpec &spec,
                              const Sample &sample = Pattern) {
  return dir.write(name, ImageBytes(spec).Make(sample));
}
