// A private folder for one test, removed with everything in it at the end.
#pragma once

#include <string>

namespace tvtest {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;
  // Writes `content` into the named file (parent folders must exist).
  std::string write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

// Sets an environment variable for its lifetime, then puts back what was
// there before (or unsets it).
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_;
};

bool fileExists(const std::string& path);
// The whole file, or an empty string when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

}  // namespace tvtest
