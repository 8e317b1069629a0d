/*
 * Turns a key description from a layout into a uniformly spelled accelerator: "ctrl  shift<Key>
 * F4" becomes "Ctrl Shift <Key>F4".
 */
#include <strings.h>

#include <sstream>
#include <string>

#include "uibuilder/Uib.h"

namespace uib {

std::string accelerator(const char* layoutKey) {
  if (!layoutKey) return "";
  std::string text = layoutKey;
  size_t key = text.find("<Key>");
  // Without the exact marker the text goes back unchanged.
  if (key == std::string::npos) return text;
  static const char* const kModifiers[] = {"Ctrl", "Shift", "Alt", "Meta", "Lock",
                                           "Mod1", "Mod2", "Mod3", "Mod4", "Mod5"};
  std::istringstream words(text.substr(0, key));
  std::string result, word;
  while (words >> word) {
    // Modifiers match in any case and take the table's spelling; other words pass through as
    // written.
    for (const char* name : kModifiers)
      if (strcasecmp(word.c_str(), name) == 0) word = name;
    result += word + " ";
  }
  std::string detail = text.substr(key + 5);
  size_t first = detail.find_first_not_of(" \t");
  size_t last = detail.find_last_not_of(" \t");
  detail = first == std::string::npos ? "" : detail.substr(first, last - first + 1);
  return result + "<Key>" + detail;
}

}  // namespace uib
