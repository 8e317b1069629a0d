/*
 * Exits with 0 only if sidesOf gives 0 for a default Shape.
 */
#include "lower/Lower.h"
#include "shapes/Shape.h"

int main() { return sidesOf(Shape{}) == 0 ? 0 : 1; }
