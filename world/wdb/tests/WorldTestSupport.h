// Shared by the world database tests: a working folder for one test and
// small worlds built in code.
#pragma once

#include <unistd.h>

#include <string>

#include "tvtest/ScratchDir.h"

// Makes the scratch folder the working directory for the life of the object.
class WorkingIn {
 public:
  explicit WorkingIn(const std::string& folder) {
    char here[4096];
    previous = getcwd(here, sizeof here) ? here : "/";
    if (chdir(folder.c_str()) != 0) previous.clear();
  }
  ~WorkingIn() {
    if (!previous.empty() && chdir(previous.c_str()) != 0) {
    }
  }

 private:
  std::string previous;
};
