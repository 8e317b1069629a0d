// The model file's primitives as written and read back, the first line, and
// the file in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "ModelBytes.h"
#include "ModelDecoder.h"
#include "ModelEncoder.h"
#include "tvtest/ScratchDir.h"

using namespace modelformat;

namespace {

// What `write` puts into a file, as bytes.
template <typename Write>
std::string Encoded(Write write) {
  tvtest::ScratchDir dir;
  std::string path = dir.file("out");
  FILE *f = fopen(path.c_str(), "wb");
  // The encoder gathers its items into blocks, so Flush has to come before fclose; bytes it still
  // held would be missing from the file read back below.
  ModelEncoder out(f);
  write(out);
  EXPECT_TRUE(out.Flush());
  fclose(f);
  return tvtest::readFile(path);
}

// The decoder gets a pointer into `bytes`, so callers pass a string that outlives it, not a
// temporary. The default version, 305, is past 301, so matrices are read without the turn of axes.
ModelDecoder Decoder(const std::string &bytes, int version = 305) {
  return ModelDecoder(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), version);
}

TEST(ModelFormat, SizesReadBackAsWritten) {
  // 255 and 256 sit on either side of the change from the one-byte form to the five-byte form.
  for (uint32_t size : {0u, 1u, 255u, 256u, 70000u}) {
    SCOPED_TRACE(size);
    std::string bytes = Encoded([size](ModelEncoder &out) { out.Size(size); });
    EXPECT_EQ(bytes.size(), size > 0 && size < 256 ? 1u : 5u);  // 0 needs the long form
    ModelDecoder in = Decoder(bytes);
    // 1234 is none of the sizes tried, so a read that left the variable alone would be noticed.
    uint32_t read = 1234;
    ASSERT_TRUE(in.Size(&read));
    EXPECT_EQ(read, size);
    EXPECT_EQ(in.Left(), 0u);
  }
}

TEST(ModelFormat, StringsKeepToOneLine) {
  std::string bytes = Encoded([](ModelEncoder &out) {
    out.String("two\nlines");
    out.String(std::string(300, 'x').c_str());
    out.Byte(7);
  });
  ModelDecoder in = Decoder(bytes);
  // The second string is longer than this buffer: 127 characters and the terminator fit, and the
  // other 173 and the newline must be consumed for the byte 7 to be read next.
  char text[128];
  ASSERT_TRUE(in.String(text, sizeof(text)));
  EXPECT_STREQ(text, "two lines");
  ASSERT_TRUE(in.String(text, sizeof(text)));  // cut to the buffer, the rest of the line passed over
  EXPECT_EQ(std::string(text), std::string(127, 'x'));
  int byte;
  ASSERT_TRUE(in.Byte(&byte));
  EXPECT_EQ(byte, 7);
}

// Big-endian bytes as the file holds them.
struct Expected {
  std::string bytes;
  // Keeps only the low eight bits of b, which lets word() pass its shifted values unmasked:
  // uint32_t(-3) comes out as FF FF FF FD.
  Expected &byte(int b) {
    bytes += static_cast<char>(b);
    return *this;
  }
  Expected &word(uint32_t w) { return byte(w >> 24).byte(w >> 16).byte(w >> 8).byte(w); }
  Expected &floats(std::initializer_list<float> values) {
    for (float v : values) {
      uint32_t w;
      // The float's bit pattern is copied, not its value converted: 1.5f becomes the word
      // 0x3FC00000 and so the bytes 3F C0 00 00.
      memcpy(&w, &v, 4);
      word(w);
    }
    return *this;
  }
};

