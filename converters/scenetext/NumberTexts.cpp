/*
 * Formats the values back to back into one buffer sized for the longest case, notes where each
 * ends, then trims the buffer to what was used.
 */
#include "NumberTexts.h"

#include <charconv>

#include "GeneralNumber.h"

void NumberTexts::setVectors(const SbVec3f* values, int count) {
  kind = Vectors;
  text.resize((size_t)count * 50);  // three numbers of at most 16 characters and their spaces
  ends.resize((size_t)count);
  char* at = text.data();
  for (int i = 0; i < count; i++) {
    at = writeGeneralNumber(at, values[i][0]);
    *at++ = ' ';
    at = writeGeneralNumber(at, values[i][1]);
    *at++ = ' ';
    at = writeGeneralNumber(at, values[i][2]);
    ends[i] = uint32_t(at - text.data());
  }
  text.resize(size_t(at - text.data()));
}

void NumberTexts::setIntegers(const int32_t* values, int count) {
  kind = Integers;
  // The longest value, -2147483648, takes 11 characters; nothing stands between values, as `ends`
  // tells them apart.
  text.resize((size_t)count * 11);
  ends.resize((size_t)count);
  char* at = text.data();
  for (int i = 0; i < count; i++) {
    at = std::to_chars(at, at + 11, values[i]).ptr;
    ends[i] = uint32_t(at - text.data());
  }
  text.resize(size_t(at - text.data()));
}
