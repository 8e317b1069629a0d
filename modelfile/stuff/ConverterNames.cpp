// Target path and object name derived from a converter's source path.
#include <cstring>

#include "ConverterShell.h"
#include "ConverterSides.h"

const char* const PlexoExtension = "plexo";

void ChopFileName(const char* source, std::string& target, std::string* name) {
  target = source;
  const std::string extension = SourceExtension();
  bool cut = false;
  size_t p = target.size();
  // Walk back to the last '/', cutting the first ".extension" met at the end.
  for (; p > 0 && target[p - 1] != '/'; --p) {
    if (!cut && target[p - 1] == '.' && target.compare(p, std::string::npos, extension) == 0) {
      target.erase(p - 1);
      cut = true;
    }
  }
  if (name) *name = target.substr(p);
  target += ".";
  target += TargetExtension();
}
