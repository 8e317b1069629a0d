/*
 * Answers, before a render starts, whether it may go ahead, must be refused or needs the user's
 * consent. Each check returns a verdict and fills text, which stays empty for GO and otherwise
 * holds the message to show. The checks keep no state and do not call one another, so the caller
 * picks their order. Only the image file check looks at the disk; free space and ray depth come in
 * as numbers.
 */
#include "YqlRenderChecks.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "YquString.h"
#include "YquSystem.h"

namespace {

// The patterns take the folder or file name first and the number second. One with only %s leaves
// the number unused, which snprintf allows, so those callers pass 0. Text beyond 4095 characters
// is cut.
std::string format(const char* pattern, const char* text, double value) {
  char buffer[4096];
  snprintf(buffer, sizeof buffer, pattern, text, value);
  return buffer;
}

}  // namespace

YqlRenderChecks::Verdict YqlRenderChecks::freeSpace(const char* folder, float megabytes,
                                                    std::string& text) {
  if (megabytes <= 0.0f) {
    // A query that failed is no licence to fill the disk.
    text = format("Could not determine the free disk space of directory: %s. Rendering requires "
                  "at least 2.0 mega bytes of disk space.",
                  folder, 0);
    return REFUSE;
  }
  if (megabytes < 2.0f) {
    text = format("Directory: %s has only %.2f mega bytes of free space available. Rendering "
                  "requires at least 2.0 mega bytes of disk space. It is recommended that you have "
                  "as much as 6.0 mega bytes of space for large scenes or scenes with textures.",
                  folder, megabytes);
    return REFUSE;
  }
  // A value right on a limit gets the milder answer: 2.0 asks and 6.0 goes ahead. For 5.5 the text
  // shows 5.50.
  if (megabytes < 6.0f) {
    text = format("Warning: Directory: %s has only %.2f mega bytes of free space available. For "
                  "large scenes or scenes with textures, it is recommended that you have at least "
                  "6.0 mega bytes before you start rendering. Still render?",
                  folder, megabytes);
    return ASK;
  }
  text.clear();
  return GO;
}

YqlRenderChecks::Verdict YqlRenderChecks::rayDepth(int depth, std::string& text) {
  if (depth <= 10) {
    text.clear();
    return GO;
  }
  char buffer[1024];
  snprintf(buffer, sizeof buffer,
           "Raydepth (for raytracing) value has been set to %d. When this field is set to a value "
           "higher than 10, ray-tracing can take an enormously long time (particularly for large "
           "scenes). Are you sure you want to render with this raydepth value?",
           depth);
  text = buffer;
  return ASK;
}

std::string YqlRenderChecks::imageFileForFormat(const char* imageFile, const char* format) {
  std::string name = imageFile ? imageFile : "";
  // Only the part after the last dot is replaced, so "a.b.rgb" with "jpeg" becomes "a.b.jpeg". The
  // comparison heeds case: "a.JPEG" becomes "a.jpeg".
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && name.substr(dot + 1) == format) return name;
  if (dot != std::string::npos) name.erase(dot);
  return name + "." + format;
}

YqlRenderChecks::Verdict YqlRenderChecks::imageFile(const char* imageDir, const char* imageFile,
                                                    int mustBeNew,
                                                    const std::vector<std::string>& pathsInUse,
                                                    std::string& text) {
  if (!YquString::isANiceFilename(imageFile)) {
    text = "Image filename contains space(s), parenthesis or other characters not valid for a "
           "filename. Automatically create a valid filename?";
    return ASK;
  }
  std::string path = std::string(imageDir) + "/" + imageFile;
  // Paths are compared as plain text, so the caller must build pathsInUse the same way: folder,
  // slash, name.
  if (std::find(pathsInUse.begin(), pathsInUse.end(), path) != pathsInUse.end()) {
    text = std::string(imageFile) +
           " is already in use by another rendering process. Please enter another image "
           "filename or directory.";
    return REFUSE;
  }
  DIR* folder = opendir(imageDir);
  if (!folder) {
    text = std::string("Could not open image folder: ") + imageDir +
           ". Please set another image folder using the 'Set Image Folder' option in the "
           "'Render Options Setup' menu.";
    return REFUSE;
  }
  closedir(folder);
  bool exists = YquSystem::fileExists(imageDir, imageFile, 0);
  if (exists && mustBeNew) {
    text = format("Image file '%s' already exists. Please enter another name.", imageFile, 0);
    return REFUSE;
  }
  if (!YquSystem::fileIsWritable(path.c_str())) {
    text = "Cannot open " + path + " for writing. Please check for write permissions in that "
           "directory.";
    return REFUSE;
  }
  // Asked last, after the write test, so the user is not asked to overwrite a file that would then
  // be refused.
  if (exists) {
    text = format("Image file '%s' already exists. Overwrite?", imageFile, 0);
    return ASK;
  }
  text.clear();
  return GO;
}
