#include "SavedScene.h"

#include <sys/stat.h>
#include <unistd.h>

#include "WindowClose.h"
#include "tvtest/ProgramRun.h"

namespace {

// Keys go to the main window with the pointer on its Object List icon.
const WindowPart kObjectListIcon = {303, 68, -1, -1};

}  // namespace

bool savedByCtrlS(const std::string& scene, const std::string& mainTitle) {
  struct stat before;
  if (stat(scene.c_str(), &before) != 0 || !keysToWindowTitled(mainTitle, kObjectListIcon, "ctrl+s", 60))
    return false;
  struct stat now = before;
  for (int i = 0; i < 600 && now.st_ino == before.st_ino; i++) {
    usleep(100 * 1000);
    if (stat(scene.c_str(), &now) != 0) now = before;
  }
  return now.st_ino != before.st_ino;
}

std::string sceneText(const std::string& scene) {
  tvtest::ProgramRun ivcat;
  ivcat.program = "ivcat";
  ivcat.args = {scene};
  // From a folder that holds no image: Inventor's reader of some images
  // fails, and the text names them whether found or not.
  ivcat.cwd = "/";
  return tvtest::run(ivcat).out;
}
