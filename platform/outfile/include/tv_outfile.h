// An output file written whole or not at all. A regular target, or one that
// does not exist yet, is written through a temporary file beside it, which
// takes its place only when everything was written: a failed write leaves the
// old file as it was, or no file. Any other target (a device such as
// /dev/full, a fifo, a terminal) is written in place and never removed.
#pragma once

#include <cstdio>
#include <string>

namespace tvout {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an output not committed is abandoned

  // Opens the output for the target; false with the reason in `error`
  // (strerror's text). From then on a file-size limit fails writes (SIGXFSZ
  // is ignored) rather than ending the program.
  bool open(const std::string& target, std::string* error);
  FILE* stream() const { return stream_; }
  // Flushes, closes and puts the written file in place; false with the
  // reason when any of it, or any write before, failed (the temporary file
  // is then removed).
  bool commit(std::string* error);
  // Closes and removes what was written to a temporary file.
  void abandon();

 private:
  FILE* stream_ = nullptr;
  std::string target_, temporary_;  // temporary_ empty: written in place
};

}  // namespace tvout
