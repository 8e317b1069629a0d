// The scratch folder (the system's "/usr/tmp"): $TMPDIR when set and not
// empty, else /usr/tmp when it is a folder, else /tmp. Children inherit the
// environment, so every program of the system resolves it alike.
#pragma once

#include <string>

class YquScratch {
 public:
  // The scratch folder, resolved afresh at each call (shared buffer).
  static const char* folder();
  // Writes the scratch folder, "/" and name into result (1024 characters);
  // returns result.
  static char* path(const char* name, char* result);
  // The name with the system's "/usr/tmp" at its head standing for the
  // scratch folder: "/usr/tmp" and "/usr/tmp/..." are taken there, every
  // other name is returned as it is.
  static std::string resolve(const char* name);
  // Creates a file whose name a protocol between our programs relies on,
  // open for reading and writing with the given mode: made with O_EXCL under
  // a name of its own, then renamed over a stale file of ours of that name
  // (a file of another user's, or a folder, there makes it fail).
  // Returns the descriptor, or -1 (errno set) when that fails.
  static int createFile(const char* path, int mode = 0600);
};
