// Inventor reads a file only through the scene guard (YqnSceneGuard, used by
// YqnUtil's readers): its reader overruns fixed buffers on long names and
// numbers. The sources of both programs (src/, tests left aside) are read
// for every Inventor read: an SoDB::read or SoDB::readAll call, or an
// SoInput made. Each one outside the guard must be listed here, with why it
// is safe; a new one fails the test until it goes through the guard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>

#include "tvtest/ScratchDir.h"

namespace {

// Relative path and line text (without surrounding blanks) -> times found.
using Uses = std::map<std::pair<std::string, std::string>, int>;

// The guard itself may read as it likes.
bool isGuard(const std::string& relative) { return relative.rfind("src/kits/YqnSceneGuard.", 0) == 0; }

Uses inventorReads(const std::string& root) {
  static const std::regex read(R"(SoDB::read(All)?\b|\bSoInput\s+\w+\s*[;({]|\bnew\s+SoInput\b)");
  Uses found;
  namespace fs = std::filesystem;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root + "/src")) {
    std::string relative = fs::relative(entry.path(), root).string();
    std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
        relative.find("/tests/") != std::string::npos || isGuard(relative))
      continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (!std::regex_search(line, read)) continue;
      size_t first = line.find_first_not_of(" \t"), last = line.find_last_not_of(" \t\r");
      found[{relative, line.substr(first, last - first + 1)}]++;
    }
  }
  return found;
}

// The uses outside the guard, each safe as its comment says.
const Uses kListed = {
    // YqnUtil's readers of the guard's inputs: the input is set by
    // YqnSceneGuard::setInput (outside scenes) or setOwnInput (the
    // program's own texts) before any node is read.
    {{"src/kits/YqnUtil.cpp", "if (!SoDB::read(input, node)) {"}, 1},
    {{"src/kits/YqnUtil.cpp", "SoInput input;"}, 5},  // the fifth is copy's, below
    // YqnUtil::copy reads back the binary copy it has just written itself.
    {{"src/kits/YqnUtil.cpp", "if (!SoDB::read(&input, copy)) copy = nullptr;"}, 1},
};

std::string describe(const Uses& uses) {
  std::string text;
  for (const auto& [use, count] : uses)
    text += "  " + use.first + ": " + use.second + " (" + std::to_string(count) + ")\n";
  return text;
}

TEST(InventorReads, OnlyTheSceneGuardReadsFiles) {
  Uses found = inventorReads(TV_SOURCE_DIR);
  Uses unlisted;
  for (const auto& [use, count] : found) {
    auto listed = kListed.find(use);
    if (listed == kListed.end() || count > listed->second) unlisted[use] = count;
  }
  EXPECT_TRUE(unlisted.empty()) << "Inventor reads outside the scene guard (read through YqnUtil::readFile, "
                                   "readBuffer, readFileNodes, readBufferNodes or readString):\n"
                                << describe(unlisted);
}

// The check finds a read in any source of src/ and none in tests.
TEST(InventorReads, ANewReadIsFound) {
  tvtest::ScratchDir dir;
  for (const char* folder : {"src", "src/view", "src/view/tests", "src/kits"}) mkdir(dir.file(folder).c_str(), 0755);
  dir.write("src/view/Reads.cpp",
            "#include <Inventor/SoInput.h>\nvoid a(SoInput* in) {\n  SoInput::addDirectoryFirst(\"x\");\n"
            "  SoInput in2;\n  SoSeparator* root = SoDB::readAll(&in2);\n  SoInput* made = new SoInput;\n}\n");
  dir.write("src/view/tests/ReadsTest.cpp", "SoInput in;\nSoDB::read(&in, node);\n");
  dir.write("src/kits/YqnSceneGuard.cpp", "SoInput input;\n");
  Uses expected = {{{"src/view/Reads.cpp", "SoInput in2;"}, 1},
                   {{"src/view/Reads.cpp", "SoSeparator* root = SoDB::readAll(&in2);"}, 1},
                   {{"src/view/Reads.cpp", "SoInput* made = new SoInput;"}, 1}};
  EXPECT_EQ(inventorReads(dir.path()), expected) << describe(inventorReads(dir.path()));
}

}  // namespace
