/*
 * Checks which folder is chosen for Mesa's shader cache, using real folders below one temporary
 * folder made for each test. The fixture points TMPDIR there before the test and puts it back
 * afterwards, so the scratch fallback can be compared with an exact path. An empty answer from
 * chooseFolder means that there is no folder to set.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "YquShaderCache.h"

namespace {

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class ShaderCache : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/shadercache.XXXXXX";
    dir = mkdtemp(pattern);
    home = dir + "/home";
    mkdir(home.c_str(), 0700);
    mkdir((dir + "/scratch").c_str(), 0700);
    const char* old = getenv("TMPDIR");
    oldTmp = old ? old : "";
    setenv("TMPDIR", (dir + "/scratch").c_str(), 1);
  }
  void TearDown() override {
    // SetUp saves an unset TMPDIR as an empty string, so empty here leads to unsetenv.
    if (oldTmp.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", oldTmp.c_str(), 1);
    std::filesystem::remove_all(dir);
  }
  std::string dir, home, oldTmp;
};

TEST_F(ShaderCache, MesasOwnHomeIsKeptWhenItCanHoldTheCache) {
  EXPECT_EQ(YquShaderCache::chooseFolder(home.c_str(), "/nonexistent/home"), "");
  EXPECT_FALSE(isFolder(home + "/.cache"));  // Mesa makes it itself
}

TEST_F(ShaderCache, AnUnusablePasswordFileHomeGivesTheCacheToHomeThenToTheScratchFolder) {
  EXPECT_EQ(YquShaderCache::chooseFolder("/nonexistent", home.c_str()), home + "/.cache");
  EXPECT_TRUE(isFolder(home + "/.cache"));
  std::string scratch = dir + "/scratch/mesa_shader_cache-" + std::to_string(geteuid());
  EXPECT_EQ(YquShaderCache::chooseFolder(nullptr, "/nonexistent/home"), scratch);
  EXPECT_TRUE(isFolder(scratch));
}

TEST_F(ShaderCache, ALinkPlantedInTheScratchFolderIsNotFollowed) {
  std::string scratch = dir + "/scratch/mesa_shader_cache-" + std::to_string(geteuid());
  // The link bears the exact name of the scratch fallback and leads to a usable folder, so only
  // looking at the link itself can rule it out.
  ASSERT_EQ(symlink(home.c_str(), scratch.c_str()), 0);
  EXPECT_EQ(YquShaderCache::chooseFolder("/nonexistent", nullptr), "");
}

TEST_F(ShaderCache, EnsureSetsTheFolderOnlyWhenMesaIsNotToldAlready) {
  setenv("XDG_CACHE_HOME", home.c_str(), 1);
  unsetenv("MESA_SHADER_CACHE_DIR");
  YquShaderCache::ensure();
  EXPECT_EQ(getenv("MESA_SHADER_CACHE_DIR"), nullptr);
  unsetenv("XDG_CACHE_HOME");
}

}  // namespace
