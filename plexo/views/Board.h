// The graphics board as the views use it: the set-up of every new window,
// lighting, and binding a material or texture (the board's capabilities and
// drawing switches: toolkit/GraphicsBoard.h).
#pragma once

#include "toolkit/GraphicsBoard.h"

struct Material;
struct Texture;

extern int DoSubDivide;         // a 3D view on a VGX is being drawn
extern int Moving;              // the model windows are moving

extern float Lighting[];
extern float LightingTwo[];
extern float WhiteLight[];
extern float GreyLight[];

void InitGraphics();
void SetLighting();
void NormalLight();
void DimLight();
void BindMaterial(Material *material);
void BindTexture(Texture *texture);
