// The terminal stand-in maps its options onto xterm, and runs the command in
// the foreground when there is no display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

// Shared by both tests that run a command. The trailing space in the title and the quotes in the
// last argument show whether each argument arrives whole.
const std::vector<std::string> kInstallerArgs = {
    "-bg", "black", "-fg", "cyan", "-geom", "80x20+100+100", "-cursorfg", "cyan", "-cursorbg",
    "cyan", "-title", "Tarvo Installation ", "-n", "Tarvo install", "-e", "/bin/csh", "-c",
    "echo one; echo 'two words'"};

TEST(XwshStandIn, StartsXtermWithMappedOptions) {
  tvtest::ScratchDir dir;
  // A recording xterm: one argument a line.
  dir.write("xterm", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n");
  chmod(dir.file("xterm").c_str(), 0755);
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/xwsh");
  request.args = kInstallerArgs;
  // Nothing has to listen on this display: the recording xterm only prints its arguments.
  request.env["DISPLAY"] = ":99";
  request.env["PATH"] = dir.path() + ":/usr/bin:/bin";
  tvtest::ProgramResult result = tvtest::run(request);
  EXPECT_EQ(result.status, 0) << result.err;
  // Three things change on the way: -geom becomes -geometry, the two cursor options leave a single
  // -cr, and /bin/csh becomes /bin/sh. The rest passes in its order.
  EXPECT_EQ(result.out,
            "-bg\nblack\n-fg\ncyan\n-geometry\n80x20+100+100\n-cr\ncyan\n-title\nTarvo "
            "Installation \n-n\nTarvo install\n-e\n/bin/sh\n-c\necho one; echo 'two words'\n");
}

TEST(XwshStandIn, RunsTheTextInTheForegroundWithoutDisplay) {
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/xwsh");
  request.args = kInstallerArgs;
  request.env["DISPLAY"] = std::nullopt;
  tvtest::ProgramResult result = tvtest::run(request);
  EXPECT_EQ(result.status, 0) << result.err;
  // Had the quoted text been split into separate arguments on the way, the shell would not print
  // these two lines.
  EXPECT_EQ(result.out, "one\ntwo words\n");
}

TEST(XwshStandIn, RefusesAnUnknownOption) {
  tvtest::ProgramResult result = tvtest::runStaged("bin/xwsh", {"-hold", "-e", "true"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("unknown option -hold"), std::string::npos);
}

}  // namespace
