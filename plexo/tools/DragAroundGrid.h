// Dragging a point over a view's construction grid.
#pragma once

struct View;

// Until the button is released, the point follows the mouse on the view's
// grid (a two-dimensional view changes only its two axes); the function is
// called after each move and the model views are redrawn.
void DragCoordAroundGrid(View *view, double point[3], int button, void (*moved)());
