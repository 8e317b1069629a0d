// rcp [-r] [-p] SOURCE... TARGET: copies files, "host:path" operands naming
// another machine ("user@host:path" another user). When every operand is on
// this machine as the caller the copy is cp's; else it is scp's (-o
// BatchMode=yes), with the caller's own "host:" prefixes taken off. Each operand is passed as one word.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ThisMachine.h"

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    printf("usage: rcp [-r] [-p] source... target\n"
           "Copies files (HOST:PATH on another host) here, through scp elsewhere.\n");
    return fflush(stdout) == 0 ? 0 : 1;
  }
  std::vector<std::string> flags;
  std::vector<std::string> operands;
  bool remote = false;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "-r") == 0 || strcmp(argv[i], "-p") == 0) {
      flags.push_back(argv[i]);
      continue;
    }
    std::string operand = argv[i];
    size_t colon = operand.find(':');
    size_t slash = operand.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
      if (isThisMachineAsCaller(operand.substr(0, colon), "")) {
        operand = operand.substr(colon + 1);
        if (operand.empty()) operand = ".";
      } else {
        remote = true;
      }
    } else if (colon != std::string::npos && operand[0] != '/') {
      // A local name with a colon in it, never a host (an absolute name
      // never is one).
      operand = "./" + operand;
    }
    operands.push_back(operand);
  }
  if (operands.size() < 2) {
    fprintf(stderr, "usage: rcp [-r] [-p] source... target\n");
    return 1;
  }
  std::vector<std::string> copy = {remote ? "scp" : "cp"};
  if (remote) {
    std::vector<std::string> options = sshOptions();
    copy.insert(copy.end(), options.begin(), options.end());
  }
  copy.insert(copy.end(), flags.begin(), flags.end());
  copy.push_back("--");
  copy.insert(copy.end(), operands.begin(), operands.end());
  return runCommand("rcp", copy);
}
