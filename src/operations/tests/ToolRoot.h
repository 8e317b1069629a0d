// A tool's test project with an installation root of the test's own: the
// staged files the suite copies in, and optionally confirm programs that
// answer as the test tells it (the file "answer" in the root: a button label).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "ProjectFixture.h"

class ToolRootFixture : public ProjectFixture {
 protected:
  // Makes the root with these folders below it, copies these staged files
  // into it (paths below the stage) and points VADADEVIZ at it.
  void makeRoot(std::initializer_list<const char*> folders, const std::vector<std::string>& staged,
                bool answering);
  // The label the confirm programs answer with from now on.
  void answer(const char* label);
  // The label of the last step on the undo list, "" when there is none.
  static std::string undoLabel();

  std::string root;
};
