// rsh [-n] [-l user] HOST COMMAND [ARGUMENT...]: runs the command on HOST.
// This machine runs it from its argument vector (no shell); another host
// gets it through "ssh -o BatchMode=yes HOST -- WORDS", each word quoted
// for the remote shell, so that every argument arrives as one word.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ThisMachine.h"

int main(int argc, char** argv) {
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
    fprintf(stderr, "usage: rsh [-n] [-l user] host command [argument...]\n");
    return 1;
  }
  const char* host = argv[i++];
  if (isThisMachine(host)) return runCommand("rsh", std::vector<std::string>(argv + i, argv + argc));

  std::vector<std::string> ssh = {"ssh"};
  std::vector<std::string> options = sshOptions();
  ssh.insert(ssh.end(), options.begin(), options.end());
  if (noInput) ssh.push_back("-n");
  if (!user.empty()) ssh.insert(ssh.end(), {"-l", user});
  ssh.insert(ssh.end(), {host, "--"});
  for (int k = i; k < argc; k++) ssh.push_back(quotedForRemoteShell(argv[k]));
  return runCommand("rsh", ssh);
}
