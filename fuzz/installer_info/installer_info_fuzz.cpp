// The installer's readers of outside data: the install-info file (the input
// up to its first NUL byte), then its command line (the rest, one argument
// per NUL-separated word) as the options and as the terminal command that
// starts it again.
#include <string>
#include <vector>

#include "ExitTrap.h"
#include "FuzzSupport.h"
#include "YqiInstallArgs.h"
#include "YqmInstallMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietOutput();
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t end = input.find('\0');
  std::string info = input.substr(0, end);
  YqmInstallMgr::recordedPath(
      fuzzing::inputFile(reinterpret_cast<const uint8_t*>(info.data()), info.size(), ".Tarvo_inst").c_str());

  std::vector<std::string> words = {"Tarvo_install"};
  for (size_t at = end; at != std::string::npos && at < input.size();) {
    size_t next = input.find('\0', at + 1);
    words.push_back(input.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    at = next;
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  int argc = int(words.size());
  fuzzing::trapExit([&] { YqiParseArgs(argc, argv.data()); });
  YqiRelaunchCommand(argc, argv.data());
  return 0;
}
