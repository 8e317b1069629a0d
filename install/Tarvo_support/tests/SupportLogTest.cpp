// The support log's text, the settings file, the machine description and the
// print command, apart from the window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>
#include <string>

#include "SupportFakes.h"
#include "YqcSupportLog.h"
#include "tvtest/ScratchDir.h"

namespace {

using tvtest::ScratchDir;

// Has no newline at its end: the next block brings its own in front of "####", and the log ends
// right after the bracket.
const std::string RULE =
    "[________________________________________________________________]";

// The pattern stops at the newline, so only the date itself is replaced and a missing line break
// would still show up in the comparison.
std::string withoutDates(const std::string& log) {
  return std::regex_replace(log, std::regex("\\[DATE         \\] [^\\n]*\\n"),
                            "[DATE         ] D\n");
}

// Type 1 and priority 2 come out as Defect and High, type 3 and priority 3 as Question and Very
// high. The second call's customer fields differ on purpose: the file already has a header, so
// "7", "Other" and "9.9" must not appear.
TEST(SupportLog, TheFirstEntryOfANewLogComesAfterTheHeader) {
  ScratchDir scratch;
  std::string log = scratch.file("TARVO_SUPPORT");
  ASSERT_TRUE(supportlog::appendEntry(log, " ", "Quennel Customer", "USER:ann\nHOST:h\n", "2.0",
                                      1, 2, "It crashed."));
  ASSERT_TRUE(supportlog::appendEntry(log, "7", "Other", "ignored", "9.9", 3, 3, "Why?"));
  EXPECT_EQ(withoutDates(tvtest::readFile(log)),
            "\n####\n[CUSTOMER ID  ]  \n[LICENSEE NAME] Quennel Customer\n"
            "[MACHINE INFO ] \nUSER:ann\nHOST:h\n\n[TARVO VERSION ] 2.0\n" + RULE +
            "\n####\n[TYPE         ] Defect\n[PRIORITY     ] High\n[DATE         ] D\n"
            "[DESCRIPTION  ] \n\nIt crashed.\n\n" + RULE +
            "\n####\n[TYPE         ] Question\n[PRIORITY     ] Very high\n[DATE         ] D\n"
            "[DESCRIPTION  ] \n\nWhy?\n\n" + RULE);
  // The date line holds what date printed.
  EXPECT_TRUE(std::regex_search(tvtest::readFile(log),
                                std::regex("\\[DATE         \\] \\S+ \\S+ +\\d+ .*\\d{4}\\n")));
}

// An existing file of zero length counts as new, so the header depends on the content and not on
// whether the file exists.
TEST(SupportLog, AnEmptyLogGetsTheHeaderAndAnUnwritableOneStaysAsItWas) {
  ScratchDir scratch;
  std::string log = scratch.write("touched", "");
  ASSERT_TRUE(supportlog::appendEntry(log, "1", "n", "m", "2.0", 0, 0, "x"));
  EXPECT_EQ(tvtest::readFile(log).rfind("\n####\n[CUSTOMER ID  ] 1\n", 0), 0u);

  // A missing parent folder makes opening fail even for root, which a read-only file would not.
  std::string nowhere = scratch.file("missing/TARVO_SUPPORT");
  EXPECT_FALSE(supportlog::appendEntry(nowhere, "1", "n", "m", "2.0", 0, 0, "x"));
  EXPECT_FALSE(tvtest::fileExists(nowhere));
}

// The probe may have to create the file to find out, so it must remove what it created, yet leave
// an existing file and its text alone.
TEST(SupportLog, TheWritableProbeLeavesNoFileBehind) {
  ScratchDir scratch;
  EXPECT_TRUE(supportlog::canWrite(scratch.file("new")));
  EXPECT_FALSE(tvtest::fileExists(scratch.file("new")));
  std::string existing = scratch.write("old", "kept");
  EXPECT_TRUE(supportlog::canWrite(existing));
  EXPECT_EQ(tvtest::readFile(existing), "kept");
  EXPECT_FALSE(supportlog::canWrite(scratch.file("missing/log")));
  EXPECT_FALSE(supportlog::canWrite(""));
}

// The last E-mail line wins, and "1", "True" and "t" count as on while "yes" does not. A path runs
// to the end of its line, blanks included, and is not cut: the long one has 1 + 120 + 14 = 135
// characters.
TEST(SupportLog, SettingsFileLines) {
  ScratchDir scratch;
  std::string longPath = "/" + std::string(120, 'p') + "/TARVO_SUPPORT";
  struct Case {
    std::string text;
    std::string logFile;
    int email;
  } cases[] = {
      {"logFile: /home/ann/TARVO_SUPPORT\nE-mail: 1\n", "/home/ann/TARVO_SUPPORT", 1},
      {"E-mail: True\n", "", 1},
      {"E-mail: t\n", "", 1},
      {"E-mail: 1\nE-mail: 0\n", "", 0},
      {"E-mail: yes\n", "", 0},
      {"# other\nlogFile: /a b/log", "/a b/log", 0},  // no newline at the end
      {"logFile: " + longPath + "\n", longPath, 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    std::string path = scratch.write(".tarvoSupportrc", c.text);
    supportlog::Settings settings = supportlog::readSettings(path);
    EXPECT_EQ(settings.logFile, c.logFile) << c.text;
    EXPECT_EQ(settings.email, c.email) << c.text;
  }
  EXPECT_EQ(supportlog::readSettings(scratch.file("none")).logFile, "");

  std::string path = scratch.file(".tarvoSupportrc");
  ASSERT_TRUE(supportlog::writeSettings(path, "/home/ann/TARVO_SUPPORT", 1));
  EXPECT_EQ(tvtest::readFile(path), "logFile: /home/ann/TARVO_SUPPORT\nE-mail: 1\n");
  // An empty log path leaves out the whole logFile line.
  ASSERT_TRUE(supportlog::writeSettings(path, "", 0));
  EXPECT_EQ(tvtest::readFile(path), "E-mail: 0\n");
}

// USER is set here because the fakes don't set it, and the expected first line depends on it.
TEST(SupportLog, MachineInformationNamesUserHostSystemAndHardwareWithinItsLimit) {
  ScratchDir scratch;
  supporttest::Fakes fakes(scratch);
  fakes.useInThisProcess();
  setenv("USER", "ann", 1);
  std::string info = supportlog::machineInformation();
  EXPECT_EQ(info.rfind("USER:ann\nHOST:", 0), 0u) << info;
  EXPECT_NE(info.find("\nOS : "), std::string::npos);
  EXPECT_NE(info.find("CPU: MIPS R4400 Processor\nMain memory size: 64 Mbytes\n"
                      "Graphics board: Indy 24-bit\n"),
            std::string::npos);
  // The fake hinv prints a SCSI line too, so its absence shows that the hardware list is filtered.
  EXPECT_EQ(info.find("SCSI"), std::string::npos);

  // The 200 extra lines alone are 9 x 12 + 90 x 13 + 101 x 14 = 2692 characters, well over the
  // limit, so the text must be cut at exactly 799.
  setenv("HINV_MORE", "200", 1);
  EXPECT_EQ(supportlog::machineInformation().size(), 799u);
  // Removed by hand: the fakes give back just the variables they set themselves.
  unsetenv("HINV_MORE");
  // The scratch file is gone again.
  EXPECT_EQ(system(("ls -A " + scratch.file("tmp") + " | grep -q .").c_str()) == 0, false);
}

TEST(SupportLog, ThePrintCommandGetsTheLogAsOneShellWord) {
  EXPECT_EQ(supportlog::printCommand("lp %s", "/home/ann/TARVO_SUPPORT"),
            "lp '/home/ann/TARVO_SUPPORT'");
  // Each %s is replaced, not just the first. Single quotes keep $x and the backquotes as plain
  // text; the apostrophe closes the quotes, stands escaped as \' and opens them again.
  EXPECT_EQ(supportlog::printCommand("lp -d office %s; echo %s", "/a b/it's $x`y`"),
            "lp -d office '/a b/it'\\''s $x`y`'; echo '/a b/it'\\''s $x`y`'");
  // The command is not used as a printf format: %d and the lone % at the end pass through
  // unchanged.
  EXPECT_EQ(supportlog::printCommand("enscript %d %s 100%", "log"), "enscript %d 'log' 100%");
}

}  // namespace
