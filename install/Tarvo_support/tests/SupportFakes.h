// Recording fakes of the programs the support tool starts: the confirm box
// (answering from a list), Mail, lp, the editor jot, and hinv.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tvtest/ScratchDir.h"

namespace supporttest {

class Fakes {
 public:
  // Writes the fakes into the scratch folder: <root>/install/bin/YqConfirm
  // for VADADEVIZ, <root>/bin/... for PATH; the home folder is <root>/home.
  explicit Fakes(const tvtest::ScratchDir& scratch);
  // Gives back the environment useInThisProcess changed.
  ~Fakes();
  Fakes(const Fakes&) = delete;
  Fakes& operator=(const Fakes&) = delete;
  std::string installRoot() const { return root + "/install"; }
  std::string binFolder() const { return root + "/bin"; }
  std::string home() const { return root + "/home"; }
  // The answers the confirm box gives to questions with two or more buttons.
  void answer(const std::vector<std::string>& labels) const;
  // The messages shown so far, each followed by a line "--".
  std::string messages() const;
  // What a fake recorded ("Mail.args", "Mail.input", "lp.args", "jot.args").
  std::string recorded(const std::string& name) const;
  // Sets HOME, TMPDIR, PATH and VADADEVIZ for this process and its children.
  void useInThisProcess();

 private:
  std::string root;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
};

}  // namespace supporttest
