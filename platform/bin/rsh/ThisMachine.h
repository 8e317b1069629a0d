// The remote-shell stand-ins: this machine runs commands and copies itself,
// every other host is reached through OpenSSH.
#pragma once

#include <string>
#include <vector>

// 1 when host (a "user@" in front is ignored) names this machine: its host
// name, its short name, "localhost" or a loopback address.
bool isThisMachine(const std::string& host);

// The options every ssh and scp call takes: no questions (a host that would
// ask for a password or an unknown key fails at once), a connect time-out of
// 10 seconds, and the configuration file named by TV_SSH_CONFIG when set.
std::vector<std::string> sshOptions();

// Runs the argument vector and gives its exit status as a shell would (127
// when it could not be started, said on the error stream under `who`).
int runCommand(const char* who, const std::vector<std::string>& argv);
