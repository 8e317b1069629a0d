// The #include lines of a C or C++ file.
#pragma once

#include <string>
#include <vector>

namespace structure {

struct IncludeLine {
  int line;
  bool quoted;       // "name" rather than <name>
  std::string name;  // as written
};

// Reads a file's includes; an unreadable file has none.
std::vector<IncludeLine> includeLines(const std::string& path);

}  // namespace structure
