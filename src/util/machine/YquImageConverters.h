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

int togif(const char* input, const char* output, YquImageRec* image);
int toppm(const char* input, const char* output, YquImageRec* image);
int tosun(const char* input, const char* output, YquImageRec* image);
int totarga(const char* input, const char* output, YquImageRec* image);
int tobw(const char* input, const char* output, YquImageRec* image);
int tojpeg(const char* input, const char* output, YquImageRec* image);    // through cjpeg
// PostScript with the default settings (8 bits per sample, grey).
int tops(const char* input, const char* output, YquImageRec* image);
