/*
 * Checks the text scanners by giving the C library the same text and asking for the same bits and
 * the same stopping point or, for formats, the same count and stored values. Tabled, random and
 * near-halfway decimals go through one helper, which also tries the quick reader and judges it
 * only where it accepts the text. The last two tests read files and check size, final NUL, errno
 * and the privacy of edits.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "tv_textscan.h"
#include "tvtest/ScratchDir.h"

namespace {

// Every form strtof accepts or stops in, and the corners of rounding and range.
const char* const kNumbers[] = {
    "0", "-0", "+0", "1", "-1", "+1.5", "  \t\n3.25x", "1.", ".5", "-.5", ".", "-", "+", "e5", "1e", "1e+",
    "1e-", "1E5", "1e+5", "1e-5", "1.5e3.2", "12abc", "0x1p3", "0X1.8P-1", "-0x10", "0x", "inf", "-INF",
    "infinity", "nan", "NaN(123)", "1e39", "-1e39", "1e-39", "1e-46", "1e-50", "3.4028235e38",
    "3.4028236e38", "1.17549435e-38", "1.4e-45", "0.1", "0.2", "0.3", "2.7182818284590452353602874",
    "16777217", "16777217.0000001", "9007199254740993", "1e309", "1e-320", "1e-400",
    "123456789012345678901234567890", "0.000000000000000000000000000000000001", "1,5", "--1", "+-1",
    "1.000000059604644775390625", "1.0000000596046447753906251", "1.00000005960464477539062499",
    "00000000000000000000000000001.5", "-3.000000e+00 4"};

// Compares representations, since == would let -0 pass for 0, a sign that the scanners must keep.
// Two NaNs may differ here, so ExpectLikeLibc accepts any pair of them.
template <typename T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectLikeLibc(const char* text) {
  SCOPED_TRACE(text);
  char* libcEnd;
  const char* ourEnd;
  float f = strtof(text, &libcEnd);
  float g = tvtext::scanFloat(text, &ourEnd);
  EXPECT_TRUE(SameBits(f, g) || (f != f && g != g)) << f << " " << g;
  EXPECT_EQ(libcEnd - text, ourEnd - text);
  double d = strtod(text, &libcEnd);
  double e = tvtext::scanDouble(text, &ourEnd);
  EXPECT_TRUE(SameBits(d, e) || (d != d && e != e)) << d << " " << e;
  EXPECT_EQ(libcEnd - text, ourEnd - text);
  if (tvtext::scanPlainDecimal(text, &ourEnd, &e)) {
    EXPECT_TRUE(SameBits(d, e)) << d << " " << e;
    EXPECT_EQ(libcEnd - text, ourEnd - text);
  }
  // libcEnd comes from strtod here, while f comes from strtof: both stop at the same character,
  // because the form of a number does not depend on the type.
  if (tvtext::scanPlainDecimal(text, &ourEnd, &g)) {
    EXPECT_TRUE(SameBits(f, g)) << f << " " << g;
    EXPECT_EQ(libcEnd - text, ourEnd - text);
  }
}

TEST(TextScan, NumbersAsTheCLibraryReadsThem) {
  for (const char* text : kNumbers) ExpectLikeLibc(text);
}

TEST(TextScan, RandomDecimalsRoundAsTheCLibrary) {
  std::mt19937_64 random(7);
  char text[64];
  for (int i = 0; i < 200000; ++i) {
    // One to 20 digits, to go one past the 19 that the fast paths can hold.
    int digits = 1 + int(random() % 20);
    int n = 0;
    if (random() % 2) text[n++] = '-';
    for (int k = 0; k < digits; ++k) {
      // A new draw for each digit, so a text may get no point, one or several; a second point ends
      // the number. Sign, 20 digits, 20 points, "e-45" and the NUL need at most 46 bytes.
      if (k == int(random() % (digits + 1))) text[n++] = '.';
      text[n++] = char('0' + random() % 10);
    }
    if (random() % 3 == 0) n += snprintf(text + n, sizeof text - n, "e%d", int(random() % 90) - 45);
    text[n] = 0;
    ExpectLikeLibc(text);
    if (HasFailure()) break;
  }
}

// A float read through a double is rounded twice: decimals at and beside
// the points halfway between two floats are where that goes wrong.
TEST(TextScan, DecimalsNearHalfwayBetweenFloatsRoundAsTheCLibrary) {
  std::mt19937 random(11);
  // Exponents of two: f runs from about 0.00024 to 1048576, where %g with 9 or more digits never
  // writes an exponent, so the texts keep the plain form.
  std::uniform_real_distribution<float> magnitude(-12, 20);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    float f = std::exp2(magnitude(random));
    // The sum of neighbouring floats is exact in a double, so this is the true midpoint. For f = 1
    // it is 1 + 2^-24, whose low 29 bits are 2^28; the doubles on either side have 2^28 - 1 and
    // 2^28 + 1. roundsAsFloat must refuse all three.
    double halfway = (double(f) + double(std::nextafter(f, 2 * f))) / 2;
    for (double d : {halfway, std::nextafter(halfway, 0.0), std::nextafter(halfway, 1e300)})
      for (int digits : {9, 15, 16, 17}) {
        snprintf(text, sizeof text, "%.*g", digits, d);
        ExpectLikeLibc(text);
      }
    if (HasFailure()) break;
  }
}

// What the quick reader takes itself; all else it leaves to scanDouble.
TEST(TextScan, PlainDecimalsOnly) {
  for (const char* text : {"0", "-0", "12.5", "-123.456789\n", ".5", "5.", "0.000000", "9007199254740992",
                           "12345678.12345678"}) {
    const char* end;
    double value;
    EXPECT_TRUE(tvtext::scanPlainDecimal(text, &end, &value)) << text;
  }
  // 9007199254740993 is 2^53 + 1, one more than product takes. The long fraction has a significand
  // of just 1 but is refused too, since plainDecimal counts leading zeros among its 19 digits.
  for (const char* text : {"", "-", ".", " 1", "+1", "1e5", "1.5E-3", "0x10", "9007199254740993",
                           "12345678901234567890", "0.00000000000000000001", "inf", "nan"}) {
    const char* end = nullptr;
    double value = 42;
    float single = 42;
    EXPECT_FALSE(tvtext::scanPlainDecimal(text, &end, &value)) << text;
    EXPECT_FALSE(tvtext::scanPlainDecimal(text, &end, &single)) << text;
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(single, 42);
  }
}

// The long cases sit on and one past the 64-bit limits: 9223372036854775808 clamps to LONG_MAX,
// yet with a minus it is LONG_MIN itself. Without digits the result is 0 and the end is the start
// of the text, before any blanks.
TEST(TextScan, LongsAsStrtol) {
  for (const char* text : {"0", "-12", "+7x", "  42", "9223372036854775807", "9223372036854775808",
                           "-9223372036854775808", "-9223372036854775809", "99999999999999999999999",
                           "x", "-", " +", "007"}) {
    SCOPED_TRACE(text);
    char* libcEnd;
    const char* ourEnd;
    long a = strtol(text, &libcEnd, 10);
    long b = tvtext::scanLong(text, &ourEnd);
    EXPECT_EQ(a, b);
    EXPECT_EQ(libcEnd - text, ourEnd - text);
  }
}

TEST(TextScan, FormatsAsSscanf) {
  struct Case {
    const char* text;
    const char* format;
  };
  // Text that runs out before the first conversion counts as -1, as with "Smooth", but a mismatch
  // there counts as 0, as with "Vertex -:". 99999999999 is beyond an int: scanFormat reads it as a
  // long and keeps the low 32 bits, 1215752191.
  const Case cases[] = {
      {"Vertex 5: X: 1.5 Y: -2 Z: 3e2", "Vertex %d: X: %f Y: %f Z: %f"},
      {"Vertex 5:X:1.5  Y:\t-2 Z: 3", "Vertex %d: X: %f Y: %f Z: %f"},
      {"  Vertex 5: X: 1.5 Y: -2", "Vertex %d: X: %f Y: %f Z: %f"},
      {"Vertex 5: X: 1.5 Y: -2", "Vertex %d: X: %f Y: %f Z: %f"},
      {"Vertex -: X: 1.5", "Vertex %d: X: %f Y: %f Z: %f"},
      {"Face 3: A: 0 B: 1 C: 2 AB: 1", "Face %d: A: %d B: %d C: %d"},
      {"Face 3: A: 99999999999 B: 1 C: 2", "Face %d: A: %d B: %d C: %d"},
      {"Smoothing:  7", "Smoothing: %d"},
      {"Smoothing: ", "Smoothing: %d"},
      {"", "Smoothing: %d"},
      {"Smooth", "Smoothing: %d"},
      {"Named object: \"Box01\" rest", "Named object: %999s"},
      {"Named object:", "Named object: %999s"},
      {"Tri-mesh, Vertices: 8     Faces: 12", "Tri-mesh, Vertices: %d Faces: %d"},
      {"1 2.5", "%d %lf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " | " + c.format);
    // Both sides start from the same markers, so the comparisons below also catch a value stored
    // after scanning should have stopped.
    int libcInts[4] = {-7, -7, -7, -7}, ourInts[4] = {-7, -7, -7, -7};
    float libcFloats[3] = {-7, -7, -7}, ourFloats[3] = {-7, -7, -7};
    double libcDouble = -7, ourDouble = -7;
    char libcWord[1000] = "-", ourWord[1000] = "-";
    int libcCount, ourCount;
    if (strstr(c.format, "%999s")) {
      libcCount = sscanf(c.text, c.format, libcWord);
      ourCount = tvtext::scanFormat(c.text, c.format, ourWord);
    } else if (strstr(c.format, "%lf")) {
      libcCount = sscanf(c.text, c.format, &libcInts[0], &libcDouble);
      ourCount = tvtext::scanFormat(c.text, c.format, &ourInts[0], &ourDouble);
    } else if (strstr(c.format, "%f")) {
      libcCount = sscanf(c.text, c.format, &libcInts[0], &libcFloats[0], &libcFloats[1], &libcFloats[2]);
      ourCount = tvtext::scanFormat(c.text, c.format, &ourInts[0], &ourFloats[0], &ourFloats[1], &ourFloats[2]);
    } else {
      libcCount = sscanf(c.text, c.format, &libcInts[0], &libcInts[1], &libcInts[2], &libcInts[3]);
      ourCount = tvtext::scanFormat(c.text, c.format, &ourInts[0], &ourInts[1], &ourInts[2], &ourInts[3]);
    }
    EXPECT_EQ(libcCount, ourCount);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(libcInts[i], ourInts[i]);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBits(libcFloats[i], ourFloats[i]));
    EXPECT_TRUE(SameBits(libcDouble, ourDouble));
    EXPECT_STREQ(libcWord, ourWord);
  }
}

TEST(TextScan, FileTextEndsInNul) {
  tvtest::ScratchDir dir;
  std::string content(200000, 'a');
  content[5] = '\0';
  std::string path = dir.write("t.txt", content);
  tvtext::FileText text;
  ASSERT_TRUE(text.read(path.c_str()));
  ASSERT_EQ(text.size(), content.size());
  EXPECT_EQ(0, std::memcmp(text.begin(), content.data(), content.size()));
  EXPECT_EQ('\0', *text.end());

  // /dev/null is no regular file, so this goes through the read loop instead of the mapping.
  tvtext::FileText empty;
  ASSERT_TRUE(empty.read("/dev/null"));
  EXPECT_EQ(0u, empty.size());
  EXPECT_EQ('\0', *empty.begin());

  errno = 0;
  EXPECT_FALSE(text.read(dir.file("missing").c_str()));
  EXPECT_EQ(ENOENT, errno);
  EXPECT_FALSE(text.opened());
  // A directory can be opened for reading but not read, which is the case opened() tells apart.
  EXPECT_FALSE(text.read(dir.path().c_str()));
  EXPECT_TRUE(text.opened());
  EXPECT_EQ(0u, text.size());
}

// Regular files are mapped: the nul must follow a file that fills its last
// page exactly, and edits in place must stay out of the file.
TEST(TextScan, MappedFilesEndInNulAndEditsStayPrivate) {
  tvtest::ScratchDir dir;
  // With 4096-byte pages, 4095 leaves room for the NUL in its last page, while 4096 and 8192 need
  // the extra zero page: 4096 bytes get a span of 8192.
  for (size_t size : {size_t(1), size_t(4095), size_t(4096), size_t(8192), size_t(65537)}) {
    std::string content(size, 'x');
    std::string path = dir.write("m.txt", content);
    tvtext::FileText text;
    ASSERT_TRUE(text.read(path.c_str())) << size;
    ASSERT_EQ(text.size(), size);
    EXPECT_EQ('\0', *text.end()) << size;
    text.data()[0] = 'y';
    text.release();
    ASSERT_TRUE(text.read(path.c_str()));
    EXPECT_EQ('x', *text.begin()) << size;
    // Read only, the text is the file's cached pages.
    tvtext::FileText shared;
    ASSERT_TRUE(shared.readShared(path.c_str())) << size;
    EXPECT_EQ(std::string(shared.begin(), shared.end()), content);
    EXPECT_EQ('\0', *shared.end()) << size;
  }
  tvtext::FileText none;
  errno = 0;
  EXPECT_FALSE(none.readShared(dir.file("missing").c_str()));
  EXPECT_EQ(ENOENT, errno);
}

}  // namespace