TEST(ModelFormat, PolygonsAndCornersAreLaidOutFieldByField) {
  const float xyz[3] = {1.5f, -2, 3}, normal[3] = {0, 0, 1}, uv[2] = {0.25f, 0.75f};
  // Sets every optional field, while the default header at the end sets none; together they show
  // which fields are left out when unset.
  PolygonHeader full;
  full.material = 0x1234;
  full.lighting = 2;
  full.normal = normal;
  full.textured = true;
  full.texture = 7;
  full.textureMaterial = 0x0102;
  full.lightGroup = -3;
  full.flags = 1;
  std::string bytes = Encoded([&](ModelEncoder &out) {
    out.PolygonBegins(full);
    out.CornerAt(xyz, normal, uv);
    // A null normal or texture coordinate leaves out its tag as well as its values, so corners of
    // one polygon may differ in length.
    out.CornerAt(xyz, nullptr, nullptr);
    out.CornerOfList(5, nullptr, uv);
    out.End();
    out.PolygonBegins(PolygonHeader());
  });
  // Each field is a tag followed by its value, and a zero byte ends a corner's fields. The lone
  // zero after the third corner comes from End() and closes the polygon.
  Expected e;
  e.byte(FPolygon).byte(FPMaterial).byte(0x12).byte(0x34).byte(FPLighting).byte(2);
  e.byte(FPNormal).floats({0, 0, 1}).byte(FPTexture).word(7).byte(FPTextureMat).byte(1).byte(2);
  e.byte(FPLightGroup).word(uint32_t(-3)).byte(FPFlags).byte(1);
  e.byte(FVertex).byte(FVCoord).floats({1.5f, -2, 3}).byte(FVNormal).floats({0, 0, 1});
  e.byte(FVTexture).floats({0.25f, 0.75f}).byte(0);
  e.byte(FVertex).byte(FVCoord).floats({1.5f, -2, 3}).byte(0);
  e.byte(FVertex).byte(FVIndex).word(5).byte(FVTexture).floats({0.25f, 0.75f}).byte(0);
  e.byte(0);
  e.byte(FPolygon).byte(FPMaterial).byte(0).byte(0).byte(FPLighting).byte(0);
  EXPECT_EQ(bytes, e.bytes);
}

// The encoder gathers items into blocks: items that straddle a block's end
// and a string longer than a block come out whole and in order.
TEST(ModelFormat, ItemsAcrossBlockEndsComeOutWhole) {
  std::string longName(200000, 'n');
  std::string bytes = Encoded([&](ModelEncoder &out) {
    // A turn writes 6 bytes of header, 15 of corner and 4 of integer, so 750,000 bytes in all,
    // besides the 200,001 of the long name and its newline.
    for (int i = 0; i < 30000; i++) {
      float xyz[3] = {float(i), float(-i), 0.5f};
      out.PolygonBegins(PolygonHeader());
      out.CornerAt(xyz, nullptr, nullptr);
      out.Int(i);
      if (i == 12345) out.String(longName.c_str());
    }
  });
  Expected e;
  for (int i = 0; i < 30000; i++) {
    e.byte(FPolygon).byte(FPMaterial).byte(0).byte(0).byte(FPLighting).byte(0);
    e.byte(FVertex).byte(FVCoord).floats({float(i), float(-i), 0.5f}).byte(0).word(uint32_t(i));
    if (i == 12345) e.bytes += longName + "\n";
  }
  ASSERT_EQ(bytes.size(), e.bytes.size());
  // Compared inside EXPECT_TRUE so that a mismatch doesn't print both strings, each of nearly a
  // megabyte.
  EXPECT_TRUE(bytes == e.bytes);
}

TEST(ModelFormat, ShortDataGivesTheErrorOfWhatWasRead) {
  struct Case {
    const char *what;
    std::string bytes;
    bool (*read)(ModelDecoder &);
    int error;
  } cases[] = {
      {"byte", "", [](ModelDecoder &in) { int v; return in.Byte(&v); }, ReachedEnd},
      {"short", "\x01", [](ModelDecoder &in) { int v; return in.Short(&v); }, BadFile},
      {"ints", std::string(7, '\0'), [](ModelDecoder &in) { int32_t v[2]; return in.Ints(v, 2); }, BadFile},
      {"string", "", [](ModelDecoder &in) { char s[8]; return in.String(s, 8); }, BadString},
      {"skip", "abc", [](ModelDecoder &in) { return in.Skip(4); }, ReachedEnd},
      {"sized item", std::string("\0\0\0\0\x09", 5), [](ModelDecoder &in) { return in.SkipSized(); }, ReachedEnd},
  };
  // The error depends on the kind of read: a cut-off short or integer is BadFile, a string without
  // its newline BadString, a missing byte or too long a skip ReachedEnd. The sized item announces
  // 9 bytes in the five-byte form and has none after it.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ModelDecoder in = Decoder(c.bytes);
    EXPECT_FALSE(c.read(in));
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.Error(), c.error);
    int v;
    EXPECT_FALSE(in.Byte(&v));  // once failed, every read fails
  }
}

