// An X server of the test's own, so that the windows of tests that run at
// the same time never meet.
#pragma once

#include <sys/types.h>

#include <string>

class PrivateDisplay {
 public:
  // Starts Xvfb and points DISPLAY at it.
  PrivateDisplay();
  ~PrivateDisplay();
  bool ok() const { return !name.empty(); }

 private:
  pid_t server = -1;
  std::string name;
};
