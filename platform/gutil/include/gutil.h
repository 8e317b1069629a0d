// Sample graphics utility routines for image converters: row conversions,
// colour conversion and writing rows of an SGI image upside down.
#pragma once

#include <stdio.h>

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
// Reads row y (0 = bottom) as samples of 0 to 255 (the high byte of two-byte
// samples): red, green and blue of an image of three or more channels, else
// channel 0 in all three. Returns 0, or -1 when the row can't be read.
int getrgbrow(IMAGE* image, unsigned short* red, unsigned short* green, unsigned short* blue,
              int y);
// Reads row y as grey samples of 0 to 255: channel 0 of an image of fewer
// than three channels, else the luminance. Returns 0 or -1.
int getgreyrow(IMAGE* image, unsigned short* grey, int y);

// Resampling: the whole picture as width x height grey samples, top row
// first, each the mean of the source pixels it covers (the nearest one when
// enlarging). A new buffer (free), or null when the image can't be read.
unsigned char* greypicture(IMAGE* image, int width, int height);
// Ordered dithering of n grey samples of picture row y to one bit each,
// most significant first; a set bit is black.
void dithertobits(const unsigned char* grey, int n, int y, unsigned char* bits);

// PostScript image data of the whole image, bottom row first, for a unit
// square placed by the caller. bitsPerSample is 1, 2, 4 or 8. tobwps writes
// grey with "image"; torgbps writes red, green and blue with "colorimage",
// interleaved from one source (components 1) or from three (components 3);
// tocmykps the same with cyan, magenta, yellow and black (components 1 or 4).
// The data is hexadecimal, or the bytes themselves with binary set.
// Return 0, or -1 when a row can't be read or written.
int tobwps(FILE* out, IMAGE* image, int bitsPerSample, int binary);
int torgbps(FILE* out, IMAGE* image, int bitsPerSample, int components, int binary);
int tocmykps(FILE* out, IMAGE* image, int bitsPerSample, int components, int binary);
// The same grey "image" data for a picture held in memory (top row first).
int greybytestops(FILE* out, const unsigned char* grey, int width, int height,
                  int bitsPerSample, int binary);

// Writes row y counted from the top of the picture (SGI rows count from the
// bottom); putrow's result.
int putfliprow(IMAGE* image, const unsigned short* row, int y, int z);

#ifdef __cplusplus
}
#endif
