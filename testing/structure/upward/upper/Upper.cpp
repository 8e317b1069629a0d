/*
 * Passes a three-sided Shape to sidesOf and returns its result.
 */
#include "upper/Upper.h"

int upperSides() { return sidesOf(Shape{3}); }
