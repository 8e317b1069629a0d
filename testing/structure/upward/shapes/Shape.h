/*
 * Holds a side count: Shape{} has 0 and Shape{3} has 3.
 */
#pragma once
struct Shape {
  int sides = 0;
};
