// kaz_sphere_world end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "ProgramsSupport.h"

using namespace worldtools_test;

namespace {

// Builds the expected head of the program's standard output, two lines for each level in the order
// given: progress({144, 60}) yields the Allocating and Created lines for 144, then those for 60.
std::string progress(std::initializer_list<int> counts) {
  std::string text;
  for (int n : counts)
    text += "Allocating " + std::to_string(n) + " triangles\nCreated " + std::to_string(n) + " triangles\n";
  return text;
}

TEST(SphereWorld, DefaultsGiveTheSameWorldEveryRun) {
  tvtest::ScratchDir dir;
  tvtest::ProgramResult first = run_in(dir.path(), "kaz_sphere_world", {});
  EXPECT_EQ(first.status, 0) << first.err;
  // The comparison is cut to the length of the expected text because the program prints more after
  // its progress lines; the closing message is looked for separately below.
  EXPECT_EQ(first.out.substr(0, progress({480, 312, 60}).size()), progress({480, 312, 60}));
  std::string world = tvtest::readFile(dir.file("sphere_world.3d"));
  EXPECT_EQ(occurrences(world, "\nNode Sphere"), 100);
  EXPECT_EQ(occurrences(world, "\nTriangleList "), 3);
  // 100 spheres times the 480 triangles of the finest level.
  EXPECT_NE(world.find("# -- Number of LOD 0 triangles:  48000"), std::string::npos);

  // Reading the world back with kaz_filter checks its syntax as well as its totals: a failed load
  // gives an empty text, for which summary_count returns -1 instead of 100.
  std::string reloaded = load_with_filter(dir.path(), "sphere_world.3d");
  EXPECT_EQ(summary_count(reloaded, "shapes"), 100);
  EXPECT_EQ(summary_count(reloaded, "LOD 0 triangles"), 48000);
  EXPECT_EQ(summary_count(reloaded, "materials"), summary_count(world, "materials"));

  EXPECT_NE(first.out.find("kaz_sphere_world: wrote 100 spheres to sphere_world.3d\n"), std::string::npos);
  tvtest::ProgramResult second = run_in(dir.path(), "kaz_sphere_world", {"-o", "again.3d"});
  EXPECT_EQ(second.status, 0);
  std::string again = tvtest::readFile(dir.file("again.3d"));
  // Only the header comment names the file.
  EXPECT_EQ(world.substr(world.find('\n')), again.substr(again.find('\n')));
}

TEST(SphereWorld, LevelSizesFollowTheOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // The counts fit 2 * n * (n - 1): 1740 for n = 30, 924 for n = 22, 480 for n = 16 and 60 for n =
  // 6. With -t 4 the finer of two levels still has 144, which is n = 9, not the 24 of n = 4.
  const Case cases[] = {
      {{"-l", "2", "-t", "4", "-s", "1"}, progress({144, 60})},
      {{"-t", "30", "-l", "3", "-s", "1"}, progress({1740, 924, 60})},
      {{"-l", "1", "-s", "1"}, progress({480})},
  };
  for (const Case& c : cases) {
    tvtest::ScratchDir dir;
    tvtest::ProgramResult r = run_in(dir.path(), "kaz_sphere_world", c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, c.expected.size()), c.expected) << c.args[1];
  }
  tvtest::ScratchDir dir;
  // Zero spheres is a valid request: the file is still written through to its end line, just
  // without nodes.
  tvtest::ProgramResult none = run_in(dir.path(), "kaz_sphere_world", {"-s", "0"});
  EXPECT_EQ(none.status, 0) << none.err;
  std::string empty = tvtest::readFile(dir.file("sphere_world.3d"));
  EXPECT_EQ(occurrences(empty, "Node"), 0);
  EXPECT_NE(empty.find("# -- End of file"), std::string::npos);

  // A value that is no number is a wrong command line, and nothing is written.
  struct Bad {
    std::vector<std::string> args;
    const char* said;
  } bad[] = {{{"-s", "notanumber"}, "Invalid Sphere Count: 'notanumber' is not a number"},
             {{"-t", "abc", "-s", "1"}, "Invalid Tesselation Value: 'abc' is not a number"},
             {{"-l", "2x"}, "Invalid LOD Count: '2x' is not a number"},
             {{"-w", "wide"}, "Invalid World Size: 'wide' is not a number"}};
  // Each run needs an empty folder, since dir already holds the sphere_world.3d of the run with
  // zero spheres, which would hide whether this one wrote a file.
  for (const Bad& b : bad) {
    tvtest::ScratchDir fresh;
    tvtest::ProgramResult r = run_in(fresh.path(), "kaz_sphere_world", b.args);
    EXPECT_EQ(r.status, 1) << b.said;
    EXPECT_NE(r.err.find(std::string("kaz_sphere_world: ") + b.said + "\nusage: "), std::string::npos) << r.err;
    EXPECT_FALSE(tvtest::fileExists(fresh.file("sphere_world.3d"))) << b.said;
  }

