// Mesa keeps the shaders it compiles in a disk cache under the home folder
// of the password file (not $HOME) unless told otherwise. Where that folder
// cannot hold the cache, a later start compiles every shader again; the
// cache then goes under $HOME, or else into a folder of the user's own in
// the scratch folder.
#pragma once

#include <string>

class YquShaderCache {
 public:
  // Sets MESA_SHADER_CACHE_DIR when neither it nor XDG_CACHE_HOME is set and
  // the password file's home cannot hold the cache. Call before the first
  // GL context is made.
  static void ensure();
  // The folder ensure() would give Mesa (which keeps its cache in a
  // sub-folder of it) for a password-file home `passwdHome` and a $HOME
  // `home` (either may be null), made when missing; empty when Mesa's own
  // choice is usable or nothing is.
  static std::string chooseFolder(const char* passwdHome, const char* home);
};
