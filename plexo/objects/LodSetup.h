// The LOD set-up window: the switch distances of the current object's
// levels of detail as ticks on a scale, with a slider that moves the main
// view's eye along it to preview the switching.
#pragma once

struct View;

void DoLodSetup();
// The distance at which the object's radius shrinks to about a pixel.
double DefaultVanish(View *view);
// What LodResetter does: sets the scale up for the current object.
void ResetLodScale();
// The slider moved to a value (pixels above its bottom).
void LodSlideChange(int value);
