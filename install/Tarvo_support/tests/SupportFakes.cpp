/*
 * Puts small shell scripts into a scratch folder in place of the programs the support tool starts,
 * and reads back what they recorded. A script and the Fakes object share nothing but files: a
 * script that keeps data finds it beside itself through its own path, so it needs no setting from
 * the test. The constructor makes the folders first and then the scripts in them. A test can queue
 * answers, run the tool's code and compare the records, with the environment pointed at the folder
 * until the object is destroyed.
 */
#include "SupportFakes.h"

#include <stdlib.h>
#include <sys/stat.h>

namespace supporttest {

namespace {

void script(const std::string& path, const std::string& body) {
  tvtest::writeFile(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
}

// Records its arguments one a line into <name>.args beside it.
std::string recordArgs(const std::string& name) {
  // printf repeats its format for each argument, so an argument with blanks stays on one line. The
  // redirection replaces the record of an earlier run.
  return "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/" + name + ".args\"\n";
}

}  // namespace

Fakes::Fakes(const tvtest::ScratchDir& scratch) : root(scratch.path()) {
  mkdir((root + "/install").c_str(), 0755);
  mkdir((root + "/install/bin").c_str(), 0755);
  mkdir((root + "/bin").c_str(), 0755);
  mkdir((root + "/home").c_str(), 0755);
  mkdir((root + "/tmp").c_str(), 0755);
  // A box with one button exits before an answer is taken, so a plain notice uses none up. With
  // the answers "Yes" and "No", the first question prints "Yes" and leaves "No" for the next.
  script(root + "/install/bin/YqConfirm",
         "dir=$(dirname \"$0\")\n"
         "num=2\n"
         "while [ $# -gt 1 ]; do\n"
         "  case $1 in\n"
         "    -text) printf '%s\\n--\\n' \"$2\" >> \"$dir/messages\" ;;\n"
         "    -num) num=$2 ;;\n"
         "  esac\n"
         "  shift 2\n"
         "done\n"
         "[ \"$num\" = 1 ] && exit 1\n"
         "head -n 1 \"$dir/answers\" | tr -d '\\n'\n"
         "tail -n +2 \"$dir/answers\" > \"$dir/answers.rest\"\n"
         "mv \"$dir/answers.rest\" \"$dir/answers\"\n"
         "exit 1\n");
  script(root + "/bin/Mail", recordArgs("Mail") + "cat > \"$(dirname \"$0\")/Mail.input\"\n");
  script(root + "/bin/lp", recordArgs("lp"));
  script(root + "/bin/jot", recordArgs("jot"));
  // HINV_MORE=200 adds 200 lines. The closing exit 0 is needed because the test before it fails
  // when the variable is unset.
  script(root + "/bin/hinv",
         "echo 'CPU: MIPS R4400 Processor'\n"
         "echo 'Main memory size: 64 Mbytes'\n"
         "echo 'Graphics board: Indy 24-bit'\n"
         "echo 'Integral SCSI controller 0'\n"
         "[ -n \"$HINV_MORE\" ] && seq -f 'CPU %g: more' 1 \"$HINV_MORE\"\n"
         "exit 0\n");
  tvtest::writeFile(root + "/install/bin/answers", "");
}

void Fakes::answer(const std::vector<std::string>& labels) const {
  std::string text;
  for (const std::string& label : labels) text += label + "\n";
  tvtest::writeFile(root + "/install/bin/answers", text);
}

std::string Fakes::messages() const { return tvtest::readFile(root + "/install/bin/messages"); }

std::string Fakes::recorded(const std::string& name) const {
  return tvtest::readFile(root + "/bin/" + name);
}

void Fakes::useInThisProcess() {
  std::pair<const char*, std::string> settings[] = {
      {"HOME", home()},
      {"TMPDIR", root + "/tmp"},
      {"PATH", binFolder() + ":/usr/bin:/bin"},
      {"VADADEVIZ", installRoot()}};
  for (const auto& [name, value] : settings) {
    const char* old = getenv(name);
    // Copied before setenv can change the memory getenv points to; nullopt keeps "unset" apart
    // from "empty".
    savedEnvironment.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value.c_str(), 1);
  }
}

Fakes::~Fakes() {
  // Backwards, so that after two calls of useInThisProcess the oldest values win.
  for (auto it = savedEnvironment.rbegin(); it != savedEnvironment.rend(); ++it) {
    if (it->second)
      setenv(it->first.c_str(), it->second->c_str(), 1);
    else
      unsetenv(it->first.c_str());
  }
}

}  // namespace supporttest
