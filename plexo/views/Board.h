// The graphics board: what it can do (probed once), the set-up of every new
// window, lighting, and the drawing switches that remember their state so
// that repeated calls cost nothing.
#pragma once

struct Material;
struct Texture;

extern int LoadsOfColours;
extern int FastTexture;
extern int ItsAVGX;
extern int TextureAvailable;
extern int ClipPlanesAvailable;
extern int TwoSideLightingAvailable;
extern int ItsARealityEngine;   // set by the first window (window manager)
extern int MultiSampling;
extern int DoSubDivide;         // a 3D view on a VGX is being drawn
extern int Moving;              // the model windows are moving

extern float Lighting[];
extern float LightingTwo[];
extern float WhiteLight[];
extern float GreyLight[];

void SussGraphicsStuff();
void InitGraphics();
void SetLighting();
void NormalLight();
void DimLight();
void cls(unsigned colour);
void Subpixelling(int on);
void LineAntialiasing(int on);
void Blending(int on);
void TextureBlending(int on);
void BindMaterial(Material *material);
void BindTexture(Texture *texture);
int PushScrmask(int x, int y, int width, int height);
void PopScrmask();

// The screen door for a material's alpha on a board without blending:
// 0 solid, 1 the checkerboard, else one of the patterns 5 to 11.
int ScreenDoorPattern(float alpha);
