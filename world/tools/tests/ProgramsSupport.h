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

}  // namespace worldtools_test
