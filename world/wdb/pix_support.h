// SGI image files for pixel maps: one current image at a time, read with
// conversion of its channels to the count wanted, or written run-length
// encoded with one byte a channel. Messages of the image library go to the
// standard error stream.
#pragma once

#include "sgiimage.h"

// Opens the file for reading as the current image; non-zero on success.
int pixmap_open_read(const char* file_name);
// Creates the file (run-length, one byte a channel, dimension 3) as the
// current image; returns it, or null when it cannot be created.
IMAGE* pixmap_open_write(const char* file_name, int width, int height, int components);
// Closes the current image, completing a written file; 0 on success, -1
// when writing failed or there was no current image.
int pixmap_close();

int pixmap_xsize();
int pixmap_ysize();
int pixmap_zsize();

// Reads every row into the buffer, rows `stride` bytes apart, converted to
// `wanted` channels (1 to 4; any other count reads nothing). Returns 0, or
// -1 when a row could not be read (that row reads as black).
int pixmap_load(unsigned char* buffer, int wanted, int stride);
// Writes every row of the current image from the buffer, rows `stride`
// bytes apart, pixels with their channels interleaved. Returns 0; -1 when a
// row could not be written, and -1 after "can't open image in write mode"
// on the standard error when there is no current image.
int pixmap_save(const unsigned char* buffer, int stride);
