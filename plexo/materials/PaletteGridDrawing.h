// Drawing and hit-testing a palette grid (MaterialEditing.h) inside its
// scroll window: the scroll extent, the drawing bracket, the highlight
// frames, blank cells and whether the mouse is on the current cell.
#pragma once

#include "materials/MaterialEditing.h"

void ConfigurePalette(PaletteGrid *grid);
void StartPaletteDraw(PaletteGrid *grid);
void EndPaletteDraw();
void DrawPaletteHighlight(PaletteGrid *grid, int on);
// In the front buffer: the old cell's highlight off, the new one's on.
void ChangePaletteHighlight(PaletteGrid *grid, int oldIndex, int newIndex);
void BlankToEndOfPalette(PaletteGrid *grid);
int MouseOnPaletteEntry(PaletteGrid *grid);
