#include "TarvoProject.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "FuzzSupport.h"
#include "YqcRegistration.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqtUndo.h"
#include "YqtUtil.h"

namespace fuzzing {

namespace {
void quiet(const SoError*, void*) {}
}  // namespace

YqmProjectMgr* tarvoProject() {
  static YqmProjectMgr* manager = nullptr;
  if (manager) return manager;
  // No installation and no confirm program: a question is answered at once.
  unsetenv("VADADEVIZ");
  setenv("PATH", "/nonexistent", 1);
  SoDB::init();
  SoNodeKit::init();
  SoInteraction::init();
  YqtUtil::init();
  SoReadError::setHandlerCallback(quiet, nullptr);
  YqmProject::_projectDirName = scratch();
  // The project starts in its folder; the fuzzer's files stay where it runs.
  int started = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (started < 0 || chdir(scratch().c_str()) != 0) {
    perror("fuzz project folder");
    abort();
  }
  YqtUndo::init(nullptr);
  YQM_MAIN.resourceMgr = new YqmResourceMgr;
  manager = new YqmProjectMgr;
  YQM_MAIN.projectMgr = manager;
  YqcRegisterCallbacks();  // the tool makers
  YQM_MAIN.toolMgr = new YqmToolMgr(manager->getSelection());
  if (manager->newProject(nullptr, 0) != 1) {
    fputs("fuzz: no project\n", stderr);
    abort();
  }
  if (fchdir(started) != 0) abort();
  close(started);
  return manager;
}

}  // namespace fuzzing
