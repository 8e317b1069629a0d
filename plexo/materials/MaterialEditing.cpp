/*
 * Does the material editor's and palette's sums without drawing anything. Slider scales, joined
 * channels, picked colours and grid cells are worked out from the arguments alone, so the same
 * function can serve both drawing and hit testing. The two colour pickers also correct the
 * position they are given, and callers rely on getting the clamped point back.
 */
#include "materials/MaterialEditing.h"

#include "toolkit/Numbers.h"

int ColourToSlider(float value) { return int(value * 100.0f); }
// The inverse of the 1.28 scale: a shine of 64 sits at slider 50, and 128 at 100. The result is
// truncated.
int ShineToSlider(float shine) { return int(shine * 0.78125f); }
float SliderToShine(int value) { return float(value) * 1.28f; }

void MoveJoinedChannels(const float base[3], int channel, float value, float colour[3]) {
  for (int i = 0; i < 3; ++i) {
    if (i == channel) {
      colour[i] = value;
      continue;
    }
    // With base (0.4, 0.2, 0) and channel 0 moved to 0.8, the factor is 2 and the others become
    // 0.4 and 0. A base of 0 has no ratio, so a move to 0.3 adds 0.3 to both. `base` must not be
    // the array being written.
    float v = base[channel] != 0.0f ? base[i] * (value / base[channel]) : base[i] + (value - base[channel]);
    if (v < 0.01f) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    colour[i] = v;
  }
}

namespace {

// Bottom to top: magenta, blue, cyan, green, yellow, red, magenta.
const unsigned SpectrumColours[7] = {0xFF00FF, 0xFF0000, 0xFFFF00, 0x00FF00,
                                     0x00FFFF, 0x0000FF, 0xFF00FF};
const int MixerApexX = 466, MixerApexY = 322;

}  // namespace

unsigned SpectrumColourAt(int *height) {
  if (*height == -1) {
    *height = 219;
  } else if (*height < 12) {
    *height = 12;
  } else if (*height > 437) {
    *height = 437;
  }
  // Each band is 71 high. Height 219 is 207 above the bottom: band 2, 65/71 of the way from cyan
  // to green.
  int band = (*height - 12) / 71;
  if (band > 5) band = 5;
  float lower[3], upper[3], out[3];
  UnpackRGB(SpectrumColours[band], lower);
  UnpackRGB(SpectrumColours[band + 1], upper);
  InterpolateRGB(lower, upper, float(*height - (12 + 71 * band)) / 71.0f, out);
  return PackRGB(out);
}

unsigned MixerColourAt(unsigned spectrum, int *x, int *y) {
  if (*x < MixerApexX) *x = MixerApexX;
  if (*x > 573) *x = 573;
  if (*x == MixerApexX) {
    *y = MixerApexY;
    return spectrum;
  }
  // Half the triangle's height at this x, growing to 60 over its full width of 108; at the last
  // allowed x, 573, it is 59.
  int w = (*x - MixerApexX) * 120 / 216;
  if (*y < MixerApexY - w) *y = MixerApexY - w;
  if (*y > MixerApexY + w) *y = MixerApexY + w;
  float t = float(*x - MixerApexX) / 108.0f;
  float colour[3], black[3] = {0, 0, 0}, white[3] = {1, 1, 1}, dark[3], light[3], out[3];
  UnpackRGB(spectrum, colour);
  InterpolateRGB(colour, black, t, dark);
  InterpolateRGB(colour, white, t, light);
  // Next to the apex the triangle has no height yet: the middle shade.
  InterpolateRGB(dark, light, w == 0 ? 0.5f : float(w + MixerApexY - *y) / float(2 * w), out);
  return PackRGB(out);
}

// Clamps a copy of the point and sees whether it moved. The colour does not affect the clamping,
// so 0 will do.
int InsideMixer(int x, int y) {
  int cx = x, cy = y;
  MixerColourAt(0, &cx, &cy);
  return cx == x && cy == y;
}

void GenerateFromColour(Material *m, unsigned packed, int button) {
  float c[3];
  UnpackRGB(packed, c);
  // Button 0 sets all four groups and clears the emission; the others touch one group with the
  // same factor. A channel of 0.8 gives ambient 0.4, diffuse 0.6 and specular 0.8.
  for (int i = 0; i < 3; ++i) switch (button) {
      case 0:
        m->Ambient[i] = c[i] * 0.5f;
        m->Diffuse[i] = c[i] * 0.75f;
        m->Specular[i] = c[i];
        m->Emissive[i] = 0.0f;
        break;
      case 1: m->Emissive[i] = c[i]; break;
      case 2: m->Specular[i] = c[i]; break;
      case 3: m->Diffuse[i] = c[i] * 0.75f; break;
      case 4: m->Ambient[i] = c[i] * 0.5f; break;
      default: break;
    }
}

// Rows run down from the top while y grows upward. With three columns, index 4 is row 1, column 1:
// one cell in from the left, its lower edge two cell heights below the top.
int PaletteXYCalc(PaletteGrid *grid, int *x, int *y) {
  grid->Columns = grid->CellWidth > 0 ? grid->Width / grid->CellWidth : 0;
  // With no room for a column it returns before x and y are written, so they are valid only after
  // getting this far.
  if (grid->Columns <= 0) return 0;
  int i = grid->Current;
  *x = (i % grid->Columns) * grid->CellWidth + grid->X;
  *y = (grid->Y + grid->Height + grid->ScrollOffset) - (i / grid->Columns + 1) * grid->CellHeight;
  return grid->Y - grid->CellHeight < *y && *y < grid->Y + grid->Height;
}
