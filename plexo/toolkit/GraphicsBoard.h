// The graphics board: what it can do (probed once), the screen doors that
// stand in for blending, and the drawing switches that remember their state
// so that repeated calls cost nothing.
#pragma once

extern int LoadsOfColours;
extern int FastTexture;
extern int ItsAVGX;
extern int TextureAvailable;
extern int ClipPlanesAvailable;
extern int TwoSideLightingAvailable;
extern int ItsARealityEngine;   // set by the first window (window manager)
extern int MultiSampling;

void SussGraphicsStuff();
// Defines the screen-door patterns 3 to 11 in the current window.
void DefineScreenDoors();
void cls(unsigned colour);
void Subpixelling(int on);
void LineAntialiasing(int on);
void Blending(int on);
void TextureBlending(int on);
// 1 while blending is on and the board has none, so screen doors show alpha.
int ScreenDoorsForBlending();
int PushScrmask(int x, int y, int width, int height);
void PopScrmask();

// The screen door for a material's alpha on a board without blending:
// 0 solid, 1 the checkerboard, else one of the patterns 5 to 11.
int ScreenDoorPattern(float alpha);
