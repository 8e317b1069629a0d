// rsh [-n] [-l user] HOST COMMAND [ARGUMENT...]: runs the command on HOST.
// As rsh does, the words are joined with spaces and the host's shell reads
// the line, so "rsh host 'cmd1; cmd2'" runs both; a caller quotes a word that
// must stay whole. This machine, as the caller, runs the line with /bin/sh;
// another host or user gets it through "ssh -o BatchMode=yes [-l user] HOST
// -- LINE".
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ThisMachine.h"

namespace {

const char kUsage[] = "usage: rsh [-n] [-l user] host command [argument...]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
    fputs(kUsage, stdout);
    return fflush(stdout) == 0 ? 0 : 1;
  }
  bool noInput = false;
  std::string user;
  int i = 1;
  while (i < argc && argv[i][0] == '-') {
    if (strcmp(argv[i], "-l") == 0 && i + 1 < argc) {
      user = argv[++i];
    } else if (strcmp(argv[i], "-n") == 0) {
      noInput = true;
    } else {
      fprintf(stderr, "rsh: unknown option %s\n", argv[i]);
      i = argc;
      break;
    }
    i++;
  }
  if (i + 1 >= argc) {
    fputs(kUsage, stderr);
    return 1;
  }
  const char* host = argv[i++];
  std::string line;
  for (int k = i; k < argc; k++) line += (k > i ? " " : "") + std::string(argv[k]);
  if (isThisMachineAsCaller(host, user)) return runCommand("rsh", {"/bin/sh", "-c", line});

  std::vector<std::string> ssh = {"ssh"};
  std::vector<std::string> options = sshOptions();
  ssh.insert(ssh.end(), options.begin(), options.end());
  if (noInput) ssh.push_back("-n");
  if (!user.empty()) ssh.insert(ssh.end(), {"-l", user});
  ssh.insert(ssh.end(), {host, "--", line});
  return runCommand("rsh", ssh);
}
