// The remote-shell stand-ins reach only this machine.
#pragma once

#include <string>

// 1 when host (a "user@" in front is ignored) names this machine: its host
// name, its short name, "localhost" or a loopback address.
bool isThisMachine(const std::string& host);
