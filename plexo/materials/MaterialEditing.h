// The arithmetic of the material editor and palette: slider scales, joined
// RGB sliders, the spectrum bar and mixing triangle, generating a material
// from a colour, and the cell positions of a palette grid.
#pragma once

#include "store/Records.h"

// Sliders run 0..100: colours and alpha are value / 100, shine value x 1.28.
int ColourToSlider(float value);
int ShineToSlider(float shine);
float SliderToShine(int value);

// Moves the group's other two channels with `channel`, which went to `value`:
// scaled by value / base[channel], or shifted by value - base[channel] when
// that was 0; results below 0.01 become 0, above 1 become 1. `colour` holds
// the group and receives the result.
void MoveJoinedChannels(const float base[3], int channel, float value, float colour[3]);

// The spectrum bar's colour at a height (-1 means 219; else clamped to
// 12..437 and written back).
unsigned SpectrumColourAt(int *height);
// The mixing triangle's colour at a point, which is clamped into the
// triangle in place.
unsigned MixerColourAt(unsigned spectrum, int *x, int *y);
// True when the point lies inside the mixing triangle (clamping would leave it).
int InsideMixer(int x, int y);

// The five Generate buttons: 0 Material, 1 Emissive, 2 Specular, 3 Diffuse, 4 Ambient.
void GenerateFromColour(Material *material, unsigned packed, int button);

// One palette grid: cells laid out in rows from the top left.
struct PaletteGrid {
  int CellWidth, CellHeight;
  int ItemCount;
  int Highlighted;
  int Current;
  int X, Y, Width, Height;
  int ScrollOffset;
  int Columns;
  struct Gooey *Scroll;
};

// The current index's cell: 1 when it is visible, its corner in x, y.
int PaletteXYCalc(PaletteGrid *grid, int *x, int *y);
