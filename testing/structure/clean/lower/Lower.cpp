/*
 * Computes one value from constant tables and a captureless lambda: 3 + 8 + 1 = 12, since
 * kNames[0] starts with 'f'.
 */
#include "Lower.h"

#include <vector>

namespace {
const int kRows = 3, kColumns = 4;
const char* const kNames[] = {"first", "second"};
const std::vector<int> kTable = {kRows, kColumns};
int (*const kPick)(int) = [](int x) {
  int twice = x;
  twice += x;
  return twice;
};
}  // namespace

int lowerValue() { return kTable[0] + kPick(kColumns) + (kNames[0][0] == 'f'); }