TEST(ModelFormat, OldFilesAreTurnedToTheNewAxes) {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
  // The same bytes are decoded under both versions, so the turn happens on reading and depends on
  // the version alone. The translation (4, 5, 6) is read as (4, -6, 5) for 300.
  std::string bytes = Encoded([&m](ModelEncoder &out) { out.Matrix(m); });
  for (int version : {300, 301}) {
    SCOPED_TRACE(version);
    ModelDecoder in = Decoder(bytes, version);
    float read[16];
    ASSERT_TRUE(in.Matrix(read));
    bool old = version < 301;
    EXPECT_EQ(read[13], old ? -6 : 5);  // the translation (x, y, z) becomes (x, -z, y)
    EXPECT_EQ(read[14], old ? 5 : 6);
    EXPECT_EQ(read[5], 1);  // the identity stays the identity
    EXPECT_EQ(read[6], 0);
  }
}

TEST(ModelFormat, TheFirstLineNamesTheVersion) {
  struct Case {
    std::string text;
    bool present, recognised;
    int hundredfold;
    size_t length;
  } cases[] = {
      {"Compatibility: 3.05\n\x01", true, true, 305, 20},
      {"Compatibility: 1.00\nrest", true, true, 100, 20},
      {"Compatibility: 1e30\n", true, true, -1, 20},
      {"Hello\n", true, false, -1, 6},
      {"Compatibility:3.05\n", true, false, -1, 19},
      {"", false, false, -1, 0},
      {std::string(250, 'a'), true, false, -1, 199},  // a line buffer of 200 bytes
  };
  // The length counts the newline but nothing after it: 15 characters up to the number, 4 for
  // "3.05" and 1 make 20. A number out of range, such as 1e30, is still recognised but gives -1,
  // and the space after the colon is required.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    VersionLine line = ReadVersionLine(reinterpret_cast<const unsigned char *>(c.text.data()), c.text.size());
    EXPECT_EQ(line.present, c.present);
    EXPECT_EQ(line.recognised, c.recognised);
    EXPECT_EQ(line.hundredfold, c.hundredfold);
    EXPECT_EQ(line.length, c.length);
  }
  // Both ends of the range, 200 and 305, belong to it.
  EXPECT_TRUE(IsBinaryVersion(200) && IsBinaryVersion(305));
  EXPECT_FALSE(IsBinaryVersion(199) || IsBinaryVersion(306) || IsBinaryVersion(TextVersion));
}

TEST(ModelFormat, FilesAndPipesAreReadWhole) {
  tvtest::ScratchDir dir;
  std::string content;
  // As 7 is odd, the bytes run through all 256 values before repeating, so lost or shifted data
  // rarely goes unnoticed.
  for (int i = 0; i < 3 << 20; i++) content += static_cast<char>(i * 7);
  std::string path = dir.write("big", content);
  // Pages given back, in a span or from the start, read the same again; a
  // pipe's copy gives none back.
  auto afterForgetting = [](ModelBytes &bytes) {
    // Neither 5000 nor 7000 is a multiple of the usual 4096-byte page, so the span begins and ends
    // inside pages whose other bytes must survive.
    bytes.ForgetSpan(bytes.Data() + 5000, bytes.Data() + bytes.Size() - 7000);
    bytes.Forget(2 << 20);
    return std::string(reinterpret_cast<const char *>(bytes.Data()), bytes.Size());
  };
  ModelBytes mapped;
  ASSERT_TRUE(mapped.Load(path.c_str()));
  ASSERT_EQ(mapped.Size(), content.size());
  EXPECT_EQ(afterForgetting(mapped), content);

  std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing waits for a reader, so the writer needs its own thread, and it can
  // only be joined after Load has read everything.
  std::thread writer([&] { tvtest::writeFile(fifo, content); });
  ModelBytes piped;
  ASSERT_TRUE(piped.Load(fifo.c_str()));
  writer.join();
  EXPECT_EQ(afterForgetting(piped), content);

  ModelBytes missing;
  EXPECT_FALSE(missing.Load(dir.file("nothing").c_str()));
}

}  // namespace
