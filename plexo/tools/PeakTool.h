// The Peak and Raise walls tools: the ruler sets the height, the tool bar's
// "Close base" keeps the bases.
#pragma once

struct View;

void PeakPolygons();
void LiftPolygons();
int PeakLiftKey(View *view, int key);
