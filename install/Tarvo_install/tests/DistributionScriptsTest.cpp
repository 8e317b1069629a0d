// The distribution's install scripts: the edition's program file, removal
// only of an installation root, and the translator list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

// The scripts are taken from the distribution folder that the build passes in.
std::string script(const char* name) {
  return std::string(TV_DISTRIBUTION_DIR) + "/Tarvo_system/bin/" + name;
}

tvtest::ProgramResult runScript(const char* name, std::vector<std::string> args) {
  tvtest::ProgramRun run;
  // A name beginning with "/" is run as it stands, which lets a test start a script inside its own
  // root; any other name is looked up in the distribution.
  run.program = name[0] == '/' ? name : script(name);
  run.args = std::move(args);
  return tvtest::run(run);
}

// A minimal installation root in `location`: a Tarvo that prints the root it
// was given, and the scripts.
std::string makeRoot(const std::string& location) {
  std::string root = location + "/Tarvo_system";
  fs::create_directories(root + "/bin");
  fs::create_directories(root + "/resources");
  fs::create_directories(root + "/subsystems/translatorsIn/quarn");
  tvtest::writeFile(root + "/subsystems/translatorsIn/quarn.trn", "");
  // Prints the root from its environment and its first argument with "|" between them, so a test
  // sees both in one line.
  tvtest::writeFile(root + "/bin/Tarvo", "#!/bin/sh\nprintf '%s|%s\\n' \"$VADADEVIZ\" \"$1\"\n");
  chmod((root + "/bin/Tarvo").c_str(), 0755);
  for (const char* name : {"Tarvo.install", "Tarvo.installTranslators"})
    fs::copy_file(script(name), root + "/bin/" + name);
  return root;
}

TEST(DistributionScripts, TheEditionsProgramFileStartsTarvoInItsInstallation) {
  tvtest::ScratchDir dir;
  // Quotes, a blank and a "$" would each change the path if the script put it unquoted into the
  // program file it writes.
  const std::string location = dir.file("it's \"here\" $HOME");
  std::string root = makeRoot(location);
  tvtest::ProgramResult result = runScript("Tarvo.install", {location, "KST", "Tarvo-Koster"});
  ASSERT_EQ(result.status, 0) << result.err;
  tvtest::ProgramResult started = runScript((root + "/sbin/Tarvo-Koster").c_str(), {"a b"});
  // The full root must arrive unexpanded, and "a b" must arrive as one argument.
  EXPECT_EQ(started.out, root + "|a b\n");
  EXPECT_EQ(tvtest::readFile(root + "/resources/edition"), "KST\n");

  // Another edition replaces the program file.
  result = runScript("Tarvo.install", {location, "OXT", "Tarvo-Orlent", "scriptOnly"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Only one edition's program file may remain in sbin.
  EXPECT_FALSE(fs::exists(root + "/sbin/Tarvo-Koster"));
  EXPECT_TRUE(fs::exists(root + "/sbin/Tarvo-Orlent"));
}

TEST(DistributionScripts, RefuseWhatIsNotAnEditionOrAnInstallationRoot) {
  tvtest::ScratchDir dir;
  std::string root = makeRoot(dir.file("place"));
  fs::create_directories(dir.file("other"));
  // The refused calls are a program name with a path in it, an unknown code, an unexpected fourth
  // word, a folder that is no installation, and the folder above the root.
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{dir.file("place"), "KST", "../../evil"}},
      {{dir.file("place"), "XXX", "Tarvo-Koster"}},
      {{dir.file("place"), "KST", "Tarvo-Koster", "extra"}},
      {{"-r", dir.file("other")}},
      {{"-r", dir.file("place")}},
  };
  for (const Case& c : cases) {
    tvtest::ProgramResult result = runScript("Tarvo.install", c.args);
    EXPECT_EQ(result.status, 1) << c.args.back();
    EXPECT_THAT(result.err, HasSubstr("Tarvo.install: "));
  }
  // No refused call may have written a program file, nor removed one of the folders.
  EXPECT_FALSE(fs::exists(root + "/sbin"));
  EXPECT_TRUE(fs::exists(dir.file("other")));
  EXPECT_TRUE(fs::exists(root));

  // The same option with the root itself succeeds and leaves the folder around it in place.
  tvtest::ProgramResult result = runScript("Tarvo.install", {"-r", root});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(fs::exists(root));
  EXPECT_TRUE(fs::exists(dir.file("place")));
}

TEST(DistributionScripts, TheTranslatorScriptListsTheBundledTranslators) {
  tvtest::ScratchDir dir;
  // The root has an import translator but no export folder, so the output covers both a filled
  // list and an empty one.
  std::string root = makeRoot(dir.file("place"));
  tvtest::ProgramResult result =
      runScript((root + "/bin/Tarvo.installTranslators").c_str(), {});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "Import translators:\n  quarn\nExport translators:\n  (none installed)\n");
}

}  // namespace
