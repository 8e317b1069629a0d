// The SGI image library. File layout: a 512-byte big-endian header; verbatim
// images then hold channel after channel, each bottom row first; run-length
// images hold two tables of ysize * zsize 32-bit words (row start offsets and
// row lengths, index y + z * ysize) and the encoded rows.
#include "sgiimage.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const size_t HEADER_SIZE = 512;
const size_t WRITE_BUFFER_SIZE = 1 << 20;

void defaultErrorHandler(char* message) {
  fprintf(stderr, "%s\n", message);
}

void (*errorHandler)(char*) = defaultErrorHandler;

// Formats into a local buffer and hands that to the handler. Text beyond 1023 characters is cut
// off, and the buffer is gone once report returns, so a handler that wants to keep the message
// must copy it.
void report(const char* format, ...) {
  char message[1024];
  va_list ap;
  va_start(ap, format);
  vsnprintf(message, sizeof message, format, ap);
  va_end(ap);
  errorHandler(message);
}

// Multi-byte values are big-endian in the file. Building them byte by byte gives the same result
// on a machine of either byte order: 0x01 0xda becomes 474.
uint16_t get16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t get32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
void put16(unsigned char* p, unsigned v) { p[0] = (unsigned char)(v >> 8); p[1] = (unsigned char)v; }
void put32(unsigned char* p, uint32_t v) {
  p[0] = (unsigned char)(v >> 24); p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8); p[3] = (unsigned char)v;
}

}  // namespace

// State behind an open image, which is either read or written as decided at opening. Reading goes
// through readAt, writing through writeAt and the pending buffer. The row buffer is reused from
// call to call, so two threads must not work on one image at once.
struct IMAGE_PRIVATE {
  int fd = -1;
  bool writing = false;
  bool failed = false;          // a write failed: iclose reports it
  off_t fileSize = 0;           // when reading: bounds every read
  std::vector<uint32_t> rowStart;   // run-length tables
  std::vector<uint32_t> rowSize;
  off_t appendAt = 0;           // next free byte for run-length rows
  std::vector<unsigned char> encoded;   // one row, encoded or raw
  std::vector<unsigned char> pending;   // buffered output
  off_t pendingAt = 0;          // file offset of pending[0]

  // Reads exactly n bytes or fails. Testing offset against fileSize first keeps the subtraction
  // from going negative, and no sum is formed that could overflow. Short reads are continued,
  // interrupted ones repeated; a result of 0 means the file ends earlier than fileSize says.
  bool readAt(off_t offset, void* data, size_t n) {
    if (offset < 0 || offset > fileSize || n > size_t(fileSize - offset)) return false;
    auto* p = static_cast<unsigned char*>(data);
    while (n > 0) {
      ssize_t got = pread(fd, p, n, offset);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      p += got; n -= size_t(got); offset += got;
    }
    return true;
  }

