#include "TracedBlocks.h"

#include <fcntl.h>
#include <math.h>
#include <stdint.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace rayshade {
namespace {

const char MAGIC[] = "POVRAYMS";
const size_t HEAD = 20;   // magic, version, size of the body, stream tag

unsigned long bigEndian(const unsigned char* p) {
  return ((unsigned long)p[0] << 24) | ((unsigned long)p[1] << 16) | ((unsigned long)p[2] << 8) |
         p[3];
}

float bigEndianFloat(const unsigned char* p) {
  unsigned long bits = bigEndian(p);
  uint32_t word = (uint32_t)bits;
  float value;
  memcpy(&value, &word, sizeof value);
  return value;
}

unsigned char toByte(float v) {
  if (!(v > 0)) return 0;   // NaN too
  if (v >= 1) return 255;
  return (unsigned char)lrintf(v * 255);
}

}  // namespace

TracedBlocks::TracedBlocks(int width, int height) {
  image_.width = width;
  image_.height = height;
  image_.pixels.assign((size_t)width * height * 3, 0);
}

int TracedBlocks::paint(const std::string& bytes) { return paintFrom(bytes.data(), bytes.size(), 0); }

int TracedBlocks::paintFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::vector<char> data;
  struct stat st;
  if (fstat(fd, &st) == 0 && (size_t)st.st_size > next_) {
    data.resize((size_t)st.st_size - next_);
    ssize_t got = pread(fd, data.data(), data.size(), (off_t)next_);
    data.resize(got > 0 ? (size_t)got : 0);
  }
  close(fd);
  return paintFrom(data.data(), data.size(), next_);
}

int TracedBlocks::paintFrom(const char* data, size_t size, size_t base) {
  int painted = 0;
  size_t at = next_ - base;
  while (at < size) {
    const char* found = (const char*)memmem(data + at, size - at, MAGIC, 8);
    if (!found) {
      // The magic may be cut at the end: look again from its possible start.
      at = size > 7 && size - 7 > at ? size - 7 : at;
      break;
    }
    at = found - data;
    if (size - at < HEAD) break;
    const unsigned char* head = (const unsigned char*)found;
    unsigned long body = bigEndian(head + 12);
    if (body > size - at - HEAD) break;   // not all written yet
    if (paintMessage(head + HEAD, body)) painted++;
    at += HEAD + body;
  }
  next_ = base + at;
  return painted;
}

// A message body: "OBJE" and the number of attributes, then each attribute
// as key, type, length and data. Lists ("V...") give their length in
// elements of the size their type's last digit names, all else in bytes.
// Numbers are big-endian.
bool TracedBlocks::paintMessage(const unsigned char* body, size_t size) {
  if (size < 8 || memcmp(body, "OBJE", 4) != 0) return false;
  unsigned long count = bigEndian(body + 4);
  const unsigned char* colours = nullptr;
  unsigned long colourCount = 0;
  long left = -1, top = -1, right = -1, bottom = -1, pixelSize = 1;
  size_t at = 8;
  for (unsigned long i = 0; i < count; i++) {
    if (size - at < 12) return false;
    const unsigned char* key = body + at;
    const unsigned char* type = body + at + 4;
    unsigned long length = bigEndian(body + at + 8);
    unsigned long bytes = length;
    if (type[0] == 'V') {
      int element = type[3] - '0';
      if (element < 1 || element > 8 || length > (size - at - 12) / element) return false;
      bytes = length * element;
    }
    if (bytes > size - at - 12) return false;
    const unsigned char* value = body + at + 12;
    if (!memcmp(key, "PBlo", 4) && !memcmp(type, "VFL4", 4)) {
      colours = value;
      colourCount = length;
    } else if (!memcmp(type, "INT4", 4) && bytes == 4) {
      long number = (long)(int32_t)(uint32_t)bigEndian(value);
      if (!memcmp(key, "Left", 4)) left = number;
      else if (!memcmp(key, "Top ", 4)) top = number;
      else if (!memcmp(key, "Righ", 4)) right = number;
      else if (!memcmp(key, "Bott", 4)) bottom = number;
      else if (!memcmp(key, "PiSi", 4)) pixelSize = number;
    }
    at += 12 + bytes;
  }
  // Only finished blocks (one traced sample per pixel, not a preview
  // mosaic) inside the image.
  if (!colours || pixelSize != 1 || left < 0 || top < 0 || right < left || bottom < top ||
      right >= image_.width || bottom >= image_.height)
    return false;
  unsigned long pixels = (unsigned long)(right - left + 1) * (bottom - top + 1);
  unsigned long channels = colourCount / pixels;
  if (channels < 3 || channels * pixels != colourCount) return false;
  const unsigned char* colour = colours;
  for (long y = top; y <= bottom; y++)
    for (long x = left; x <= right; x++, colour += channels * 4) {
      unsigned char* target = &image_.pixels[((size_t)y * image_.width + x) * 3];
      for (int c = 0; c < 3; c++) target[c] = toByte(bigEndianFloat(colour + c * 4));
    }
  return true;
}

}  // namespace rayshade
