// Bad drawings end with a message and a non-zero status, never a crash, a
// hang or endless recursion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DxfText.h"
#include "QuarnRun.h"

using namespace quarntest;
using ::testing::HasSubstr;

namespace {

// The first member labels a failure, and the last is a part of the expected error output, not the
// whole of it.
struct BadCase {
  const char* what;
  std::string dxf;
  const char* message;
};

// Neither block names itself, so the loop shows only when the chain from A to B and back to A is
// followed. A also inserts B before B has been defined.
Groups selfInsertingBlocks() {
  return join({{{0, "BLOCK"}, {2, "A"}, {10, "0"}, {20, "0"}, {30, "0"}, {0, "INSERT"}, {2, "B"}, {0, "ENDBLK"}},
               {{0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}, {30, "0"}, {0, "INSERT"}, {2, "A"}, {0, "ENDBLK"}}});
}

TEST(QuarnBadInput, FailsWithMessageAndStatusOne) {
  std::string whole = drawing(join({line(0, 0, 0, 1, 0, 0), line(0, 1, 0, 1, 1, 0)}));
  // The first match after ENTITIES is in the second line, whose group 20 has the value 1. Keeping
  // two characters of the match ends the text right after the code 20, so a group is left without
  // its value.
  std::string truncated = whole.substr(0, whole.find("0\n1\n", whole.find("ENTITIES")) + 2);
  // Here the last entity is complete and only the end of the section and of the file are gone.
  std::string endsWithoutEndsec = whole.substr(0, whole.rfind("0\nENDSEC"));
  // One thing is wrong in each text. The mesh claims 30000 x 30000 points, 900 million, but no
  // vertex follows, so it has to be refused on its counts. The colour 300 is just an integer to
  // the reader and fails on its range, with the number in the message.
  const BadCase cases[] = {
      {"a drawing cut short inside an entity", truncated, "ends early"},
      {"an entity list without its end", endsWithoutEndsec, "ends early"},
      {"a group code that is no number",
       asciiDxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}}) + "abc\n1\n0\nENDSEC\n", "ends early"},
      {"a group code of no class inside an entity", drawing(join({line(0, 0, 0, 1, 0, 0), {{80, "1"}}})),
       "ends early"},
      {"a group code of no class in the header", drawing(line(0, 0, 0, 1, 0, 0), {}, {}, {{9, "$X"}, {80, "1"}}),
       "unable to read model file"},
      {"a number that cannot be read", drawing({{0, "LINE"}, {10, "one"}}), "ends early"},
      {"a number that is not finite", drawing({{0, "LINE"}, {10, "nan"}}), "ends early"},
      {"a caret at the end of a text", drawing(line(0, 0, 0, 1, 0, 0), {}, {}, {{9, "$CLAYER"}, {8, "A^"}}),
       "unable to read model file"},
      {"a colour above 256", drawing(line(0, 0, 0, 1, 0, 0, "0", 300)), "colour number 300 is out of range"},
      {"a polygon mesh of huge counts",
       drawing({{0, "POLYLINE"}, {70, "16"}, {71, "30000"}, {72, "30000"}, {0, "SEQEND"}}), "too large"},
      {"a block that inserts itself",
       drawing({{0, "INSERT"}, {2, "S"}}, {{0, "BLOCK"}, {2, "S"}, {0, "INSERT"}, {2, "S"}, {0, "ENDBLK"}}),
       "block S inserts itself"},
      {"blocks that insert each other", drawing({{0, "INSERT"}, {2, "A"}}, selfInsertingBlocks()), "inserts itself"},
      {"a file without entities", asciiDxf({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}),
       "unable to read model file"},
      {"an empty file", "", "unable to read model file"},
  };
  for (const BadCase& c : cases) {
    Conversion r = convert(c.dxf);
    EXPECT_EQ(r.run.status, 1) << c.what << "\n" << r.run.err;
    // A crash would show up as a signal, so this tells an orderly failure from one that only looks
    // like it.
    EXPECT_EQ(r.run.signal, 0) << c.what;
    EXPECT_THAT(r.run.err, HasSubstr(c.message)) << c.what;
  }
}

TEST(QuarnBadInput, UnknownEntitiesAndInsertsOfUnknownOrNoBlocksAreSkipped) {
  // The entities to be skipped stand before, between and after good ones, so a skip that went too
  // far would swallow a line. The inserts name an unknown block in one case and no block in the
  // other, and neither may end the run.
  Groups entities = join({{{0, "WOBBLE"}, {8, "0"}, {10, "1"}, {1, "text"}}, line(0, 0, 0, 1, 0, 0),
                          {{0, "WOBBLE"}, {8, "0"}}, {{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {10, "0"}, {20, "0"}},
                          {{0, "INSERT"}, {8, "0"}, {2, "NOSUCHBLOCK"}, {10, "1"}}, {{0, "INSERT"}, {10, "1"}},
                          {{0, "DIMENSION"}, {8, "0"}}, line(0, 1, 0, 1, 1, 0)});
  tvtest::ScratchDir dir;
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/quarn");
  request.args = {dir.write("in.dxf", drawing(entities)), dir.file("out.iv")};
  tvtest::ProgramResult r = tvtest::run(request);
  EXPECT_EQ(r.status, 0) << r.err;
  // Each kind once, with its count.
  EXPECT_THAT(r.err, HasSubstr("quarn: warning: 2 WOBBLE entities are not converted\n"));
  EXPECT_THAT(r.err, HasSubstr("quarn: warning: 1 LWPOLYLINE entity is not converted\n"));
  // The first and the last place of the word are the same, so the two entities share one warning.
  EXPECT_EQ(r.err.find("WOBBLE"), r.err.rfind("WOBBLE"));
  // Both lines came through, and the skipped entities added no segments.
  EXPECT_EQ(sceneStats(tvtest::readFile(dir.file("out.iv"))).segments.size(), 2u);
}

}  // namespace
