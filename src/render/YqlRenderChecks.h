// The checks the render options make before a render starts, without
// windows: what the answer is and the text to show; the caller asks the
// user where a check says so.
#pragma once

#include <string>
#include <vector>

class YqlRenderChecks {
 public:
  enum Verdict { GO = 0, ASK = 1, REFUSE = 2 };

  // Free space of the scratch folder in millions of bytes: under 2.0
  // refuses, under 6.0 asks; a failed query (0 or less) refuses too.
  static Verdict freeSpace(const char* folder, float megabytes, std::string& text);
  // A ray depth above 10 asks.
  static Verdict rayDepth(int depth, std::string& text);
  // The image file name for a newly chosen format: its extension becomes
  // the format ("scene.rgb" -> "scene.jpeg", "render" -> "render.jpeg").
  static std::string imageFileForFormat(const char* imageFile, const char* format);
  // The image file check: a name with characters not valid in a file name
  // asks (to make it valid); a path another known render writes, an image
  // folder that cannot be read, or a file that cannot be written refuses;
  // an existing file refuses when it must be new, else asks to overwrite.
  static Verdict imageFile(const char* imageDir, const char* imageFile, int mustBeNew,
                           const std::vector<std::string>& pathsInUse, std::string& text);
};
