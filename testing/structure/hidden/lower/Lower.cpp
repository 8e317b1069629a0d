/*
 * Returns the constant 1, which both() adds to upperValue().
 */
#include "Lower.h"

int lowerValue() { return 1; }
