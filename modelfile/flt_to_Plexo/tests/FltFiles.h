// Writes OpenFlight files of the integer-vertex revisions record by record,
// for the tests of both OpenFlight converters.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ModelTesting.h"

// A name field: the first seven characters and zero bytes, eight in all.
inline std::function<void(mftest::Bytes&)> Name(const std::string& name) {
  // The name is captured by value, since the returned function may run after the argument is gone.
  // "walls" is followed by three zero bytes; longer names are cut to seven characters and one zero
  // byte.
  return [name](mftest::Bytes& b) {
    b.text(name.substr(0, 7)).text(std::string(8 - std::min<size_t>(7, name.size()), '\0'));
  };
}

// Appends records to one string and returns itself, so calls chain in file order. Pushes and pops
// are not checked for balance, which lets tests write broken files.
class FltFile {
 public:
  FltFile& header(int revision = 11, int units = 0, int multiplier = 1) {
    // The fillers put the revision at byte 12, the multiplier at 60 and the units at 62, where
    // Header reads them.
    return record(1, 320, [&](mftest::Bytes& b) {
      b.text("db").bytes({0, 0, 0, 0, 0, 0}).intBE(revision).intBE(1).text(std::string(32, '\0'));
      b.shortBE(0).shortBE(0).shortBE(0).shortBE(0).shortBE(multiplier).byte(units);
    });
  }
  FltFile& push() { return record(10, 4, [](mftest::Bytes&) {}); }
  FltFile& pop() { return record(11, 4, [](mftest::Bytes&) {}); }
  FltFile& pushSubface() { return record(19, 4, [](mftest::Bytes&) {}); }
  FltFile& popSubface() { return record(20, 4, [](mftest::Bytes&) {}); }
  FltFile& group(const std::string& name) { return record(2, 80, Name(name)); }
  FltFile& object(const std::string& name) { return record(4, 88, Name(name)); }
  FltFile& lod(const std::string& name, int in, int out) {
    return record(3, 84, [&](mftest::Bytes& b) { Name(name)(b); b.intBE(in).intBE(out); });
  }
  // The arguments put the material before the texture, the record the other way round. The default
  // 127 means colour 0 at full intensity.
  FltFile& face(int colour = 127, int material = -1, int texture = -1, int templateByte = 0) {
    return record(5, 40, [&](mftest::Bytes& b) {
      b.text(std::string(14, '\0')).byte(0).byte(0).shortBE(colour).shortBE(0).byte(0).byte(templateByte);
      b.shortBE(0).shortBE(texture).shortBE(material);
    });
  }
  // A vertex record of opcode 7 with a texture coordinate, or without one.
  FltFile& vertex(int x, int y, int z, bool uv = true, float u = 0, float v = 0) {
    return record(7, uv ? 24 : 16, [&](mftest::Bytes& b) {
      b.intBE(x).intBE(y).intBE(z);
      if (uv) b.floatBE(u).floatBE(v);
    });
  }
  FltFile& matrix(const std::vector<float>& m) {
    return record(49, 68, [&](mftest::Bytes& b) {
      for (float f : m) b.floatBE(f);
    });
  }
  FltFile& colours(const std::vector<std::vector<int>>& table) {
    // 32 and 56 colours make 88 entries, and 4 + 88 * 6 is 532; entries beyond the table given are
    // filled with 255.
    return record(32, 532, [&](mftest::Bytes& b) {
      for (size_t i = 0; i < 88; ++i)
        for (int c = 0; c < 3; ++c) b.shortBE(i < table.size() ? table[i][size_t(c)] : 255);
    });
  }
  FltFile& texture(const std::string& name, int index) {
    return record(64, 96, [&](mftest::Bytes& b) {
      // A name may have at most 80 characters, as the padding count would otherwise wrap below
      // zero; the reader keeps 79 of them.
      b.text(name).text(std::string(80 - name.size(), '\0')).intBE(index).intBE(0).intBE(0);
    });
  }
  FltFile& external(const std::string& name) {
    return record(63, 216, [&](mftest::Bytes& b) { b.text(name).text(std::string(80 - name.size(), '\0')); });
  }
  FltFile& instanceDefinition(int n) {
    return record(62, 8, [&](mftest::Bytes& b) { b.shortBE(0).shortBE(n); });
  }
  FltFile& instanceReference(int n) {
    return record(61, 8, [&](mftest::Bytes& b) { b.shortBE(0).shortBE(n); });
  }
  FltFile& raw(const std::string& bytes) {
    data_ += bytes;
    return *this;
  }
  // An object holding one face of the given corners.
  FltFile& objectWith(const std::string& name, const std::vector<std::vector<int>>& corners, int colour = 127,
                      int templateByte = 0) {
    // Ends with the object current and no list open, so another object can follow directly as its
    // sibling.
    object(name).push().face(colour, -1, -1, templateByte).push();
    for (const auto& c : corners) vertex(c[0], c[1], c[2]);
    return pop().pop();
  }
  const std::string& data() const { return data_; }

 private:
  template <typename Fn>
  FltFile& record(int opcode, int length, Fn body) {
    mftest::Bytes b;
    b.shortBE(opcode).shortBE(length);
    body(b);
    std::string bytes = b.data();
    // Pads with zeros or cuts, so the bytes match the length in the header: a group writes 12
    // bytes and is filled up to 80.
    bytes.resize(size_t(length), '\0');
    data_ += bytes;
    return *this;
  }
  std::string data_;
};

inline const std::vector<std::vector<int>> kTriangle = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
