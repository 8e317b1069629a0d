#include "ThisMachine.h"

#include <unistd.h>

bool isThisMachine(const std::string& given) {
  std::string host = given.substr(given.find('@') == std::string::npos ? 0 : given.find('@') + 1);
  if (host.empty()) return false;
  if (host == "localhost" || host == "127.0.0.1" || host == "::1") return true;
  char name[256] = "";
  if (gethostname(name, sizeof name - 1) != 0) return false;
  std::string self = name;
  std::string shortSelf = self.substr(0, self.find('.'));
  return host == self || host == shortSelf;
}
