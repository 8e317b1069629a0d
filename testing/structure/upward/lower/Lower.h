/*
 * Declares sidesOf; Shape.h supplies the parameter's type to includers.
 */
#pragma once
#include "shapes/Shape.h"
int sidesOf(const Shape& shape);
