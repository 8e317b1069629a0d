// The manual viewer stand-in: a page is shown (on standard output without a
// display); a missing page or a wrong call is a message and a failure.
#include <gtest/gtest.h>

#include <optional>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

TEST(ShowcaseStandIn, ShowsAPageAndRefusesMissingOnes) {
  tvtest::ScratchDir scratch;
  scratch.write("Page", "How to use it.\n");
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/showcase");
  request.env["DISPLAY"] = std::nullopt;
  request.args = {"-v", scratch.file("Page")};
  tvtest::ProgramResult shown = tvtest::run(request);
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, "How to use it.\n");

  request.args = {"-v", scratch.file("Missing")};
  tvtest::ProgramResult missing = tvtest::run(request);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot open page"), std::string::npos);

  request.args = {scratch.file("Page")};
  EXPECT_EQ(tvtest::run(request).status, 2);
}
