// rsh HOST COMMAND [ARGUMENT...]: runs the command on this machine, the only
// host the stand-in reaches, from its argument vector (no shell).
#include <stdio.h>
#include <string.h>

#include <vector>

#include "ThisMachine.h"
#include "tv_process.h"

int main(int argc, char** argv) {
  int i = 1;
  while (i < argc && argv[i][0] == '-') {
    if (strcmp(argv[i], "-l") == 0) i++;   // the remote user: always ourselves
    i++;
  }
  if (i + 1 >= argc) {
    fprintf(stderr, "usage: rsh [-n] [-l user] host command [argument...]\n");
    return 1;
  }
  const char* host = argv[i++];
  if (!isThisMachine(host)) {
    fprintf(stderr, "rsh: %s: only this machine can be reached\n", host);
    return 1;
  }
  std::vector<const char*> command(argv + i, argv + argc);
  command.push_back(nullptr);
  tvproc::Outcome outcome = tvproc::run(command.data());
  if (!outcome.started()) fprintf(stderr, "rsh: %s: %s\n", command[0], strerror(outcome.startError));
  return outcome.shellStatus();
}
