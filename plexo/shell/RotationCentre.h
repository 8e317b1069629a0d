// The rotation-centre tool (action 263) and its reset (End).
#pragma once

struct View;

void SetRotationCentre(View *view);
int PickRotationCentre(View *view);
int RotationCentreMenu(View *view);
int RotationCentreKey(View *view, int key);
void ResetRotationCentre(View *view);
