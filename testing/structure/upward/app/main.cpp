/*
 * Exits with 0 when the two side counts add up to more than zero.
 */
#include "lower/Lower.h"
#include "shapes/Shape.h"
#include "upper/Upper.h"

int main() { return upperSides() + sidesOf(Shape{}) > 0 ? 0 : 1; }
