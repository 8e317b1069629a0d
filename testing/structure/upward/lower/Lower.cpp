/*
 * Adds the shape's own side count to what upperSides() returns.
 */
#include "lower/Lower.h"

#include "upper/Upper.h"

int sidesOf(const Shape& shape) { return shape.sides + upperSides(); }
