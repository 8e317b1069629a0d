// The SGI image library: reading and writing SGI image files ("rgb", "bw",
// "sgi") row by row. Verbatim and run-length storage, 1 or 2 bytes per
// channel, dimension 1 to 3, 1 to 4 channels (more are read, too).
//
//   IMAGE* image = iopen("picture.rgb", "r");
//   unsigned short row[image->xsize];
//   getrow(image, row, y, z);      // row y (0 = bottom) of channel z
//   iclose(image);
//
// Samples travel as unsigned shorts whatever the file stores. Errors are
// reported through the handler set with i_seterror (default: a message on
// the standard error stream) and as a null or -1 result; nothing here ends
// the program.
#pragma once

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IMAGIC 0732  // 474, the magic number of every SGI image file

// The storage field: high byte 1 for run-length storage, low byte the bytes
// per channel.
#define TYPEMASK 0xff00
#define BPPMASK 0x00ff
#define ITYPE_VERBATIM 0x0000
#define ITYPE_RLE 0x0100
#define ISRLE(type) (((type)&TYPEMASK) == ITYPE_RLE)
#define ISVERBATIM(type) (((type)&TYPEMASK) == ITYPE_VERBATIM)
#define BPP(type) ((type)&BPPMASK)
#define RLE(bpp) (ITYPE_RLE | (bpp))
#define VERBATIM(bpp) (ITYPE_VERBATIM | (bpp))

// The colour-map field of the header.
#define CM_NORMAL 0
#define CM_DITHERED 1
#define CM_SCREEN 2
#define CM_COLORMAP 3

typedef struct IMAGE_PRIVATE IMAGE_PRIVATE;

typedef struct {
  unsigned short imagic;   // IMAGIC
  unsigned short type;     // storage and bytes per channel, see above
  unsigned short dim;      // 1: one row, 2: one channel, 3: several channels
  unsigned short xsize;    // pixels per row
  unsigned short ysize;    // rows
  unsigned short zsize;    // channels
  unsigned int min;        // smallest and largest sample value
  unsigned int max;
  unsigned int wastebytes;
  char name[80];           // image name, zero-terminated
  unsigned int colormap;   // CM_*
  IMAGE_PRIVATE* priv;     // the library's own state
} IMAGE;

// Opens a file. Mode "r" reads (the remaining arguments are ignored); mode
// "w" creates or truncates it with the given storage type (RLE(1),
// VERBATIM(2), ...), dimension and size. Returns null on failure.
IMAGE* iopen(const char* file, const char* mode, ...);
// The same on an open file descriptor, which iclose closes.
IMAGE* fiopen(int fd, const char* mode, ...);
// Reads row y (0 is the bottom row) of channel z into xsize samples.
// Returns xsize, or -1 on a bad row or channel, a read error or corrupt data.
int getrow(IMAGE* image, unsigned short* buffer, unsigned int y, unsigned int z);
// Writes row y of channel z from xsize samples; returns xsize, or -1.
int putrow(IMAGE* image, const unsigned short* buffer, unsigned int y, unsigned int z);
// Writes what is pending (the header and, for run-length storage, the row
// tables) without closing; returns 0, or -1 when writing failed.
int iflush(IMAGE* image);
// Flushes a written image, closes the file and frees the image; returns 0,
// or -1 when writing failed.
int iclose(IMAGE* image);
// Sets the name stored in the header (at most 79 characters).
void isetname(IMAGE* image, const char* name);
// Sets the colour-map field stored in the header.
void isetcolormap(IMAGE* image, int colormap);
// Installs the error handler; null restores the default one.
void i_seterror(void (*handler)(char* message));

#ifdef __cplusplus
}
#endif
