// rcp [-r] [-p] SOURCE... TARGET: copies on this machine, the only host the
// stand-in reaches; "host:path" operands must name it.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ThisMachine.h"
#include "tv_process.h"

int main(int argc, char** argv) {
  std::vector<std::string> args = {"cp"};
  std::vector<std::string> operands;
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "-r") == 0 || strcmp(argv[i], "-p") == 0) {
      args.push_back(argv[i]);
      continue;
    }
    std::string operand = argv[i];
    size_t colon = operand.find(':');
    size_t slash = operand.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
      std::string host = operand.substr(0, colon);
      if (!isThisMachine(host)) {
        fprintf(stderr, "rcp: %s: only this machine can be reached\n", host.c_str());
        return 1;
      }
      operand = operand.substr(colon + 1);
      if (operand.empty()) operand = ".";
    }
    operands.push_back(operand);
  }
  if (operands.size() < 2) {
    fprintf(stderr, "usage: rcp [-r] [-p] source... target\n");
    return 1;
  }
  args.push_back("--");
  args.insert(args.end(), operands.begin(), operands.end());
  std::vector<const char*> argv2;
  for (const std::string& arg : args) argv2.push_back(arg.c_str());
  argv2.push_back(nullptr);
  tvproc::Outcome outcome = tvproc::run(argv2.data());
  return outcome.shellStatus();
}
