// The hardware inventory stand-in gives the lines the support tool keeps.
#include <gtest/gtest.h>

#include <regex>

#include "tvtest/ProgramRun.h"

TEST(HinvStandIn, ListsProcessorsMemoryAndGraphics) {
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/hinv");
  request.env["DISPLAY"] = ":7";
  tvtest::ProgramResult result = tvtest::run(request);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(std::regex_search(result.out, std::regex("^[0-9]+ .* Processors?\n")));
  EXPECT_TRUE(std::regex_search(result.out, std::regex("\nCPU: .+\n")));
  EXPECT_TRUE(std::regex_search(result.out, std::regex("\nMain memory size: [1-9][0-9]* Mbytes\n")));
  EXPECT_NE(result.out.find("\nGraphics board: X11 display :7\n"), std::string::npos);
}

// hinv takes no options: one it does not know is refused, not answered
// with the inventory.
TEST(HinvStandIn, RefusesAnOptionItDoesNotKnow) {
  tvtest::ProgramResult refused = tvtest::runStaged("bin/hinv", {"-x"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "hinv: unknown argument -x\nusage: hinv\n");
  tvtest::ProgramResult help = tvtest::runStaged("bin/hinv", {"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: hinv\n", 0), 0u);
}
