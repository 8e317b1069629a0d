// The whole of a path, object kits' hidden parts included. The scene
// library's public view of a path stops at the outermost node kit, so objects
// inside objects are reached through its full-path view, which the library
// offers as a cast; the sanitizer's type check is kept out of that cast.
#pragma once

#include <Inventor/SoPath.h>

#if defined(__clang__) || defined(__GNUC__)
#define YQN_FULL_PATH_ACCESS __attribute__((no_sanitize("vptr")))
#else
#define YQN_FULL_PATH_ACCESS
#endif

YQN_FULL_PATH_ACCESS inline int yqnFullLength(const SoPath* path) {
  return ((const SoFullPath*)path)->getLength();
}

YQN_FULL_PATH_ACCESS inline SoNode* yqnFullTail(const SoPath* path) {
  return ((const SoFullPath*)path)->getTail();
}

YQN_FULL_PATH_ACCESS inline SoNode* yqnFullNodeFromTail(const SoPath* path, int i) {
  return ((const SoFullPath*)path)->getNodeFromTail(i);
}
