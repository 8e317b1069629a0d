/*
 * Finds include directives line by line with a regular expression, carrying only the block comment
 * state across lines; conditionals are not evaluated.
 */
#include "IncludeLines.h"

#include <fstream>
#include <regex>

namespace structure {

std::vector<IncludeLine> includeLines(const std::string& path) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<IncludeLine> out;
  std::ifstream in(path);
  std::string text;
  bool inComment = false;  // inside a /* */ comment that spans lines
  for (int line = 1; std::getline(in, text); ++line) {
    if (inComment) {
      size_t end = text.find("*/");
      if (end == std::string::npos) continue;
      inComment = false;
      text.erase(0, end + 2);
    }
    std::smatch m;
    if (std::regex_search(text, m, directive)) out.push_back({line, m[1] == "\"", m[2]});
    size_t open = text.rfind("/*");
    if (open != std::string::npos && text.find("*/", open + 2) == std::string::npos) inComment = true;
  }
  return out;
}

}  // namespace structure
