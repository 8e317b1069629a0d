// The web browser stand-in: the configured viewer, else the desktop's
// browser opener, else a note of where the page is and how to name a viewer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

class Netscape : public ::testing::Test {
 protected:
  void SetUp() override {
    bin = dir.file("bin");
    mkdir(bin.c_str(), 0755);
    mkdir(dir.file("tmp").c_str(), 0755);
  }
  // A program on the test's PATH that records its words into NAME.words.
  void recorder(const std::string& name) {
    std::string path = dir.write("bin/" + name, "#!/bin/sh\necho \"$@\" > \"$0.part\" && /bin/mv \"$0.part\" \"$0.words\"\n");
    chmod(path.c_str(), 0755);
  }
  // The words NAME recorded: the programs run in the background.
  std::string words(const std::string& name) {
    std::string path = bin + "/" + name + ".words";
    for (int i = 0; i < 3000 && !tvtest::fileExists(path); i++) usleep(10000);
    return tvtest::readFile(path);
  }
  tvtest::ProgramResult browse(const std::vector<std::string>& args,
                               std::map<std::string, std::optional<std::string>> env) {
    tvtest::ProgramRun run;
    run.program = "/bin/sh";
    run.args = {tvtest::stagePath("bin/netscape")};
    run.args.insert(run.args.end(), args.begin(), args.end());
    // Only the test's own programs: no browser opener of the machine.
    env["PATH"] = bin;
    env["HOME"] = dir.path();
    env["TMPDIR"] = dir.file("tmp");
    env["VADADEVIZ"] = dir.path();
    if (!env.count("TARVO_WEB_VIEWER")) env["TARVO_WEB_VIEWER"] = std::nullopt;
    if (!env.count("DISPLAY")) env["DISPLAY"] = std::nullopt;
    run.env = env;
    return tvtest::run(run);
  }

  tvtest::ScratchDir dir;
  std::string bin;
};

// A local page that is there: a missing one is refused before any viewer.
std::string page(tvtest::ScratchDir& dir) { return dir.write("Manual.html", "<html></html>\n"); }

TEST_F(Netscape, TheConfiguredViewerGetsThePageBeforeTheDesktopsOpener) {
  recorder("viewer");
  recorder("xdg-open");
  std::string manual = page(dir);
  tvtest::ProgramResult result = browse({manual}, {{"TARVO_WEB_VIEWER", "viewer"}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(words("viewer"), manual + "\n");
  EXPECT_FALSE(tvtest::fileExists(bin + "/xdg-open.words"));
}

// Without a page the viewer starts all the same, on its own home page; the
// desktop's opener needs a page, so without a viewer that is an error.
TEST_F(Netscape, WithoutAPageTheViewerStartsOnItsHomePage) {
  recorder("viewer");
  recorder("xdg-open");
  tvtest::ProgramResult result = browse({}, {{"TARVO_WEB_VIEWER", "viewer"}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(words("viewer"), "\n");
  result = browse({}, {});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("TARVO_WEB_VIEWER"), std::string::npos) << result.err;
  EXPECT_FALSE(tvtest::fileExists(bin + "/xdg-open.words"));
}

TEST_F(Netscape, WithoutAViewerTheDesktopsOpenerShowsThePage) {
  recorder("xdg-open");
  tvtest::ProgramResult result = browse({"-remote", "openURL(http://www.example.org/a b)"}, {});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(words("xdg-open"), "http://www.example.org/a b\n");
}

TEST_F(Netscape, WithNothingToShowThePageItSaysWhereItIsAndHowToNameAViewer) {
  recorder("xconfirm");
  std::string manual = page(dir);
  // A viewer that is not there counts as none.
  tvtest::ProgramResult result =
      browse({manual}, {{"TARVO_WEB_VIEWER", "no-such-viewer"}, {"DISPLAY", ":99"}});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(manual), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("TARVO_WEB_VIEWER"), std::string::npos) << result.err;
  std::string box = words("xconfirm");
  EXPECT_NE(box.find(manual), std::string::npos) << box;
  EXPECT_NE(box.find("TARVO_WEB_VIEWER"), std::string::npos) << box;
  // Without a display the note goes to standard error alone.
  unlink((bin + "/xconfirm.words").c_str());
  result = browse({manual}, {});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("TARVO_WEB_VIEWER"), std::string::npos);
  EXPECT_FALSE(tvtest::fileExists(bin + "/xconfirm.words"));
}

}  // namespace
