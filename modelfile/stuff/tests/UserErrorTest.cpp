// Misuse of the builder prints its sentence and ends the program with status 0.
#include <gtest/gtest.h>

#include "ModelTesting.h"

namespace {

// Each case pairs a call that breaks a rule of the builder with the text it must print. The
// lambdas capture nothing, so they convert to plain function pointers and the table needs no
// set-up.
struct Misuse {
  const char* name;
  void (*call)();
  const char* sentence;  // a regular expression
};

const Misuse misuses[] = {
    {"StartFileFirst",
     [] {
       // The current file is a global, so it is cleared here rather than relied on to be null.
       CurrentPlexoFile = nullptr;
       Plexo_AddMaterial("m");
     },
     "You must call 'NewPlexoFile\\(\\)' before any other storage function.*\n"
     "Error in Plexo_AddMaterial\n"},
    {"AddObjectBeforeLod",
     [] {
       NewPlexoFile();
       Plexo_AddLod("l");
     },
     "libPlexo: User error.\nYou must create an object with 'Plexo_AddObject\\(\\)' before you can "
     "create LODs"},
    {"AddObjectFirst",
     [] {
       NewPlexoFile();
       Plexo_AddSubObject("s");
     },
     "create an object with 'Plexo_AddObject\\(\\)' before you can create SubObjects"},
    {"AddLodFirst",
     [] {
       NewPlexoFile();
       // The object comes first so that the check for an LOD is the one that fails.
       Plexo_AddObject("o");
       Plexo_AddLodBead(nullptr);
     },
     "create an LOD with 'Plexo_AddLod\\(\\)' before you can create LodBeads"},
    {"AddSubObjectFirst",
     [] {
       NewPlexoFile();
       Plexo_AddObject("o");
       Plexo_AddPolygon(nullptr, nullptr);
     },
     "create a SubObject with 'Plexo_AddSubObject\\(\\)' before you can create Polygons"},
    {"NothingToWrite",
     [] {
       NewPlexoFile();
       // An object with nothing in it does not count as data, so this sentence is expected and not
       // one about the path.
       Plexo_AddObject("o");
       WritePlexo("/nonexistent/never.plexo");
     },
     "create some data before you call 'WritePlexo\\(\\)'"},
    {"BadDirection",
     [] {
       NewPlexoFile();
       Plexo_AddBranch(CurrentPlexoFile->Scene, 2);
     },
     "bad direction in 'Plexo_AddBranch\\(\\)'"},
    {"WriteWithoutFile",
     [] {
       CurrentPlexoFile = nullptr;
       WritePlexo("x.plexo");
     },
     "Error in WritePlexo"},
};

TEST(UserError, EachMisuseEndsWithItsSentenceAndStatusZero) {
  // In this style the child process runs the test program afresh up to the chosen death test, so
  // no case inherits the state of another.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Misuse& m : misuses) {
    SCOPED_TRACE(m.name);
    EXPECT_EXIT(m.call(), testing::ExitedWithCode(0), m.sentence);
  }
}

}  // namespace
