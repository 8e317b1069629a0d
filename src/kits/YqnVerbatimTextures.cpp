/*
 * Scans the text of a version 1.0 scene for texture names and, while the object lives, puts
 * converted copies where the scene reader looks first. The constructor finds each named file,
 * rebuilds its relative folders under a temporary one, copies run-length images there and then
 * registers the folder; the destructor undoes this in reverse. Construct the object before reading
 * the scene and keep it until reading ends.
 */
#include "YqnVerbatimTextures.h"

#include <Inventor/SoInput.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "YqnTexture.h"
#include "YquScratch.h"
#include "YquSystem.h"
#include "sgiimage.h"

namespace {

// The data need not end in a zero byte, so sizes are checked first, and " ascii" is sought only in
// the first 80 bytes.
bool isVersion1(const char* data, size_t size) {
  static const char head[] = "#Inventor V1.";
  return size >= sizeof head - 1 && memcmp(data, head, sizeof head - 1) == 0 &&
         std::string(data, std::min<size_t>(size, 80)).find(" ascii") != std::string::npos;
}

// Writes the run-length SGI image as a verbatim one; false when the file is
// no run-length SGI image or the copy fails.
bool verbatimCopy(const std::string& from, const std::string& to) {
  IMAGE* in = iopen(from.c_str(), "r");
  if (!in) return false;
  bool ok = ISRLE(in->type);
  IMAGE* out = ok ? iopen(to.c_str(), "w", VERBATIM(BPP(in->type)), in->dim, in->xsize, in->ysize, in->zsize)
                  : nullptr;
  ok = out != nullptr;
  std::vector<unsigned short> row(in->xsize);
  // Height and depth count only for images with enough dimensions: one dimension means a single
  // row, and only three dimensions mean several channels.
  unsigned height = in->dim == 1 ? 1 : in->ysize, depth = in->dim == 3 ? in->zsize : 1;
  for (unsigned z = 0; ok && z < depth; z++)
    for (unsigned y = 0; ok && y < height; y++)
      ok = getrow(in, row.data(), y, z) == (int)in->xsize && putrow(out, row.data(), y, z) == (int)in->xsize;
  iclose(in);
  // Closing can still fail to write what is buffered, so its result counts too.
  if (out && iclose(out) != 0) ok = false;
  return ok;
}

// Makes the folders of the relative name under the folder.
bool makeFolders(const std::string& folder, const std::string& name) {
  // For "a/b/c.rgb" this makes a, then a/b. A folder that exists already is fine, as textures may
  // share one.
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
    if (mkdir((folder + "/" + name.substr(0, slash)).c_str(), 0700) != 0 && errno != EEXIST) return false;
  return true;
}

}  // namespace

std::vector<std::string> YqnVerbatimTextures::textureNames(const char* data, size_t size) {
  std::vector<std::string> names;
  static const char word[] = "filename";
  const size_t length = sizeof word - 1;
  for (size_t at = 0; at + length <= size; at++) {
    // Only the whole word counts, so "myfilename" and "filename2" are passed over.
    if (memcmp(data + at, word, length) != 0 || (at > 0 && (isalnum((unsigned char)data[at - 1]) || data[at - 1] == '_')))
      continue;
    size_t i = at + length;
    if (i < size && (isalnum((unsigned char)data[i]) || data[i] == '_')) continue;
    while (i < size && isspace((unsigned char)data[i])) i++;
    std::string name;
    if (i < size && data[i] == '"') {
      for (i++; i < size && data[i] != '"'; i++) {
        if (data[i] == '\\' && i + 1 < size) i++;
        name += data[i];
      }
    } else {
      while (i < size && !isspace((unsigned char)data[i]) && data[i] != '}') name += data[i++];
    }
    // The name is later appended to the private folder, so absolute names and names with ".." are
    // dropped to keep the copies inside it.
    bool relative = !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
    if (relative && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

YqnVerbatimTextures::YqnVerbatimTextures(const char* data, size_t size) {
  if (!data || !isVersion1(data, size)) return;
  for (const std::string& name : textureNames(data, size)) {
    std::string path = YqnTexture::findFile(name.c_str());
    if (path.empty()) continue;
    // The folder is made at the first texture file found, so a scene without any leaves nothing
    // behind.
    if (folder.empty()) {
      std::string pattern = std::string(YquScratch::folder()) + "/.tarvoTexturesXXXXXX";
      if (!mkdtemp(&pattern[0])) return;
      folder = pattern;
    }
    if (makeFolders(folder, name)) verbatimCopy(path, folder + "/" + name);
  }
  if (!folder.empty()) SoInput::addDirectoryFirst(folder.c_str());
}

YqnVerbatimTextures::~YqnVerbatimTextures() {
  if (folder.empty()) return;
  // The reader stops searching the folder before it is deleted.
  SoInput::removeDirectory(folder.c_str());
  YquSystem::rm(folder.c_str(), 1);
}
