// The image converters of the import and export tables: each takes an input
// path, an output path and an image record (unused, may be null), reports on
// the standard error stream and returns 1 on success, 0 on failure. The
// import converters write an SGI image (run-length, one byte per sample);
// the export converters read one.
#pragma once

#include "YquImageRec.h"

int fromgif(const char* input, const char* output, YquImageRec* image);
int fromppm(const char* input, const char* output, YquImageRec* image);
int fromsun(const char* input, const char* output, YquImageRec* image);
int fromtarga(const char* input, const char* output, YquImageRec* image);
int fromjpeg(const char* input, const char* output, YquImageRec* image);  // through djpeg
// The same, decoded at 1/divisor of the size (2, 4 or 8; others give the
// whole size).
int fromjpegScaled(const char* input, const char* output, int divisor, YquImageRec* image);
// The width and height of a JPEG file from its frame header; 1 when found.
int jpegSize(const char* file, int& width, int& height);

int togif(const char* input, const char* output, YquImageRec* image);
int toppm(const char* input, const char* output, YquImageRec* image);
int tosun(const char* input, const char* output, YquImageRec* image);
int totarga(const char* input, const char* output, YquImageRec* image);
int tobw(const char* input, const char* output, YquImageRec* image);
int tojpeg(const char* input, const char* output, YquImageRec* image);    // through cjpeg
// PostScript with the default settings below (8 bits per sample, grey).
int tops(const char* input, const char* output, YquImageRec* image);

// The settings of the PostScript export.
struct YquPsSettings {
  double screenFrequency = 40.0;   // halftone screen, lines per inch
  double screenAngle = 45.0;       // degrees
  double xResolution = -1.0;       // pixels per inch; -1 fits the page
  double yResolution = -1.0;
  double aspect = 1.0;             // pixel aspect ratio
  double pageWidth = 8.0;          // inches
  double pageHeight = 10.5;
  double leftMargin = 0.25;
  double bottomMargin = 0.25;
  int bitsPerSample = 8;           // 1, 2, 4 or 8
  int binary = 0;                  // the image data as bytes, not hexadecimal
  int encapsulated = 0;
  int preview = 0;                 // EPSI preview (with encapsulated)
  int colourMode = 1;              // 1 grey, 2 RGB, 3 CMYK
  int components = 1;              // 1 interleaved, 3 (RGB) or 4 (CMYK) separate
  int include = 0;                 // a small grey placeholder in place of the image
};
int topsWith(const char* input, const char* output, const YquPsSettings& settings);
