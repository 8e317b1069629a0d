/*
 * Doubles what lowerValue returns, so a result of 12 becomes 24.
 */
#include "Lower.h"

int upperValue() { return lowerValue() * 2; }