  EXPECT_NE(run_in(dir.path(), "kaz_sphere_world", {"-m", "0"}).status, 0);
  EXPECT_NE(run_in(dir.path(), "kaz_sphere_world", {"-l", "0"}).status, 0);
  tvtest::ProgramResult huge = run_in(dir.path(), "kaz_sphere_world", {"-l", "100000000"});
  EXPECT_EQ(huge.status, 1);
  EXPECT_NE(huge.err.find("FATAL  : Tesselation Value or LOD Count too large"), std::string::npos);
}

TEST(SphereWorld, CommandLinesOutsideTheOptionsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {{"-h"}, 0, "usage: kaz_sphere_world [-t tessellation]", ""},
      {{"--help"}, 0, "usage: kaz_sphere_world [-t tessellation]", ""},
      {{"-x"}, 1, "", "usage: kaz_sphere_world"},
      {{"-s", "1", "world.3d"}, 1, "", "unexpected argument 'world.3d'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    tvtest::ScratchDir dir;
    tvtest::ProgramResult r = run_in(dir.path(), "kaz_sphere_world", c.args);
    EXPECT_EQ(r.status, c.status);
    // rfind from position 0 can match only at the very start, so this is a prefix test; the error
    // text may stand anywhere.
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_FALSE(tvtest::fileExists(dir.file("sphere_world.3d")));
  }
}

TEST(SphereWorld, ZeroWidthPutsUnitSpheresAtTheOrigin) {
  tvtest::ScratchDir dir;
  tvtest::ProgramResult r = run_in(dir.path(), "kaz_sphere_world", {"-w", "0", "-s", "3", "-m", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string world = tvtest::readFile(dir.file("sphere_world.3d"));
  EXPECT_EQ(occurrences(world, "\nMaterial "), 1);
  EXPECT_EQ(occurrences(world, "\nNode Sphere"), 3);
  // The first three rows are the identity, so the radius stays 1, and the fourth is the position;
  // the text is matched down to its blanks and six decimals.
  EXPECT_EQ(occurrences(world, "  Frame m 1.000000 0.000000 0.000000 \\\n"
                                "          0.000000 1.000000 0.000000 \\\n"
                                "          0.000000 0.000000 1.000000 \\\n"
                                "          0.000000 0.000000 0.000000   \n"),
            3);
}

// Every triangle of the finest level: corners on the unit sphere, normals
// equal to the corners, each sector from the north pole to the south pole.
TEST(SphereWorld, TrianglesLieOnTheUnitSphere) {
  tvtest::ScratchDir dir;
  ASSERT_EQ(run_in(dir.path(), "kaz_sphere_world", {"-s", "1", "-l", "1", "-t", "6"}).status, 0);
  std::string world = tvtest::readFile(dir.file("sphere_world.3d"));
  std::string list = block(world, "TriangleList ");
  std::istringstream in(list);
  std::string word;
  int triangles = 0;
  std::vector<float> p, n;
  // Reads nine numbers, three corners of x, y and z, stepping over the backslash that continues a
  // statement on the next line.
  auto read9 = [&](std::vector<float>& v) {
    v.clear();
    for (int i = 0; i < 9; ++i) {
      in >> word;
      if (word == "\\") in >> word;
      v.push_back(std::stof(word));
    }
  };
  while (in >> word) {
    if (word != "p") continue;
    read9(p);
    in >> word;
    if (word == "\\") in >> word;
    ASSERT_EQ(word, "n");
    read9(n);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(p[i], n[i], 1e-6);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(std::sqrt(p[3 * c] * p[3 * c] + p[3 * c + 1] * p[3 * c + 1] + p[3 * c + 2] * p[3 * c + 2]), 1.0,
                  1e-5);
    // 2 x (6 - 1) triangles a sector: cap, bands, cap.
    if (triangles % 10 == 0) {
      // p[2] is the z of the triangle's first corner. Triangles 0, 10, ..., 50 open a sector at
      // the north pole and 9, 19, ..., 59 close one at the south pole.
      EXPECT_EQ(p[2], 1.0f) << triangles;
    }
    if (triangles % 10 == 9) {
      EXPECT_EQ(p[2], -1.0f) << triangles;
    }
    ++triangles;
  }
  // Six sectors of ten. The count also keeps the test from passing on an empty list, for which the
  // loop would check nothing.
  EXPECT_EQ(triangles, 60);
}

}  // namespace
