// Backups of a file about to be replaced: the first is ".bak", each later one
// takes the next free number, none replaces another, and a kept file goes
// back when nothing new was written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tv_backup.h"
#include "tvtest/ScratchDir.h"

namespace {

TEST(Backup, EachBackupTakesTheNextFreeNameAndNoneReplacesAnother) {
  tvtest::ScratchDir dir;
  const std::string target = dir.file("model.plexo");
  // The first backup has no number; later ones carry it before ".bak", so rounds 1 and 2 get 1 and
  // 2.
  const char* expected[] = {"model.plexo.bak", "model.plexo.1.bak", "model.plexo.2.bak"};
  for (int round = 0; round < 3; ++round) {
    // keepOld took the target away in the round before, so it is made anew, with a text that tells
    // the rounds apart.
    dir.write("model.plexo", "work " + std::to_string(round));
    std::string backup, why;
    ASSERT_TRUE(tvout::keepOld(target, &backup, &why)) << why;
    EXPECT_EQ(backup, dir.file(expected[round]));
    EXPECT_FALSE(tvtest::fileExists(target));
  }
  // Read back only after the last round: a backup overwritten by a later one would show the wrong
  // round's text.
  for (int round = 0; round < 3; ++round) EXPECT_EQ(tvtest::readFile(dir.file(expected[round])), "work " + std::to_string(round));

  // A gap is taken first; the target keeps its name with a second link.
  ASSERT_EQ(remove(dir.file("model.plexo.1.bak").c_str()), 0);
  dir.write("model.plexo", "linked");
  std::string backup;
  // Unlike keepOld above, this leaves the target readable under its own name, beside the backup.
  ASSERT_TRUE(tvout::linkBackup(target, &backup, nullptr));
  EXPECT_EQ(backup, dir.file("model.plexo.1.bak"));
  EXPECT_EQ(tvtest::readFile(target), "linked");
  EXPECT_EQ(tvtest::readFile(backup), "linked");
}

TEST(Backup, NothingIsKeptOfAMissingFileOrAFolderAndAKeptFileGoesBackUnreplaced) {
  tvtest::ScratchDir dir;
  // Starts with a leftover name to show that keepOld empties it when there is nothing to keep,
  // which still counts as success.
  std::string backup = "stale";
  EXPECT_TRUE(tvout::keepOld(dir.file("none"), &backup, nullptr));
  EXPECT_EQ(backup, "");
  EXPECT_FALSE(tvout::settleOld(dir.file("none"), backup));
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0700), 0);
  EXPECT_TRUE(tvout::keepOld(dir.file("folder"), &backup, nullptr));
  EXPECT_EQ(backup, "");

  dir.write("m.flt", "old");
  ASSERT_TRUE(tvout::keepOld(dir.file("m.flt"), &backup, nullptr));
  // False means that no backup remains, true that a new file stands in place and the backup stays
  // beside it.
  EXPECT_FALSE(tvout::settleOld(dir.file("m.flt"), backup)) << "nothing written: the old file is back";
  EXPECT_EQ(tvtest::readFile(dir.file("m.flt")), "old");
  EXPECT_FALSE(tvtest::fileExists(backup));
  ASSERT_TRUE(tvout::keepOld(dir.file("m.flt"), &backup, nullptr));
  dir.write("m.flt", "new");
  EXPECT_TRUE(tvout::settleOld(dir.file("m.flt"), backup));
  EXPECT_EQ(tvtest::readFile(backup), "old");
}

TEST(Backup, ABackupNameTellsTheFileItStandsFor) {
  // Numbers count from 1, so ".0" belongs to the file's own name, as ".x1" does: only ".bak" comes
  // off. An empty result marks a name that is no backup.
  const std::pair<const char*, const char*> cases[] = {
      {"m.plexo.bak", "m.plexo"}, {"m.plexo.1.bak", "m.plexo"}, {"m.plexo.27.bak", "m.plexo"},
      {"/a/b.c/m.plexo.3.bak", "/a/b.c/m.plexo"}, {"m.plexo.0.bak", "m.plexo.0"}, {"m.plexo.x1.bak", "m.plexo.x1"},
      {"m.plexo", ""}, {".bak", ""}, {"m.bakery", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(tvout::backedUpName(c.first), c.second) << c.first;
}

}  // namespace
