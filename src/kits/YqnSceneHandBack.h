// The program's side of a scene read in a child process: the child writes
// "B", the length and the scene in Inventor's binary form, or "E" and
// Inventor's read error, into a pipe. The bytes are taken as they come: a
// child that claims more than the scene can hold, ends early or stops
// sending costs neither memory nor a wait without end.
#pragma once

#include <cstddef>
#include <string>

namespace YqnSceneHandBack {

// The longest binary form a scene of textBytes can have. Inventor writes
// each node of a class of the program's own with its list of fields: a
// lathe object of 14 letters ("YqnPotterKit{}") takes some 450 bytes, 32
// times its text, the most of any class; numbers take at most 4 bytes for
// 2 characters. Twice that factor, and room for the header.
size_t longestBinaryForm(size_t textBytes);

// How long the child of a scene of textBytes may send nothing before the
// reading gives up: a minute, and a second more for each megabyte, which
// Inventor reads in far less even under the sanitizers.
int silenceLimitMs(size_t textBytes);

struct Answer {
  // 'B': text is the scene in binary form; 'E': text is the child's read
  // error; 0: nothing usable came, and why says what came instead.
  char kind = 0;
  std::string text;
  std::string why;
  // True when the child stopped sending (it may still run).
  bool silent = false;
};

// Reads the child's answer from fd for a scene of textBytes, the scene no
// longer than longestBinaryForm(textBytes) and whole up to the child's end,
// giving up once silenceMs pass without a byte.
Answer receive(int fd, size_t textBytes, int silenceMs);

}  // namespace YqnSceneHandBack
