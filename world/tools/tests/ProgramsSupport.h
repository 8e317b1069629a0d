// Helpers of the end-to-end tests of the world tools.
#pragma once

#include <string>
#include <vector>

#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace worldtools_test {

// Runs a staged program in the folder with the arguments and input.
inline tvtest::ProgramResult run_in(const std::string& dir, const std::string& program,
                                    const std::vector<std::string>& args, const std::string& input = {},
                                    const std::string& tmpdir = {}) {
  tvtest::ProgramRun request;
  request.program = tvtest::stagePath("bin/" + program);
  request.args = args;
  request.input = input;
  request.cwd = dir;
  if (!tmpdir.empty()) request.env["TMPDIR"] = tmpdir;
  return tvtest::run(request);
}

// The number of times the text occurs.
inline int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The block that starts with the head line, up to its closing brace.
inline std::string block(const std::string& text, const std::string& head) {
  size_t start = text.find(head);
  if (start == std::string::npos) return "";
  size_t end = text.find("\n}", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end + 2 - start);
}

// The number after "# -- Number of <what>:" in a world file's summary, or
// -1 when the line is missing.
inline int summary_count(const std::string& world, const std::string& what) {
  size_t at = world.find("# -- Number of " + what);
  if (at == std::string::npos) return -1;
  at = world.find(':', at);
  return at == std::string::npos ? -1 : std::stoi(world.substr(at + 1));
}

// Loads the world (a world text or VRML file) with kaz_filter and saves it
// again; the saved world, or an empty text when the load failed.
inline std::string load_with_filter(const std::string& dir, const std::string& input,
                                    const std::string& tmpdir = {}) {
  tvtest::ProgramResult r = run_in(dir, "kaz_filter", {"boxlod", input, "reloaded.3d"}, {}, tmpdir);
  if (r.status != 0) return "";
  return tvtest::readFile(dir + "/reloaded.3d");
}

}  // namespace worldtools_test
