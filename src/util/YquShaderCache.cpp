#include "YquShaderCache.h"

#include <errno.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "YquScratch.h"

namespace {

bool isSet(const char* name) {
  const char* value = getenv(name);
  return value && *value;
}

bool writableFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(path.c_str(), W_OK | X_OK) == 0;
}

// A folder "<home>/.cache" exists writable, or can be made in <home>.
bool canHoldCache(const char* home) {
  if (!home || !*home) return false;
  std::string cache = std::string(home) + "/.cache";
  struct stat st;
  if (stat(cache.c_str(), &st) == 0) return writableFolder(cache);
  return writableFolder(home);
}

// Makes `path` (mode 0700) unless it exists; true when it is then a real
// folder of this user's (never a link another user planted).
bool ownFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string YquShaderCache::chooseFolder(const char* passwdHome, const char* home) {
  if (canHoldCache(passwdHome)) return "";
  if (canHoldCache(home)) {
    std::string cache = std::string(home) + "/.cache";
    if (ownFolder(cache)) return cache;  // Mesa adds "mesa_shader_cache"
  }
  std::string scratch = std::string(YquScratch::folder()) + "/mesa_shader_cache-" + std::to_string(geteuid());
  return ownFolder(scratch) ? scratch : "";
}

void YquShaderCache::ensure() {
  if (isSet("MESA_SHADER_CACHE_DIR") || isSet("MESA_GLSL_CACHE_DIR") || isSet("XDG_CACHE_HOME")) return;
  const struct passwd* entry = getpwuid(geteuid());
  std::string folder = chooseFolder(entry ? entry->pw_dir : nullptr, getenv("HOME"));
  if (!folder.empty()) setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
}
