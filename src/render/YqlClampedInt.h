// Whole numbers made from values a scene holds: a float field may hold any
// value (1e38, NaN), which a plain conversion to int cannot take.
#pragma once

#include <cmath>

namespace YqlClampedInt {

// The value's integer part, kept within low and high; NaN gives low.
inline int of(double value, int low, int high) {
  if (!(value >= low)) return low;
  if (value >= high) return high;
  return static_cast<int>(value);
}

}  // namespace YqlClampedInt
