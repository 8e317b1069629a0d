/*
 * Passes image rows between the SGI image library and interleaved byte buffers. An open function
 * sets the file-static current image, the size queries, load and save work on it, and close clears
 * it, so the calls go open, then load or save, then close. Load and save share four row buffers of
 * 16-bit samples, one per channel, which are grown to the image's width before the first row is
 * moved.
 */
#include "pix_support.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

IMAGE* current_image = nullptr;

// One row of each channel: red or luminance, green, blue, alpha (also the
// second channel of two-channel files). They grow to the widest row met.
std::vector<unsigned short> row_buffer[4];

void size_row_buffers(int xsize) {
  // The floor of 4096 samples means that images up to that width cause no further resize.
  size_t wanted = xsize > 4096 ? static_cast<size_t>(xsize) : 4096;
  for (auto& b : row_buffer)
    if (b.size() < wanted) b.resize(wanted);
}

void message_handler(char* text) {
  fputs(text, stderr);
  size_t n = strlen(text);
  // The test for an empty text comes first, since text[n - 1] needs at least one character.
  if (n == 0 || text[n - 1] != '\n') fputc('\n', stderr);
}

// The file's channel z into buffer b; a row that cannot be read is black.
bool read_channel(int y, int z, int b) {
  if (getrow(current_image, row_buffer[b].data(), static_cast<unsigned>(y),
             static_cast<unsigned>(z)) >= 0)
    return true;
  // The whole buffer is cleared, so no samples of the row before remain.
  std::fill(row_buffer[b].begin(), row_buffer[b].end(), 0);
  return false;
}

}  // namespace

int pixmap_open_read(const char* file_name) {
  // Set before iopen so that a failure to open is reported through the handler too.
  i_seterror(message_handler);
  current_image = iopen(file_name, "r");
  return current_image != nullptr;
}

IMAGE* pixmap_open_write(const char* file_name, int width, int height, int components) {
  i_seterror(message_handler);
  current_image = nullptr;
  // A refused size leaves no current image, so a pixmap_save that follows returns -1.
  if (width < 1 || height < 1 || components < 1 || components > 4) {
    message_handler(const_cast<char*>("pixmap_open_write: bad image size"));
    return nullptr;
  }
  current_image = iopen(file_name, "w", RLE(1), 3, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), static_cast<unsigned>(components));
  return current_image;
}

int pixmap_close() {
  if (current_image == nullptr) return -1;
  int result = iclose(current_image);
  current_image = nullptr;
  return result;
}

int pixmap_xsize() { return current_image ? current_image->xsize : 0; }
int pixmap_ysize() { return current_image ? current_image->ysize : 0; }
int pixmap_zsize() { return current_image ? current_image->zsize : 0; }

int pixmap_load(unsigned char* buffer, int wanted, int stride) {
  if (current_image == nullptr || wanted < 1 || wanted > 4) return 0;
  int xsize = current_image->xsize, ysize = current_image->ysize;
  int channels = current_image->zsize > 4 ? 4 : current_image->zsize;
  // Must come before the data() calls below: growing a vector moves its storage.
  size_row_buffers(xsize);
  const unsigned short* r = row_buffer[0].data();
  const unsigned short* g = row_buffer[1].data();
  const unsigned short* b = row_buffer[2].data();
  const unsigned short* a = row_buffer[3].data();
  int result = 0;
  for (int y = 0; y < ysize; ++y, buffer += stride) {
    bool ok = read_channel(y, 0, 0);
    if (channels >= 3) {
      // &= does not short-circuit, so the other channels are still read after one fails.
      ok &= read_channel(y, 1, 1);
      ok &= read_channel(y, 2, 2);
    }
    if (channels >= 4) ok &= read_channel(y, 3, 3);
    // The second of two channels goes to buffer 3, so a[x] is the alpha for both two and four
    // channels.
    if (channels == 2) ok &= read_channel(y, 1, 3);
    if (!ok) result = -1;
    unsigned char* out = buffer;
    for (int x = 0; x < xsize; ++x) {
      unsigned char v, alpha = channels == 2 || channels == 4 ? a[x] & 0xff : 255;
      unsigned char red = r[x] & 0xff, green = r[x] & 0xff, blue = r[x] & 0xff;
      if (channels >= 3) {
        green = g[x] & 0xff;
        blue = b[x] & 0xff;
        // The weights add up to 256, so white stays 255; pure red gives 79 * 255 >> 8 = 78.
        v = ((79u * r[x] + 156u * g[x] + 21u * b[x]) >> 8) & 0xff;
      } else {
        v = r[x] & 0xff;
      }
      switch (wanted) {
        case 1: *out++ = v; break;
        case 2: *out++ = v; *out++ = alpha; break;
        case 3: *out++ = red; *out++ = green; *out++ = blue; break;
        case 4: *out++ = red; *out++ = green; *out++ = blue; *out++ = alpha; break;
      }
    }
  }
  return result;
}

int pixmap_save(const unsigned char* buffer, int stride) {
  if (current_image == nullptr) {
    fputs("can't open image in write mode\n", stderr);
    return -1;
  }
  int xsize = current_image->xsize, ysize = current_image->ysize, zsize = current_image->zsize;
  size_row_buffers(xsize);
  // The buffer of each file channel, and the order the channels are written.
  static const int buffer_of[5][4] = {{0}, {0}, {0, 3}, {0, 1, 2}, {0, 1, 2, 3}};
  // With three channels the blue row is written first, then green and red; z is passed to putrow
  // as well, so each row still lands in its own channel.
  static const int order[5][4] = {{0}, {0}, {0, 1}, {2, 1, 0}, {2, 1, 0, 3}};
  if (zsize < 1 || zsize > 4) return -1;
  for (int y = 0; y < ysize; ++y, buffer += stride) {
    for (int x = 0; x < xsize; ++x)
      for (int z = 0; z < zsize; ++z) row_buffer[buffer_of[zsize][z]][x] = buffer[x * zsize + z];
    for (int k = 0; k < zsize; ++k) {
      int z = order[zsize][k];
      // The first failure ends the save but leaves the image current, so pixmap_close is still
      // needed.
      if (putrow(current_image, row_buffer[buffer_of[zsize][z]].data(), static_cast<unsigned>(y),
                 static_cast<unsigned>(z)) < 0)
        return -1;
    }
  }
  return 0;
}