  // Writes out the buffer, continuing after partial writes. On an error the buffered bytes are
  // dropped and failed stays set, so iflush and iclose return -1 even if later writes succeed.
  bool flushPending() {
    size_t done = 0;
    while (done < pending.size()) {
      ssize_t put = pwrite(fd, pending.data() + done, pending.size() - done, pendingAt + off_t(done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) { failed = true; pending.clear(); return false; }
      done += size_t(put);
    }
    pendingAt += off_t(pending.size());
    pending.clear();
    return true;
  }

  // Writes go through one buffer as long as they follow each other.
  bool writeAt(off_t offset, const void* data, size_t n) {
    // A piece that does not start where the buffer ends forces a flush and a new start. Success
    // may mean no more than buffered: a disk error can surface in a later putrow, in iflush or in
    // iclose.
    if (offset != pendingAt + off_t(pending.size())) {
      if (!flushPending()) return false;
      pendingAt = offset;
    }
    const auto* p = static_cast<const unsigned char*>(data);
    pending.insert(pending.end(), p, p + n);
    if (pending.size() >= WRITE_BUFFER_SIZE) return flushPending();
    return true;
  }
};

namespace {

unsigned bytesPerSample(const IMAGE* image) { return BPP(image->type); }
size_t tableLength(const IMAGE* image) { return size_t(image->ysize) * image->zsize; }

// Run-length decoding of one row; false when the data is corrupt.
template <typename T>
bool expandRow(const unsigned char* in, size_t inBytes, unsigned short* out, unsigned xsize) {
  size_t nIn = inBytes / sizeof(T);
  size_t i = 0;
  unsigned x = 0;
  auto next = [&](size_t k) -> unsigned {
    if (sizeof(T) == 1) return in[k];
    return get16(in + 2 * k);
  };
  // A code holds a count in its low 7 bits; with bit 0x80 set that many literal samples follow,
  // otherwise one sample to repeat. 0x83 5 6 7 0x02 9 0 gives 5 6 7 9 9. The room left in the row
  // and the input left are checked before copying, so a corrupt count can't run past either
  // buffer.
  for (;;) {
    if (i >= nIn) return x == xsize;   // some writers leave out the end marker
    unsigned code = next(i++);
    unsigned count = code & 0x7f;
    if (count == 0) break;
    if (count > xsize - x) return false;
    if (code & 0x80) {
      if (count > nIn - i) return false;
      for (unsigned k = 0; k < count; k++) out[x++] = (unsigned short)next(i++);
    } else {
      if (i >= nIn) return false;
      unsigned short value = (unsigned short)next(i++);
      for (unsigned k = 0; k < count; k++) out[x++] = value;
    }
  }
  std::fill(out + x, out + xsize, 0);
  return true;
}

// Run-length encoding of one row into `out` (room for 2 * n + 2 samples);
// returns the number of samples written.
template <typename T>
size_t compressRow(const unsigned short* in, T* out, size_t n) {
  T* o = out;
  auto emit = [&](size_t count, bool literal, size_t from) {
    while (count > 0) {
      // A longer count is split: 300 equal samples become runs of 126, 126 and 48.
      size_t todo = std::min<size_t>(count, 126);
      count -= todo;
      if (literal) {
        *o++ = T(0x80 | todo);
        for (size_t k = 0; k < todo; k++) *o++ = T(in[from++]);
      } else {
        *o++ = T(todo);
        *o++ = T(in[from]);
      }
    }
  };
  size_t i = 0;
  while (i < n) {
    // A literal stretch up to the next run of three equal samples...
    size_t start = i;
    // Starting two samples ahead lets the test look back at three, and stepping back lands on the
    // first of the run. If there is no run, the last two samples are left to the run step: 1 2 3 4
    // 5 gives the literal 1 2 3, then 4 and 5 as runs of one.
    i += 2;
    while (i < n && !(in[i - 2] == in[i - 1] && in[i - 1] == in[i])) i++;
    i -= 2;
    emit(i - start, true, start);
    // ...then the run.
    start = i;
    while (i < n && in[i] == in[start]) i++;
    // The run has at least one sample, which makes the outer loop advance. Samples 4 4 4 4 1 2 are
    // encoded as 4 4 1 1 1 2 and the closing 0.
    emit(i - start, false, start);
  }
  *o++ = 0;
  return size_t(o - out);
}

bool readHeader(IMAGE* image) {
  unsigned char h[HEADER_SIZE];
  if (!image->priv->readAt(0, h, HEADER_SIZE)) {
    report("iopen: file too short for an SGI image header");
    return false;
  }
  image->imagic = get16(h);
  image->type = (unsigned short)(h[2] << 8 | h[3]);
  image->dim = get16(h + 4);
  image->xsize = get16(h + 6);
  image->ysize = get16(h + 8);
  image->zsize = get16(h + 10);
  image->min = get32(h + 12);
  image->max = get32(h + 16);
  image->wastebytes = get32(h + 20);
  memcpy(image->name, h + 24, 80);
  image->name[79] = 0;
  image->colormap = get32(h + 104);
  if (image->imagic != IMAGIC) {
    report("iopen: bad magic in image file %x", image->imagic);
    return false;
  }
  unsigned storage = image->type & TYPEMASK;
  unsigned bpp = BPP(image->type);
  if ((storage != ITYPE_VERBATIM && storage != ITYPE_RLE) || (bpp != 1 && bpp != 2)) {
    report("iopen: bad storage type %x", image->type);
    return false;
  }
  if (image->dim < 1 || image->dim > 3) {
    report("iopen: bad dimension %d", image->dim);
    return false;
  }
  // Done before sizes are computed: rows or channels the dimension does not have count as 1,
  // whatever the header says.
  if (image->dim == 1) image->ysize = 1;
  if (image->dim < 3) image->zsize = 1;
  if (image->xsize == 0 || image->ysize == 0 || image->zsize == 0) {
    report("iopen: empty image");
    return false;
  }
  IMAGE_PRIVATE* priv = image->priv;
  if (ISRLE(image->type)) {
    // Reading the header has already proved that the file holds 512 bytes, so the subtraction
    // below cannot wrap.
    size_t n = tableLength(image);
    // Both tables must fit in the file before they are allocated.
    if (uint64_t(n) * 8 > uint64_t(priv->fileSize) - HEADER_SIZE) {
      report("iopen: run-length tables beyond the end of the file");
      return false;
    }
    std::vector<unsigned char> raw(n * 8);
    if (!priv->readAt(HEADER_SIZE, raw.data(), raw.size())) return false;
    priv->rowStart.resize(n);
    priv->rowSize.resize(n);
    for (size_t i = 0; i < n; i++) {
      priv->rowStart[i] = get32(&raw[4 * i]);
      priv->rowSize[i] = get32(&raw[4 * (n + i)]);
    }
  } else {
    uint64_t needed = HEADER_SIZE + uint64_t(image->xsize) * image->ysize * image->zsize * bpp;
    if (needed > uint64_t(priv->fileSize)) {
      report("iopen: image data beyond the end of the file");
      return false;
    }
  }
  return true;
}

bool writeHeader(IMAGE* image) {
  unsigned char h[HEADER_SIZE] = {};
  put16(h, IMAGIC);
  h[2] = (unsigned char)(image->type >> 8);
  h[3] = (unsigned char)image->type;
  put16(h + 4, image->dim);
  put16(h + 6, image->xsize);
  put16(h + 8, image->ysize);
  put16(h + 10, image->zsize);
  put32(h + 12, image->min);
  put32(h + 16, image->max);
  put32(h + 20, image->wastebytes);
  // Copies 79 bytes into a zeroed block, so the 80th byte of the field remains the terminator.
  memcpy(h + 24, image->name, 79);
  put32(h + 104, image->colormap);
  return image->priv->writeAt(0, h, HEADER_SIZE);
}

// Common part of iopen and fiopen. It takes over the descriptor: the failure paths close it,
// directly or through iclose, so callers must not close it again. The argument list is read only
// for a mode starting with w.
IMAGE* openImage(int fd, const char* mode, va_list ap) {
  if (fd < 0 || !mode) {
    report("iopen: can't open the image file");
    if (fd >= 0) close(fd);
    return nullptr;
  }
  IMAGE* image = new IMAGE();
  image->priv = new IMAGE_PRIVATE();
  IMAGE_PRIVATE* priv = image->priv;
  priv->fd = fd;
  if (mode[0] == 'w') {
    priv->writing = true;
    unsigned type = va_arg(ap, unsigned);
    unsigned dim = va_arg(ap, unsigned);
    unsigned xsize = va_arg(ap, unsigned);
    unsigned ysize = va_arg(ap, unsigned);
    unsigned zsize = va_arg(ap, unsigned);
    unsigned bpp = BPP(type);
    // The limits are tested on the full values, since narrowing first would turn 65536 into 0.
    // Rows and channels of 0 pass here because the dimension may replace them with 1 just below;
    // what is still 0 then is refused.
    bool ok = (bpp == 1 || bpp == 2) && (ISRLE(type) || ISVERBATIM(type)) && dim >= 1 &&
              dim <= 3 && xsize >= 1 && xsize <= 65535 && ysize <= 65535 && zsize <= 65535;
    if (dim == 1) ysize = 1;
    if (dim < 3) zsize = 1;
    if (!ok || ysize == 0 || zsize == 0) {
      report("iopen: bad image description for writing");
      iclose(image);
      return nullptr;
    }
    image->imagic = IMAGIC;
    image->type = (unsigned short)type;
    image->dim = (unsigned short)dim;
    image->xsize = (unsigned short)xsize;
    image->ysize = (unsigned short)ysize;
    image->zsize = (unsigned short)zsize;
    image->colormap = CM_NORMAL;
    if (ISRLE(type)) {
      priv->rowStart.assign(tableLength(image), 0);
      priv->rowSize.assign(tableLength(image), 0);
      // Encoded rows go behind the header and both tables: 9 rows of 3 channels give 27 entries,
      // so the first row starts at 512 + 216 = 728.
      priv->appendAt = off_t(HEADER_SIZE + tableLength(image) * 8);
    }
    return image;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    report("iopen: can't read the image file");
    iclose(image);
    return nullptr;
  }
  priv->fileSize = st.st_size;
  if (!readHeader(image)) {
    iclose(image);
    return nullptr;
  }
  return image;
}

}  // namespace

extern "C" {

IMAGE* iopen(const char* file, const char* mode, ...) {
  if (!file || !mode) return nullptr;
  bool writing = mode[0] == 'w';
  int fd = writing ? open(file, O_RDWR | O_CREAT | O_TRUNC, 0666) : open(file, O_RDONLY);
  if (fd < 0) {
    report("iopen: can't open %s: %s", file, strerror(errno));
    return nullptr;
  }
  va_list ap;
  va_start(ap, mode);
  IMAGE* image = openImage(fd, mode, ap);
  va_end(ap);
  return image;
}

IMAGE* fiopen(int fd, const char* mode, ...) {
  va_list ap;
  va_start(ap, mode);
  IMAGE* image = openImage(fd, mode, ap);
  va_end(ap);
  return image;
}

// Rows may be fetched in any order. Null arguments and an image opened for writing give -1 without
// a message. After a corrupt row the buffer may be partly overwritten.
int getrow(IMAGE* image, unsigned short* buffer, unsigned int y, unsigned int z) {
  if (!image || !buffer || image->priv->writing) return -1;
  if (y >= image->ysize || z >= image->zsize) {
    report("getrow: row %u of channel %u is outside the image", y, z);
    return -1;
  }
  IMAGE_PRIVATE* priv = image->priv;
  unsigned bpp = bytesPerSample(image);
  unsigned xsize = image->xsize;
  if (ISRLE(image->type)) {
    size_t index = y + size_t(z) * image->ysize;
    uint32_t start = priv->rowStart[index];
    uint32_t length = priv->rowSize[index];
    // An encoded row never needs more than two codes per sample and an end.
    if (length > (2 * size_t(xsize) + 2) * bpp + 256) {
      report("getrow: run-length row too long");
      return -1;
    }
    priv->encoded.resize(length);
    if (!priv->readAt(start, priv->encoded.data(), length)) {
      report("getrow: can't read row %u of channel %u", y, z);
      return -1;
    }
    bool ok = bpp == 1 ? expandRow<unsigned char>(priv->encoded.data(), length, buffer, xsize)
                       : expandRow<unsigned short>(priv->encoded.data(), length, buffer, xsize);
    if (!ok) {
      report("getrow: corrupt run-length row %u of channel %u", y, z);
      return -1;
    }
    return int(xsize);
  }
  // The first factor is widened to compute the product in 64 bits. With 37 by 9 one-byte samples,
  // row 2 of channel 1 starts at 512 + (9 + 2) * 37 = 919.
  off_t offset = off_t(HEADER_SIZE + (uint64_t(z) * image->ysize + y) * xsize * bpp);
  priv->encoded.resize(size_t(xsize) * bpp);
  if (!priv->readAt(offset, priv->encoded.data(), priv->encoded.size())) {
    report("getrow: can't read row %u of channel %u", y, z);
    return -1;
  }
  const unsigned char* raw = priv->encoded.data();
  if (bpp == 1) {
    for (unsigned x = 0; x < xsize; x++) buffer[x] = raw[x];
  } else {
    for (unsigned x = 0; x < xsize; x++) buffer[x] = get16(raw + 2 * x);
  }
  return int(xsize);
}

// Verbatim rows go to their fixed place and can be overwritten. Run-length rows are appended as
// they come and found through the tables, so putting a row twice leaves the first encoding in the
// file, no longer referred to.
int putrow(IMAGE* image, const unsigned short* buffer, unsigned int y, unsigned int z) {
  if (!image || !buffer || !image->priv->writing) return -1;
  if (y >= image->ysize || z >= image->zsize) {
    report("putrow: row %u of channel %u is outside the image", y, z);
    return -1;
  }
  IMAGE_PRIVATE* priv = image->priv;
  unsigned bpp = bytesPerSample(image);
  unsigned xsize = image->xsize;
  if (ISRLE(image->type)) {
    size_t room = 2 * size_t(xsize) + 2;
    size_t bytes;
    priv->encoded.resize(room * bpp);
    if (bpp == 1) {
      bytes = compressRow<unsigned char>(buffer, priv->encoded.data(), xsize);
    } else {
      // Two-byte codes are built in the machine's byte order and then stored big-endian, counts
      // and samples alike.
      std::vector<unsigned short> codes(room);
      size_t n = compressRow<unsigned short>(buffer, codes.data(), xsize);
      for (size_t k = 0; k < n; k++) put16(&priv->encoded[2 * k], codes[k]);
      bytes = 2 * n;
    }
    size_t index = y + size_t(z) * image->ysize;
    // The table stores offsets in 32 bits. Testing before the update leaves the tables unchanged
    // when a row is refused.
    if (uint64_t(priv->appendAt) + bytes > 0xffffffffu) {
      report("putrow: image file too large");
      return -1;
    }
    priv->rowStart[index] = uint32_t(priv->appendAt);
    priv->rowSize[index] = uint32_t(bytes);
    if (!priv->writeAt(priv->appendAt, priv->encoded.data(), bytes)) return -1;
    priv->appendAt += off_t(bytes);
    return int(xsize);
  }
  priv->encoded.resize(size_t(xsize) * bpp);
  unsigned char* raw = priv->encoded.data();
  if (bpp == 1) {
    for (unsigned x = 0; x < xsize; x++) raw[x] = (unsigned char)buffer[x];
  } else {
    for (unsigned x = 0; x < xsize; x++) put16(raw + 2 * x, buffer[x]);
  }
  off_t offset = off_t(HEADER_SIZE + (uint64_t(z) * image->ysize + y) * xsize * bpp);
  if (!priv->writeAt(offset, raw, priv->encoded.size())) return -1;
  return int(xsize);
}

// Does nothing for an image being read. More rows may be put afterwards; a later iflush or iclose
// writes the header and tables again.
int iflush(IMAGE* image) {
  if (!image) return -1;
  IMAGE_PRIVATE* priv = image->priv;
  if (!priv->writing) return 0;
  // The full sample range: readers that scale by the header keep the values.
  image->min = 0;
  image->max = bytesPerSample(image) == 2 ? 65535 : 255;
  // Going back to offset 0 first pushes out rows still buffered; the tables then follow the header
  // directly and share its buffer.
  bool ok = writeHeader(image);
  if (ISRLE(image->type)) {
    size_t n = tableLength(image);
    std::vector<unsigned char> raw(n * 8);
    for (size_t i = 0; i < n; i++) {
      put32(&raw[4 * i], priv->rowStart[i]);
      put32(&raw[4 * (n + i)], priv->rowSize[i]);
    }
    ok = priv->writeAt(HEADER_SIZE, raw.data(), raw.size()) && ok;
  } else {
    // A verbatim image is as long as its data, even with rows left unwritten.
    off_t size = off_t(HEADER_SIZE + uint64_t(image->xsize) * image->ysize * image->zsize *
                                         bytesPerSample(image));
    // Flushed before fstat, because the file size has to include the buffered rows. A regular file
    // that is still too short is then extended, and the added part reads as zeros.
    ok = priv->flushPending() && ok;
    struct stat st;
    if (fstat(priv->fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < size)
      ok = ftruncate(priv->fd, size) == 0 && ok;
  }
  ok = priv->flushPending() && ok;
  return ok && !priv->failed ? 0 : -1;
}

// Frees the image even when it returns -1, so the pointer is invalid afterwards. Late write errors
// show up in this result.
int iclose(IMAGE* image) {
  if (!image) return -1;
  int result = iflush(image);
  if (image->priv->fd >= 0 && close(image->priv->fd) != 0) result = -1;
  delete image->priv;
  delete image;
  return result;
}

void isetname(IMAGE* image, const char* name) {
  if (!image || !name) return;
  // strncpy fills the remainder with zeros, so nothing of a longer earlier name reaches the
  // header.
  strncpy(image->name, name, 79);
  image->name[79] = 0;
}

void isetcolormap(IMAGE* image, int colormap) {
  if (image) image->colormap = unsigned(colormap);
}

void i_seterror(void (*handler)(char* message)) {
  errorHandler = handler ? handler : defaultErrorHandler;
}

}  // extern "C"
