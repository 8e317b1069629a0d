/*
 * Looks for a texture's image by trying a fixed series of paths built from the stored name, first
 * with its folders stripped and then with them kept.
 */
#include "store/TextureSearch.h"

#include <cstdio>
#include <cstring>

#include "toolkit/ProgramState.h"
#include "store/MaterialServices.h"

int TryTexture(const char *path) {
  if (!IsAnImageFile(path)) return 0;
  const char *slash = strrchr(path, '/');
  printf("Texture: %s\n", slash ? slash + 1 : path);
  return 1;
}

int FindImageFile(const char *storedName, char *path, int size) {
  const char *slash = strrchr(storedName, '/');
  const char *base = slash ? slash + 1 : storedName;
  // "././sub/a.rgb" becomes "sub/a.rgb", while base is "a.rgb".
  const char *name = storedName;
  while (strncmp(name, "./", 2) == 0) name += 2;

  char candidate[PathBufferSize];
  auto tryPath = [&](int written) {
    // A candidate that does not fit the buffer is not tried.
    if (written < 0 || written >= static_cast<int>(sizeof(candidate))) return false;
    if (!TryTexture(candidate)) return false;
    return CopyBounded(path, candidate, size) == 1;
  };
  // Order decides which of several images with the same name wins. Each path is formatted into
  // candidate only once those before it have failed, so one buffer serves all. The test name !=
  // base compares pointers: for "./a.rgb" both point at the same character, and that path was
  // already tried with base.
  if (tryPath(snprintf(candidate, sizeof(candidate), "%s/textures/%s", FilePath, base)) ||
      tryPath(snprintf(candidate, sizeof(candidate), "./textures/%s", base)) ||
      tryPath(snprintf(candidate, sizeof(candidate), "%s", base)) ||
      tryPath(snprintf(candidate, sizeof(candidate), "%s/%s", TextureDir, base)) ||
      tryPath(snprintf(candidate, sizeof(candidate), "%s/%s", FilePath, base)) ||
      // A name kept relative to the model's folder ("./sub/a.rgb").
      (name != base && name[0] != '/' && tryPath(snprintf(candidate, sizeof(candidate), "%s/%s", FilePath, name))) ||
      tryPath(snprintf(candidate, sizeof(candidate), "%s", name)) ||
      tryPath(snprintf(candidate, sizeof(candidate), "%s/%s", TextureDir, name)))
    return 1;
  fprintf(stderr, "Warning: texture %s not found\n", base);
  return 0;
}
