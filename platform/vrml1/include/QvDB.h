// Reading VRML 1.0: an input (standard input unless told otherwise) that
// checks the "#VRML V1.0 ascii" header itself, and the reader that returns
// the top-level nodes one by one.
#pragma once

#include <cstdio>
#include <string>

class QvNode;

class QvInput {
 public:
  QvInput();
  ~QvInput();
  // Reads this file instead of the standard input.
  void setFilePointer(FILE* file);
  // Reads this text instead (for tests and callers that hold the file).
  void setBuffer(const std::string& text);

  // The reader's own state; null until the first read.
  struct Impl;
  Impl* impl;

 private:
  QvInput(const QvInput&);
  QvInput& operator=(const QvInput&);
};

class QvDB {
 public:
  // Once before the first read.
  static void init();
  // 1 with the next top-level node, or with null at the end of the input;
  // 0 after writing "VRML read error: %s\n%s\n" (the message and where in
  // the input) to the standard error. Text after the last node is an
  // error. A node met twice (USE) is the same object every time. The nodes
  // belong to the input and are deleted with it.
  static int read(QvInput* in, QvNode*& node);
};
