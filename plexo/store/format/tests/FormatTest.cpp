// The model file's primitives as written and read back, the first line, and
// the file in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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
  ModelEncoder out(f);
  write(out);
  EXPECT_TRUE(out.Flush());
  fclose(f);
  return tvtest::readFile(path);
}

ModelDecoder Decoder(const std::string &bytes, int version = 305) {
  return ModelDecoder(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), version);
}

TEST(ModelFormat, SizesReadBackAsWritten) {
  for (uint32_t size : {0u, 1u, 255u, 256u, 70000u}) {
    SCOPED_TRACE(size);
    std::string bytes = Encoded([size](ModelEncoder &out) { out.Size(size); });
    EXPECT_EQ(bytes.size(), size > 0 && size < 256 ? 1u : 5u);  // 0 needs the long form
    ModelDecoder in = Decoder(bytes);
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
  char text[128];
  ASSERT_TRUE(in.String(text, sizeof(text)));
  EXPECT_STREQ(text, "two lines");
  ASSERT_TRUE(in.String(text, sizeof(text)));  // cut to the buffer, the rest of the line passed over
  EXPECT_EQ(std::string(text), std::string(127, 'x'));
  int byte;
  ASSERT_TRUE(in.Byte(&byte));
  EXPECT_EQ(byte, 7);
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
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    VersionLine line = ReadVersionLine(reinterpret_cast<const unsigned char *>(c.text.data()), c.text.size());
    EXPECT_EQ(line.present, c.present);
    EXPECT_EQ(line.recognised, c.recognised);
    EXPECT_EQ(line.hundredfold, c.hundredfold);
    EXPECT_EQ(line.length, c.length);
  }
  EXPECT_TRUE(IsBinaryVersion(200) && IsBinaryVersion(305));
  EXPECT_FALSE(IsBinaryVersion(199) || IsBinaryVersion(306) || IsBinaryVersion(TextVersion));
}

TEST(ModelFormat, FilesAndPipesAreReadWhole) {
  tvtest::ScratchDir dir;
  std::string content;
  for (int i = 0; i < 3 << 20; i++) content += static_cast<char>(i * 7);
  std::string path = dir.write("big", content);
  ModelBytes mapped;
  ASSERT_TRUE(mapped.Load(path.c_str()));
  ASSERT_EQ(mapped.Size(), content.size());
  mapped.Forget(2 << 20);  // pages given back read the same again
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(mapped.Data()), mapped.Size()), content);

  std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { tvtest::writeFile(fifo, content); });
  ModelBytes piped;
  ASSERT_TRUE(piped.Load(fifo.c_str()));
  writer.join();
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(piped.Data()), piped.Size()), content);

  ModelBytes missing;
  EXPECT_FALSE(missing.Load(dir.file("nothing").c_str()));
}

}  // namespace
