// The installer's command line, and its start inside a terminal window.
#pragma once

#include <string>
#include <vector>

extern int YqInvokeSubsystems;
extern int YqInvokeIconInstall;
// The source kind asked for with -cdrom or -ftp; -1 for none.
extern int YqRequestedSource;
// The installation root given with -subsystems or -icons.
extern char YqInvokeLocation[1024];

// Reads the options. A missing value after -subsystems or -icons prints the
// usage line and ends the program with status 0. Returns true for -noShell
// (this process runs the installer), false otherwise.
bool YqiParseArgs(int argc, char** argv);
// The terminal command that runs this program again with -noShell and the
// same arguments, each quoted for the shell inside the terminal.
std::vector<std::string> YqiRelaunchCommand(int argc, char** argv);
// Runs that command, waits for it and ends the program with status 0.
[[noreturn]] void YqiRelaunch(int argc, char** argv);
