/*
 * Builds an installation tree in the fixture's scratch folder and points VADADEVIZ at it. The
 * confirm scripts read the file "answer" anew on each run, so a test can change the reply between
 * two steps; without the file they say Ok. makeRoot has to come before answer, which writes below
 * root.
 */
#include "ToolRoot.h"

#include <sys/stat.h>

#include <fstream>

#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

void ToolRootFixture::makeRoot(std::initializer_list<const char*> folders,
                               const std::vector<std::string>& staged, bool answering) {
  root = dir.file("root");
  mkdir(root.c_str(), 0755);
  // mkdir makes one level only, so a parent must stand before its child in the list.
  for (const char* folder : folders) mkdir((root + "/" + folder).c_str(), 0755);
  if (answering) {
    mkdir((root + "/bin").c_str(), 0755);
    for (const char* name : {"YqConfirm", "xconfirm"}) {
      std::string path = root + "/bin/" + name;
      std::ofstream(path) << "#!/bin/sh\ncat \"$VADADEVIZ/answer\" 2>/dev/null || echo Ok\n";
      chmod(path.c_str(), 0755);
    }
    answer("Ok");
  }
  for (const std::string& file : staged)
    tvtest::writeFile(root + "/" + file, tvtest::readFile(tvtest::stagePath(file)));
  setenv("VADADEVIZ", root.c_str(), 1);
}

void ToolRootFixture::answer(const char* label) {
  tvtest::writeFile(root + "/answer", std::string(label) + "\n");
}

std::string ToolRootFixture::undoLabel() {
  YqtUndoData* step = YqtUndo::getData(1, -1);
  return step && step->label ? step->label : "";
}
