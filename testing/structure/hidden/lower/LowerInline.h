/*
 * Sums a value from each folder inline, so includers also need Upper.h.
 */
#pragma once
#include "Lower.h"
#include "Upper.h"
inline int both() { return lowerValue() + upperValue(); }
