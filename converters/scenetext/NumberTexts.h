// The text of a list of numbers or vectors, made before it is written (on
// another thread, say), as the scene text writer would write each value.
#pragma once

#include <Inventor/SbLinear.h>

#include <cstdint>
#include <vector>

struct NumberTexts {
  enum Kind { Vectors, Integers };
  Kind kind = Integers;
  std::vector<char> text;
  std::vector<uint32_t> ends;  // where each value's text ends

  void setVectors(const SbVec3f* values, int count);
  void setIntegers(const int32_t* values, int count);
};
