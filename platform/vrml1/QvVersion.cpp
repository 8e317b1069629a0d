/*
 * Takes the version from a header line: the text between " V" and the next blank or line end.
 */
#include "QvVersion.h"

#include <cstring>

std::string QvOtherVersion(const std::string& line) {
  for (const char* format : {"VRML", "X3D"}) {
    std::string mark = std::string("#") + format + " V";
    if (line.compare(0, mark.size(), mark) != 0) continue;
    size_t end = line.find_first_of(" \t\r\n", mark.size());
    std::string version = line.substr(mark.size(), end == std::string::npos ? std::string::npos : end - mark.size());
    // A version 1.x counts as no other version, so "#VRML V1.1 ascii" gives an empty string too.
    if (strcmp(format, "VRML") == 0 && version.compare(0, 2, "1.") == 0) return "";
    return std::string(format) + " " + version;
  }
  return "";
}

std::string QvVersionRefusal(const std::string& version) {
  return "the file is " + version + "; only VRML 1.0 is read";
}
