// The three built-in raster fonts: registering them and drawing and
// measuring text.
#include "irisgl/fonts.h"
#include "irisgl/gl.h"
#include "toolkit/Toolkit.h"

namespace {

void Define(int number, const RasterFont &f) {
  defrasterfont(short(number), f.height, f.count, f.chars, f.rasterWords, f.raster);
}

// Characters are read as unsigned so that codes above 127 don't index before the table. A code the
// font lacks adds nothing, and a null text measures 0.
int Width(const RasterFont &f, const char *text) {
  int width = 0;
  for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); c && *c; ++c)
    if (*c < f.count) width += f.chars[*c].width;
  return width;
}

// Draws in the colour already set; x and y give the start of the baseline.
void Draw(int number, int x, int y, const char *text) {
  font(short(number));
  cmov2i(x, y);
  charstr(text);
}

}  // namespace

void DefineNormalFont(int number) { Define(number, normalRasterFont()); }
void DefineSmallFont(int number) { Define(number, smallRasterFont()); }
void DefineMenuFont(int number) { Define(number, menuRasterFont()); }

// Defining fonts needs an open graphics window, so OpenWindow calls this after opening the first
// one.
void InitFonts() {
  DefineNormalFont(NormalFont);
  DefineSmallFont(SmallFont);
  DefineMenuFont(MenuFont);
}

void DrawText(int x, int y, const char *text, uint32_t colour) {
  cpack(colour);
  Draw(NormalFont, x, y, text);
}

void SmallText(int x, int y, const char *text, uint32_t colour) {
  cpack(colour);
  Draw(SmallFont, x, y, text);
}

void DrawMenuText(int x, int y, const char *text) { Draw(MenuFont, x, y, text); }

// Uses the colour the caller has set. In a width of 100, text 40 wide starts at x + 30; text 120
// wide gets a margin of -10 and sticks out equally on both sides.
void PrintCentre(int x, int y, int width, const char *text) {
  Draw(NormalFont, x + (width - StringWidth(text)) / 2, y, text);
}

void SmallCentre(int x, int y, int width, const char *text) {
  Draw(SmallFont, x + (width - SmallWidth(text)) / 2, y, text);
}

int StringWidth(const char *text) { return Width(normalRasterFont(), text); }
int SmallWidth(const char *text) { return Width(smallRasterFont(), text); }
int MenuTextWidth(const char *text) { return Width(menuRasterFont(), text); }
