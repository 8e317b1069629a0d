/*
 * Decides whether a host and user mean this machine as the caller, and supplies what the rsh and
 * rcp programs need to act on the answer: the ssh options and a way to run the chosen command.
 * Names are compared as text, without a lookup, so another alias of this machine counts as a
 * different host.
 */
#include "ThisMachine.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <pwd.h>
#include <unistd.h>

#include "tv_process.h"

bool isThisMachine(const std::string& host) {
  if (host.empty()) return false;
  if (host == "localhost" || host == "127.0.0.1" || host == "::1") return true;
  char name[256] = "";
  // The zeroed buffer and the spared last byte keep a cut-off name terminated.
  if (gethostname(name, sizeof name - 1) != 0) return false;
  std::string self = name;
  std::string shortSelf = self.substr(0, self.find('.'));
  return host == self || host == shortSelf;
}

std::string callerName() {
  // Goes by the effective user, not the login name or the environment.
  struct passwd* entry = getpwuid(geteuid());
  return entry && entry->pw_name ? entry->pw_name : "";
}

bool isThisMachineAsCaller(const std::string& given, const std::string& user) {
  size_t at = given.find('@');
  std::string host = at == std::string::npos ? given : given.substr(at + 1);
  std::string login = at == std::string::npos ? user : given.substr(0, at);
  return isThisMachine(host) && (login.empty() || login == callerName());
}

std::vector<std::string> sshOptions() {
  std::vector<std::string> options = {"-o", "BatchMode=yes", "-o", "ConnectTimeout=10"};
  const char* config = getenv("TV_SSH_CONFIG");
  if (config && *config) options.insert(options.end(), {"-F", config});
  return options;
}

int runCommand(const char* who, const std::vector<std::string>& argv) {
  // These pointers borrow from argv's strings, which must stay unchanged until the run ends.
  std::vector<const char*> words;
  for (const std::string& word : argv) words.push_back(word.c_str());
  words.push_back(nullptr);
  tvproc::Outcome outcome = tvproc::run(words.data());
  if (!outcome.started()) fprintf(stderr, "%s: %s: %s\n", who, words[0], strerror(outcome.startError));
  return outcome.shellStatus();
}
