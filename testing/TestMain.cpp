// The main of every test program. Tests must not depend on the user's
// environment: with the staged tree on PATH and VADADEVIZ set as the README
// tells a user, a question a test asks would start the real confirm box and
// wait for a click. Each program starts with a PATH of the system's own
// folders, no VADADEVIZ, and HOME and TMPDIR in a private folder removed at
// the end; tests that need more set it themselves.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tvtest-env.XXXXXX";
  std::vector<char> folder(pattern.begin(), pattern.end());
  folder.push_back('\0');
  std::string own;
  if (mkdtemp(folder.data())) {
    own = folder.data();
    std::filesystem::create_directory(own + "/home");
    std::filesystem::create_directory(own + "/tmp");
    setenv("HOME", (own + "/home").c_str(), 1);
    setenv("TMPDIR", (own + "/tmp").c_str(), 1);
  }
  setenv("PATH", "/usr/bin:/bin:/usr/sbin:/sbin", 1);
  unsetenv("VADADEVIZ");
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  if (!own.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(own, ignored);
  }
  return result;
}
