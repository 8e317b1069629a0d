/*
 * Builds an installation root that links to the staged files and holds scripts of its own only for
 * the confirm programs.
 */
#include "TestInstallation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tvtest/ProgramRun.h"

std::string makeTestInstallation(const std::string& folder) {
  // mkdir makes one level only, so the parent of `folder` must already exist.
  mkdir(folder.c_str(), 0755);
  mkdir((folder + "/bin").c_str(), 0755);
  symlink(tvtest::stagePath("resources").c_str(), (folder + "/resources").c_str());
  symlink(tvtest::stagePath("fonts").c_str(), (folder + "/fonts").c_str());
  symlink(tvtest::stagePath("help").c_str(), (folder + "/help").c_str());
  symlink(tvtest::stagePath("doc").c_str(), (folder + "/doc").c_str());
  symlink(tvtest::stagePath("primitives").c_str(), (folder + "/primitives").c_str());
  symlink(tvtest::stagePath("moldtool").c_str(), (folder + "/moldtool").c_str());
  symlink(tvtest::stagePath("bin/Tarvo").c_str(), (folder + "/bin/Tarvo").c_str());
  for (const char* name : {"YqConfirm", "xconfirm"}) {
    std::string path = folder + "/bin/" + name;
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before chmod makes it executable.
    std::ofstream(path) << "#!/bin/sh\necho Ok\n";
    chmod(path.c_str(), 0755);
  }
  return folder;
}
