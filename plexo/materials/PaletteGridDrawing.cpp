/*
 * Lays out and paints a scrolling grid of equal cells for a caller that owns the PaletteGrid.
 * ConfigurePalette sets the column count; after that a cell's index goes into Current, and
 * PaletteXYCalc turns it into a corner for the drawing and mouse routines. StartPaletteDraw and
 * EndPaletteDraw must bracket the painting, as one pushes the mask that the other pops.
 */
#include "materials/PaletteGridDrawing.h"

#include "irisgl/gl.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "views/Board.h"

namespace {

uint32_t Background() {
  return CurrentWindow && CurrentWindow->background ? CurrentWindow->background
                                                    : DefaultWindowBackground;
}

void Frame(int x, int y, int w, int h, uint32_t colour) {
  cpack(colour);
  recti(x, y, x + w - 1, y + h - 1);
}

}  // namespace

void ConfigurePalette(PaletteGrid *grid) {
  if (!grid->Scroll) return;
  // A width of 620 gives 600 / 74 = 8 columns; 17 items then need 2 + 1 = 3 rows, or 273 pixels. A
  // grid too narrow for a cell gets 0 columns and skips the division.
  int columns = grid->CellWidth > 0 ? (grid->Width - 20) / grid->CellWidth : 0;
  grid->Columns = columns;
  int rows = 0;
  if (columns > 0) rows = grid->ItemCount / columns + (grid->ItemCount % columns ? 1 : 0);
  ConfigureScroll(grid->Scroll, -1, -1, grid->Width, grid->Height, 0, rows * grid->CellHeight);
}

void StartPaletteDraw(PaletteGrid *grid) {
  SetViewport(grid->X, grid->Y - 17, grid->Width, grid->Height + 17);
  PushScrmask(grid->X, grid->Y, grid->Width, grid->Height);
}

void EndPaletteDraw() {
  PopScrmask();
  VanillaView();
}

void DrawPaletteHighlight(PaletteGrid *grid, int on) {
  int x, y;
  if (!PaletteXYCalc(grid, &x, &y)) return;
  uint32_t colour = Background();
  if (on) {
    grid->Highlighted = grid->Current;
    colour = 0xffffff;
  }
  int w = grid->CellWidth, h = grid->CellHeight;
  Frame(x, y, w, h, colour);
  Frame(x + 1, y + 1, w - 2, h - 2, colour);
  Frame(x + 2, y + 2, w - 4, h - 4, 0x000000);
}

void ChangePaletteHighlight(PaletteGrid *grid, int oldIndex, int newIndex) {
  // Current is borrowed for both cells and put back at the end.
  int saved = grid->Current;
  FrontBuffer(1);
  StartPaletteDraw(grid);
  grid->Current = oldIndex;
  DrawPaletteHighlight(grid, 0);
  grid->Current = newIndex;
  DrawPaletteHighlight(grid, 1);
  EndPaletteDraw();
  FrontBuffer(0);
  grid->Current = saved;
}

void BlankToEndOfPalette(PaletteGrid *grid) {
  int x, y;
  uint32_t background = Background();
  int w = grid->CellWidth, h = grid->CellHeight;
  // Cells scrolled above the area are passed over; the first below it ends.
  for (;; ++grid->Current) {
    int visible = PaletteXYCalc(grid, &x, &y);
    // Y grows upward, so such a cell lies wholly below the area. The column test ends the loop for
    // a grid without columns.
    if (grid->Columns <= 0 || y <= grid->Y - h) break;
    if (!visible) continue;
    Frame(x, y, w, h, background);
    Frame(x + 1, y + 1, w - 2, h - 2, background);
    Frame(x + 2, y + 2, w - 4, h - 4, background);
    cpack(0x000000);
    rectfi(x + 3, y + 3, x + w - 4, y + h - 4);
  }
}

int MouseOnPaletteEntry(PaletteGrid *grid) {
  int x, y;
  if (!PaletteXYCalc(grid, &x, &y)) return 0;
  // A partly scrolled cell reaches past the area, so the mouse must be inside both.
  return MouseX > x && MouseX < x + grid->CellWidth && MouseY > y && MouseY < y + grid->CellHeight &&
         MouseX > grid->X && MouseX < grid->X + grid->Width && MouseY > grid->Y &&
         MouseY < grid->Y + grid->Height;
}
