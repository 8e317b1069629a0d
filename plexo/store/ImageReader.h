// SGI image files read as textures: verbatim or run-length, 1 or 2 bytes a
// channel, 1 to 4 channels, either byte order, into one block of 8-bit
// pixels laid out as the board's texture definition takes them.
#pragma once

#include <cstdint>
#include <cstdio>

struct ImageFile {
  unsigned short Magic, Type, Dimension, XSize, YSize, ZSize;
  unsigned Min, Max, Unused;
  char Name[80];
  unsigned ColourMap;
  FILE *File;
  int Swap;
  int X, Y, Z;
  unsigned char *RowBuffer;
  unsigned RowBufferSize;
  int64_t Offset;  // -1 after a failed read
  int64_t FileSize;
  uint32_t *RowStart, *RowSize;
};

void SwapShortBytes(unsigned short *value);
void SwapLongBytes(unsigned *value);

// None when the file cannot be opened, is no SGI image, or holds a header
// the file cannot back (tables or data past its end, storage other than
// verbatim or run-length, other than 1 or 2 bytes a channel, more than 4
// channels, an empty image).
// The reason, when fault is given, goes there.
ImageFile *OpenImageForRead(const char *path, const char **fault = nullptr);
// Row y of channel z as 8-bit samples in buffer (XSize of them): XSize, or
// -1 for a row outside the image, a read failure or a corrupt run-length row.
int ReadImageRow(ImageFile *image, unsigned char *buffer, int y, int z);
void CloseImage(ImageFile *image);
// Decodes run-length packets of bytes (bytes a channel 1) or 16-bit values
// (2, already in host order, kept by their high byte) into width samples:
// width, or -1 when the packets run past the data or the width or stop
// short of it.
int ExpandImageRow(const unsigned char *data, unsigned length, int bytesPerChannel,
                   unsigned char *buffer, int width);
// The whole image, rows from the bottom, each width x channels bytes
// rounded up to 4, channels in reverse order (blue, green, red); owned by
// the caller (Free). Null when the file is no readable image.
unsigned char *ReadImage(const char *path, int *width, int *height, int *channels);
int IsAnImageFile(const char *path);
// Why the file is no readable image ("No such file or directory", "not an
// SGI image file", ...), or null when it is one.
const char *ImageFileFault(const char *path);
