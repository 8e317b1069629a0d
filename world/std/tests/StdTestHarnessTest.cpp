/*
 * Runs a Std_Test harness with standard output and standard error captured, and compares what it
 * printed. The full report of a check is expected on standard output. Failures and closing
 * summaries are also expected on standard error, where the lines start with "## ".
 */
#include <gtest/gtest.h>

#include <string>

#include "Std_Test.h"

namespace {

struct Output {
  std::string out, err;
};

// Both captures must start before run(), and reading a stream's text also ends its capture, so
// calls can follow one another but not nest.
template <class F>
Output capture(F run) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run();
  Output o;
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  return o;
}

}  // namespace

TEST(StdTest, ChecksAreNumberedAndSummedUp) {
  Std_Test harness;
  std::string equal_text = "same";
  Output o = capture([&] {
    harness.start("Strings");
    harness.test("copy", equal_text.c_str(), "same");
    // The second argument is the value obtained, printed as "Does", and the third the expected
    // one, printed as "Should".
    harness.test("upcase", "abc", "ABC");
    harness.unchecked_test("address", "0x1", "?");
    harness.finish();
  });
  EXPECT_EQ(o.out,
            "\nTesting Strings:\n\n"
            "   Strings Test 1 (copy)  succeeded.\n"
            "   Should = same\n"
            "   Does   = same\n\n"
            "   Strings Test 2 (upcase)  FAILED!\n"
            "   Should = ABC\n"
            "   Does   = abc\n\n"
            "   Strings Test 3 (address) unckecked.\n"
            "   Should = ?\n"
            "   Does   = 0x1\n\n"
            "   Strings failed 1 of 3 checkable tests.\n");
  EXPECT_EQ(o.err,
            "## Strings Test 2 (upcase) FAILED!\n"
            "## Strings failed 1 of 3 checkable tests.\n");
}

TEST(StdTest, StartWithoutTestsPrintsNoSummary) {
  Std_Test harness;
  Output o = capture([&] {
    harness.start("A");
    harness.start("B");
  });
  EXPECT_EQ(o.out, "\nTesting A:\n\n\nTesting B:\n\n");
  EXPECT_EQ(o.err, "");
  // The harness keeps its state from the first capture: B is still open, so after one test the
  // next start must sum up B first.
  o = capture([&] {
    harness.test("one", "x", "x");
    harness.start("C");
  });
  EXPECT_NE(o.err.find("## B passed all checkable tests.\n"), std::string::npos);
  EXPECT_TRUE(Std_Test::is_instance(&harness));
}
