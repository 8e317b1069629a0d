// Drop data through the view's drop type: the first byte picks how the rest
// comes, as a pocket's callback is given it: type words as they stand, a file
// of that name (its bytes, "/" and NUL aside) whose type words the drop site
// makes, or a text/uri-list whose local paths are typed each.
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "YqxDesktop.h"
#include "sgwidgets/SgDropPocket.h"

namespace {

// What the pocket gives for a path: its type words and their drop type.
void typePath(const std::string& path) {
  std::string words = sg::typeWords(path.c_str());
  YqxDesktop::dropType(words.empty() ? nullptr : words.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string rest((const char*)data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      YqxDesktop::dropType(rest.c_str());
      break;
    case 1: {
      // The name's own bytes; its contents give it a type.
      std::string name;
      for (char c : rest)
        if (c != '/' && c != '\0' && name.size() < 250) name += c;
      if (name.empty() || name == "." || name == "..") break;
      std::string path = fuzzing::inputFile(data, size, name);
      typePath(path);
      std::string scene = fuzzing::inputFile((const uint8_t*)"#Inventor V2.1 ascii\n", 21, name);
      typePath(scene);
      std::remove(path.c_str());
      break;
    }
    default:
      for (const std::string& path : sg::decodeUriList(rest)) typePath(path);
  }
  return 0;
}
