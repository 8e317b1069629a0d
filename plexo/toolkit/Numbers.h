// Number and packed-colour helpers of the gizmo windows and the tools.
#pragma once

extern int ScaleIndex;
extern const double ScaleScales[4];
extern const char *const ScaleStrings[4];

// Rounds to the nearest multiple of step, halves away from zero.
void Snap(double *value, double step);
double RoundToNSF(double value, int figures);
// The value with at most `decimals` decimals and no trailing zeros (static).
const char *PrintNoDecimals(double value, int decimals);
// Chooses km, m, cm or mm for the value and scales it.
const char *ScaleNumber(double *value);

// Packed colours: red in the low byte, then green, then blue.
void UnpackRGB(unsigned packed, float rgb[3]);
unsigned PackRGB(const float rgb[3]);
void InterpolateRGB(const float from[3], const float to[3], float t, float out[3]);
