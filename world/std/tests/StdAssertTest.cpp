/*
 * Checks the reports that std_assert writes, the messager that receives information texts, and the
 * formatting, conversion and environment helpers. Levels that return are run in the test process
 * with stderr captured, while those that end the program run as death tests in a child. The
 * current messager and the environment variables are state of the whole process, so the tests that
 * change them put them back before the next one runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Std_Assert.h"
#include "Std_Common.h"
#include "Std_Env.h"
#include "Std_Messager.h"

namespace {

// Each death test runs in a fresh process, so STD_ASSERT_LEVEL is read anew.
class StdAssertDeath : public ::testing::Test {
 protected:
  // The threadsafe style starts the test program again for the child, which still inherits
  // variables set by setenv just before.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  void TearDown() override { unsetenv("STD_ASSERT_LEVEL"); }
};

// Only for levels that return: if std_assert ended the process, the captured text would never be
// fetched.
std::string report_of(int level, const char* text, const char* file, int line) {
  testing::internal::CaptureStderr();
  std_assert(level, text, file, line);
  return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(StdAssert, LevelsThatReturnWriteTheirPrefixes) {
  unsetenv("STD_ASSERT_LEVEL");
  EXPECT_EQ(report_of(STD_INFO, "hello", "x", 1), "INFO   : hello\n");
  EXPECT_EQ(report_of(STD_DEBUG, "look", "x", 1), "DEBUG  : look\n");
  // Of the levels that return, the warning is the one whose report names line and file.
  EXPECT_EQ(report_of(STD_WARNING, "Save error", "wdb_save", 352),
            "WARNING: Save error in line 352 of file wdb_save\n");
  EXPECT_EQ(report_of(STD_DEBUG, nullptr, "x", 1), "DEBUG  : ?\n");
}

TEST(StdAssert, OverlongReportIsCutAndWarned) {
  std::string text(3000, 'x');
  std::string err = report_of(STD_WARNING, text.c_str(), "unit", 7);
  EXPECT_NE(err.find("WARNING: the next report is cut"), std::string::npos);
  // The cut falls inside the text, so the location at the end of the report survives; 1200 leaves
  // room for the warning line as well.
  EXPECT_NE(err.find("xxx in line 7 of file unit\n"), std::string::npos);
  EXPECT_LT(err.size(), 1200u);
}

TEST_F(StdAssertDeath, FatalExitsWithStatusOneWhenLevelUnset) {
  // The last argument is a regular expression searched for in the child's stderr, so it need not
  // cover the whole output.
  EXPECT_EXIT(std_assert(STD_FATAL, "broken", "unit", 9), ::testing::ExitedWithCode(1),
              "FATAL  : broken in line 9 of file unit\nExiting...\n");
}

TEST_F(StdAssertDeath, FatalDumpsCoreWhenLevelIsTrue) {
  setenv("STD_ASSERT_LEVEL", "yes", 1);
  EXPECT_EXIT(std_assert(STD_FATAL, "broken", "unit", 9), ::testing::KilledBySignal(SIGABRT),
              "Dumping core...\n");
}

TEST_F(StdAssertDeath, WarningDumpsCoreAtLevelTwo) {
  // Level 2 reaches down to warnings, which otherwise return to the caller.
  setenv("STD_ASSERT_LEVEL", "2", 1);
  EXPECT_EXIT(std_assert(STD_WARNING, "Save error", "wdb_save", 352),
              ::testing::KilledBySignal(SIGABRT), "Dumping core...\n");
}

TEST_F(StdAssertDeath, DebugNeverDumpsCore) {
  // Runs in the test process itself, since a debug report returns; TearDown removes the variable.
  setenv("STD_ASSERT_LEVEL", "9", 1);
  EXPECT_EQ(report_of(STD_DEBUG, "fine", "x", 1), "DEBUG  : fine\n");
}

TEST_F(StdAssertDeath, UnknownLevelAborts) {
  EXPECT_EXIT(std_assert(3, "what", "unit", 1), ::testing::KilledBySignal(SIGABRT),
              "Wrong warncode. Dumping core...\n");
}

namespace {

// Collects every text that reaches the messager.
class Collecting_Messager : public Std_Messager {
 public:
  std::vector<std::string> texts;
  int refreshes = 0;
  // Records the text and still hands it to the base, which keeps the history.
  void update_history(const char* text) override {
    texts.push_back(text);
    Std_Messager::update_history(text);
  }
  void refresh_after_updating_history() override { ++refreshes; }
};

}  // namespace

TEST(StdMessager, RingKeepsTheLatestTexts) {
  // Six texts go into five slots: item 0 is the newest, F, item 4 is B, and A has been
  // overwritten.
  Std_Messager messager(5, 256);
  for (const char* text : {"A", "B", "C", "D", "E", "F"}) {
    testing::internal::CaptureStderr();
    messager.refresh(text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("INFO   : ") + text + "\n");
  }
  EXPECT_STREQ(messager.message_history_item(0), "F");
  EXPECT_STREQ(messager.message_history_item(4), "B");
  EXPECT_EQ(messager.message_history_count(), 5);
  messager.clear_message_history();
  // A cleared slot reads as an empty text, not as null.
  EXPECT_STREQ(messager.message_history_item(0), "");
}

TEST(StdMessager, TextsAreCutToTheMessageLength) {
  // The second argument counts characters without the terminator, so four of the eight remain.
  Std_Messager messager(2, 4);
  messager.update_history("abcdefgh");
  EXPECT_STREQ(messager.message_history_item(0), "abcd");
}

TEST(StdMessager, InstalledMessagerReceivesInformation) {
  Collecting_Messager collector;
  // The collector lives on the stack, so it has to be uninstalled before the test returns.
  std_set_current_messager(&collector);
  std_assert(STD_INFO, "loading", "unit", 3);
  std_refresh_current_messager();
  std_set_current_messager(nullptr);
  ASSERT_EQ(collector.texts.size(), 1u);
  EXPECT_EQ(collector.texts[0], "loading");
  // One refresh comes with the information report, the other from the explicit call.
  EXPECT_EQ(collector.refreshes, 2);
  // Installing null does not leave the program without a messager: some other Std_Messager is
  // current afterwards.
  EXPECT_NE(std_get_current_messager(), &collector);
  EXPECT_TRUE(Std_Messager::is_instance(std_get_current_messager()));
}

// A result stays valid for fifteen further calls; the sixteenth reuses its buffer. That is why the
// loop over the texts starts at 1: results[0] now reads "call 17".
TEST(StdCommon, FormatRingReusesTheFirstBufferOnTheSeventeenthCall) {
  std::vector<const char*> results;
  for (int i = 1; i <= 17; ++i) results.push_back(str_format("call %d", i));
  EXPECT_EQ(results[16], results[0]);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(std::string(results[i]), "call " + std::to_string(i + 1));
  std::string long_text(600, 'y');
  EXPECT_EQ(strlen(str_format("%s", long_text.c_str())), 511u);
}

TEST(StdCommon, TextsAnglesAndByteOrder) {
  // Given a number, str_new makes an empty text; given a text, it makes a copy.
  char* empty = str_new(8);
  EXPECT_STREQ(empty, "");
  char* copy = str_new("abc");
  EXPECT_STREQ(copy, "abc");
  str_delete(copy);
  str_delete(nullptr);

  EXPECT_FLOAT_EQ(deg_to_rad(180.0f), static_cast<float>(M_PI));
  EXPECT_FLOAT_EQ(rad_to_deg(static_cast<float>(M_PI / 2)), 90.0f);

  // The standard form puts the most significant byte first. Comparing bytes with memcmp makes the
  // check independent of the host's own order.
  int host = 0x01020304, standard;
  int_to_std(&host, &standard);
  EXPECT_EQ(memcmp(&standard, "\x01\x02\x03\x04", 4), 0);
  int back;
  std_to_int(&standard, &back);
  EXPECT_EQ(back, host);
  short s = 0x0102, s_std;
  short_to_std(&s, &s_std);
  EXPECT_EQ(memcmp(&s_std, "\x01\x02", 2), 0);
  float f = 1.0f, f_std;
  float_to_std(&f, &f_std);
  EXPECT_EQ(memcmp(&f_std, "\x3f\x80\x00\x00", 4), 0);
}

TEST(StdEnv, GetenvValue) {
  // Leading digits count and the rest is ignored, so "12abc" gives 12 and "0x10" stops at the x
  // with 0. Other texts give 1, even "-3", except for the words for no and false.
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"no", 0}, {"0x10", 0}, {"12abc", 12}, {"abc", 1}, {"yes", 1},
               {"TRUE", 1}, {"-3", 1}, {"7", 7}, {"False", 0}};
  for (const Case& c : cases) {
    setenv("STD_TEST_VALUE", c.value, 1);
    EXPECT_EQ(getenv_value("STD_TEST_VALUE"), c.expected) << c.value;
  }
  unsetenv("STD_TEST_VALUE");
  EXPECT_EQ(getenv_value("STD_TEST_VALUE"), 0);
}

TEST(StdEnv, SetAndUnset) {
  EXPECT_EQ(std_setenv("STD_TEST_PAIR", "one", 1), 0);
  EXPECT_STREQ(getenv("STD_TEST_PAIR"), "one");
  // Without the overwrite flag the old value stays, and the call still reports success.
  EXPECT_EQ(std_setenv("STD_TEST_PAIR", "two", 0), 0);
  EXPECT_STREQ(getenv("STD_TEST_PAIR"), "one");
  EXPECT_EQ(std_setenv("STD_TEST_PAIR", "two", 1), 0);
  EXPECT_STREQ(getenv("STD_TEST_PAIR"), "two");
  // The name ends at the equals sign; what follows it is ignored.
  std_unsetenv("STD_TEST_PAIR=ignored");
  EXPECT_EQ(getenv("STD_TEST_PAIR"), nullptr);
}
