// What the folder check knows of a configured build: its folders, and for
// each target its folder, its sources, its include folders and what it
// links. Read from the replies of CMake's file API (codemodel-v2 and
// cmakeFiles-v1) and from the target list that ListTargets.cmake writes.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace structure {

struct Target {
  std::string name;
  std::string type;    // STATIC_LIBRARY, EXECUTABLE, INTERFACE_LIBRARY, ...
  std::string folder;  // relative to the source tree, "." for its top
  std::vector<std::string> sources;   // in the source tree, relative; generated ones left out
  std::vector<std::string> includeDirs;  // absolute, in the compiler's order
  std::set<std::string> links;        // names of the targets it links directly
  bool library() const;
};

struct BuildModel {
  std::string sourceDir;             // absolute, without a trailing slash
  std::vector<std::string> folders;  // every folder with a CMakeLists.txt of the build, relative
  std::map<std::string, Target> targets;
  std::vector<std::string> cmakeFiles;  // the build's own CMake files, relative

  // Reads the build folder of a configure that asked for the file API's
  // replies; throws std::runtime_error on what it cannot read.
  static BuildModel read(const std::string& buildDir);

  // The deepest folder holding a path relative to the source tree.
  std::string folderOf(const std::string& path) const;
  // The names of what a target links, itself included, directly or not.
  const std::set<std::string>& linkClosure(const std::string& target) const;

 private:
  mutable std::map<std::string, std::set<std::string>> closures_;
};

}  // namespace structure
