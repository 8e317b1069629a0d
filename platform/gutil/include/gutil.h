// Sample graphics utility routines for image converters: row conversions,
// colour conversion and writing rows of an SGI image upside down.
#pragma once

#include "sgiimage.h"

#ifdef __cplusplus
extern "C" {
#endif

// Expands n bits, most significant first, into n samples: a set bit gives
// 0 (black), a clear bit 255 (white).
void bitstorow(const unsigned char* bits, unsigned short* row, int n);
// The luminance of n red, green and blue samples (weights 77, 150 and 29
// of 256).
void rgbrowtobw(const unsigned short* red, const unsigned short* green,
                const unsigned short* blue, unsigned short* grey, int n);
// Cyan, magenta, yellow and black of n red, green and blue samples (0-255),
// with the grey part moved into black.
void rgbrowtocmyk(const unsigned short* red, const unsigned short* green,
                  const unsigned short* blue, unsigned short* cyan, unsigned short* magenta,
                  unsigned short* yellow, unsigned short* black, int n);
// Writes row y counted from the top of the picture (SGI rows count from the
// bottom); putrow's result.
int putfliprow(IMAGE* image, const unsigned short* row, int y, int z);

#ifdef __cplusplus
}
#endif
