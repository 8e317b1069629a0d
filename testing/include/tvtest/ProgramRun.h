// Runs a program of the staged installation tree the way a user or another
// program would: arguments, environment, standard input and working folder in;
// standard output, standard error and exit status out.
#pragma once

#include <map>
#include <optional>
#include <sys/types.h>
#include <string>
#include <vector>

namespace tvtest {

// The staged installation tree that VADADEVIZ names.
std::string stageDir();
// A path inside the staged tree, e.g. stagePath("bin/kaz_filter").
std::string stagePath(const std::string& relative);
// A path inside the project's real-world test files (testing/fixtures).
std::string fixturePath(const std::string& relative);
// A file of the optional corpus of real-world files that the project may not
// carry: the folder named by TV_EXTRA_FIXTURES, else ../shared/fixtures beside
// the checkout. Empty when the file is not there.
std::string extraFixturePath(const std::string& relative);

struct ProgramRun {
  std::string program;                  // absolute path, or a name looked up on PATH
  std::vector<std::string> args;        // arguments after the program name
  std::map<std::string, std::optional<std::string>> env;  // set, or unset with nullopt
  std::string input;                    // written to standard input, then closed
  std::string cwd;                      // working folder; empty keeps the current one
  int timeoutSeconds = 60;              // the program is killed after this
};

struct ProgramResult {
  std::string out;
  std::string err;
  int status = -1;        // exit status, or -1 when ended by a signal or not started
  int signal = 0;         // the signal that ended it, if any
  bool timedOut = false;
  bool started = false;
};

// Runs the program and waits for it. VADADEVIZ points at the staged tree
// unless `env` says otherwise.
ProgramResult run(const ProgramRun& request);

// Starts the program (an absolute path) as run() would, without waiting:
// it shares the caller's standard input, and its standard output and error
// go to the files. Its process id, or -1; the caller waits for it. The
// time-out does not apply.
pid_t spawn(const ProgramRun& request, const std::string& outFile, const std::string& errFile);

// Shorthand: runs stagePath(relative) with the arguments and standard input.
ProgramResult runStaged(const std::string& relative, const std::vector<std::string>& args = {},
                        const std::string& input = {});

}  // namespace tvtest

// Declares VAR as the path of an optional real-world file, or skips the test
// by the file's name when it is not there.
#define TV_EXTRA_FIXTURE_OR_SKIP(var, relative)                                      \
  const std::string var = tvtest::extraFixturePath(relative);                        \
  if (var.empty())                                                                   \
    GTEST_SKIP() << "optional file " << (relative) << " not found: set TV_EXTRA_FIXTURES"
