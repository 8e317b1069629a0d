// The remote-shell stand-ins: this machine, as the user who runs them, runs
// commands and copies itself; every other host or user is reached through
// OpenSSH.
#pragma once

#include <string>
#include <vector>

// 1 when host names this machine: its host name, its short name,
// "localhost" or a loopback address.
bool isThisMachine(const std::string& host);

// The name of the user running this program ("" when it has none).
std::string callerName();

// 1 when "[user@]host" with the user given by -l (empty: none) means this
// machine as the caller: then no login is needed and the work runs here.
// A "user@" in front wins over -l.
bool isThisMachineAsCaller(const std::string& host, const std::string& user);

// The options every ssh and scp call takes: no questions (a host that would
// ask for a password or an unknown key fails at once), a connect time-out of
// 10 seconds, and the configuration file named by TV_SSH_CONFIG when set.
std::vector<std::string> sshOptions();

// Runs the argument vector and gives its exit status as a shell would (127
// when it could not be started, said on the error stream under `who`).
int runCommand(const char* who, const std::vector<std::string>& argv);
