// What the install manager's operations share: its message boxes, starting
// programs from argument vectors, and file-system steps that report why they
// failed.
#pragma once

#include <string>
#include <vector>

namespace yqinstall {

// Error box; returns 0 so that an operation can end with it.
int error(const std::string& text);
// Information box.
void note(const std::string& text);
// Modal question; the index of the chosen button (0 for `first`).
int ask(const std::string& text, const char* first = "Yes", const char* second = "No");
// Every box shown in this run, in order, as "error: ", "info: " or "ask: "
// and the text.
std::vector<std::string>& shownBoxes();

// Runs the program with its arguments (no shell) in `folder` (empty: the
// current one) and waits; the shell's status convention, 127 when it could
// not be started (also reported on the standard error stream).
int run(const std::vector<std::string>& argv, const std::string& folder = "");
// Starts the program in the background, in `folder` (empty: the current
// one), with standard input from /dev/null; true when it started.
bool startInBackground(const std::vector<std::string>& argv, const std::string& folder = "");
// Ends the programs started in the background that still run (the progress
// terminals), so that none outlives the installer.
void stopBackground();

// The running program's own file, resolved through the file system (its
// folder is the distribution): the real path of /proc/self/exe, else of the
// path it was started by; never a file that the start path names as text
// ("./L/../Tarvo_install" with L a link), nor a symbolic link's folder.
std::string ownProgram(const char* argv0);
// The installer's code runs inside another program (its tests), which
// names the installer file it stands for; empty: none.
void standInFor(const std::string& program);

// The terminal program xwsh: from PATH, else beside this program or in the
// distribution's system folder beside it.
std::string terminalProgram();

// Removes a file or a folder with everything in it; false, with the reason,
// when something could not be removed.
bool removeTree(const std::string& path, std::string* why = nullptr);
// Copies a file over any file of that name.
bool copyFile(const std::string& from, const std::string& to, std::string* why = nullptr);
// Moves an entry; false with the reason.
bool move(const std::string& from, const std::string& to, std::string* why = nullptr);

// An install location the installer accepts: absolute, without control
// characters, and shorter than 1000 characters.
bool isUsableLocation(const std::string& location);
// The folder holds an entry of exactly this name.
bool holds(const std::string& folder, const char* name);

}  // namespace yqinstall
