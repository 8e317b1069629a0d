/*
 * Reads SGI images row by row and assembles them into one block of pixels. OpenImageForRead checks
 * the header and the file's size, and for run-length files loads the row tables, before a row can
 * be read. ReadImageRow then seeks to a row, reads it and, for run-length data, passes it to
 * ExpandImageRow. The ImageFile carries the state between calls, above all Offset, the tracked
 * file position that lets consecutive reads skip the seek. ReadImage runs the whole sequence and
 * closes the file itself.
 */
#include "store/ImageReader.h"

#include <cerrno>
#include <cstring>

#include "toolkit/Allocator.h"

namespace {

const int HeaderBytes = 152;
const int64_t DataStart = 512;
const unsigned short ImageMagic = 474;

unsigned short Get16(const unsigned char *p) { return (unsigned short)(p[0] << 8 | p[1]); }
unsigned Get32(const unsigned char *p) {
  return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | p[3];
}

// The high byte of Type tells the storage and the low byte the bytes per channel: 0x0102 is
// run-length with two bytes.
bool IsRunLength(const ImageFile *image) { return (image->Type & 0xff00) == 0x0100; }
int BytesPerChannel(const ImageFile *image) { return image->Type & 0xff; }

void SeekImage(ImageFile *image, int64_t offset) {
  if (image->Offset == offset) return;
  // A failed seek stores -1, which makes the next read fail and the next seek a real one.
  image->Offset = fseeko(image->File, off_t(offset), SEEK_SET) == 0 ? offset : -1;
}

bool ReadImageBytes(ImageFile *image, void *buffer, size_t count) {
  if (image->Offset < 0 || fread(buffer, 1, count, image->File) != count) {
    image->Offset = -1;
    return false;
  }
  image->Offset += int64_t(count);
  return true;
}

void SwapImageHeader(ImageFile *image) {
  SwapShortBytes(&image->Magic);
  SwapShortBytes(&image->Type);
  SwapShortBytes(&image->Dimension);
  SwapShortBytes(&image->XSize);
  SwapShortBytes(&image->YSize);
  SwapShortBytes(&image->ZSize);
  SwapLongBytes(&image->Min);
  SwapLongBytes(&image->Max);
  SwapLongBytes(&image->Unused);
  SwapLongBytes(&image->ColourMap);
}

// The header as stored (big-endian); swapped afterwards when the magic says so.
void ParseHeader(ImageFile *image, const unsigned char *h) {
  image->Magic = Get16(h);
  image->Type = Get16(h + 2);
  image->Dimension = Get16(h + 4);
  image->XSize = Get16(h + 6);
  image->YSize = Get16(h + 8);
  image->ZSize = Get16(h + 10);
  image->Min = Get32(h + 12);
  image->Max = Get32(h + 16);
  image->Unused = Get32(h + 20);
  // The last byte is overwritten with a null, so the name is terminated even if the file fills the
  // field.
  memcpy(image->Name, h + 24, 80);
  image->Name[79] = '\0';
  image->ColourMap = Get32(h + 104);
}

const char *const NotAnImage = "not an SGI image file";
const char *const UnreadableKind =
    "an image of a kind not read (verbatim or run-length, 1 or 2 bytes a channel, 1 to 4 channels)";
const char *const CutShort = "shorter than its header says";

bool HeaderIsSound(const ImageFile *image) {
  int storage = image->Type & 0xff00;
  int bytes = BytesPerChannel(image);
  return (storage == 0 || storage == 0x0100) && (bytes == 1 || bytes == 2) && image->Dimension >= 1 &&
         image->Dimension <= 3 && image->XSize > 0 && image->YSize > 0 && image->ZSize > 0 &&
         image->ZSize <= 4;
}

// One entry for each row of each channel.
unsigned TableEntries(const ImageFile *image) { return unsigned(image->YSize) * image->ZSize; }

bool ReadTables(ImageFile *image) {
  unsigned count = TableEntries(image);
  // Each entry takes 4 bytes in both tables: 100 rows of 3 channels give 300 entries, 2400 bytes,
  // ending at 2912. Testing this first avoids allocating for tables the file cannot hold.
  if (DataStart + int64_t(count) * 8 > image->FileSize) return false;
  image->RowStart = static_cast<uint32_t *>(Allocate(count * 4));
  image->RowSize = static_cast<uint32_t *>(Allocate(count * 4));
  unsigned char *raw = static_cast<unsigned char *>(Allocate(count * 8));
  SeekImage(image, DataStart);
  bool ok = ReadImageBytes(image, raw, size_t(count) * 8);
  for (unsigned i = 0; ok && i < count; i++) {
    image->RowStart[i] = Get32(raw + 4 * i);
    // All the row starts come first, then all the sizes, so the size of row i lies count entries
    // further on. On failure the two tables stay with the image for FreeImage to release.
    image->RowSize[i] = Get32(raw + 4 * (count + i));
    if (image->Swap) {
      SwapLongBytes(&image->RowStart[i]);
      SwapLongBytes(&image->RowSize[i]);
    }
  }
  Free(raw);
  return ok;
}

// Positions the file at row y of channel z; the table index for run-length
// files, -1 when the row is outside the image.
int64_t SeekImageRow(ImageFile *image, int y, int z) {
  if (image->Dimension < 3) z = 0;
  if (image->Dimension == 1) y = 0;
  if (y < 0 || z < 0 || y >= image->YSize || z >= image->ZSize) return -1;
  // Rows of one channel lie together: with 100 rows, row 5 of channel 2 has index 205.
  int64_t index = y + int64_t(z) * image->YSize;
  if (IsRunLength(image)) {
    SeekImage(image, image->RowStart[index]);
    return index;
  }
  SeekImage(image, DataStart + index * image->XSize * BytesPerChannel(image));
  return index;
}

void FreeImage(ImageFile *image) {
  if (image->File) fclose(image->File);
  if (image->RowBuffer) Free(image->RowBuffer);
  if (image->RowStart) Free(image->RowStart);
  if (image->RowSize) Free(image->RowSize);
  Free(image);
}

}  // namespace

void SwapShortBytes(unsigned short *value) { *value = (unsigned short)(*value >> 8 | *value << 8); }

void SwapLongBytes(unsigned *value) {
  unsigned v = *value;
  *value = v >> 24 | (v >> 8 & 0xff00) | (v << 8 & 0xff0000) | v << 24;
}

ImageFile *OpenImageForRead(const char *path, const char **fault) {
  const char *unused;
  if (!fault) fault = &unused;
  FILE *file = fopen(path, "rb");
  if (!file) {
    *fault = strerror(errno);
    return nullptr;
  }
  ImageFile *image = static_cast<ImageFile *>(Allocate(sizeof(ImageFile)));
  // Zeroed so that FreeImage can release a half-opened image, whose buffers are still null.
  memset(image, 0, sizeof(ImageFile));
  image->File = file;
  unsigned char header[HeaderBytes];
  bool ok = fread(header, 1, HeaderBytes, file) == size_t(HeaderBytes);
  *fault = ferror(file) ? strerror(errno) : NotAnImage;
  if (ok) {
    ParseHeader(image, header);
    if (image->Magic != ImageMagic) {
      unsigned short swapped = image->Magic;
      SwapShortBytes(&swapped);
      // ParseHeader reads the fields as big-endian, so a magic that matches only after swapping
      // marks a little-endian file. Swap is remembered for the tables and samples.
      if (swapped == ImageMagic) {
        image->Swap = 1;
        SwapImageHeader(image);
      }
    }
    ok = image->Magic == ImageMagic;
    if (ok && !HeaderIsSound(image)) {
      *fault = UnreadableKind;
      ok = false;
    }
  }
  if (ok) {
    // Sizes of dimensions the image does not have are set to 1, so the table and length sums below
    // count just the real rows.
    if (image->Dimension < 3) image->ZSize = 1;
    if (image->Dimension == 1) image->YSize = 1;
    ok = fseeko(file, 0, SEEK_END) == 0;
    image->FileSize = ok ? int64_t(ftello(file)) : 0;
    // The header read and the seek to the end moved the file without updating Offset; -1 forces a
    // real seek.
    image->Offset = -1;
  }
  if (ok && IsRunLength(image)) {
    ok = ReadTables(image);
    if (!ok) *fault = CutShort;
  } else if (ok) {
    // Worked out in 64 bits. An image of 100 by 50 with 3 one-byte channels needs 512 + 15000 =
    // 15512 bytes.
    int64_t needed = DataStart + int64_t(image->XSize) * image->YSize * image->ZSize * BytesPerChannel(image);
    ok = needed <= image->FileSize;
    if (!ok) *fault = CutShort;
  }
  if (!ok) {
    FreeImage(image);
    return nullptr;
  }
  // Four bytes a pixel and a little more for packet counts: a width of 128 gives (128 + 2) * 4 =
  // 520. ReadImageRow rejects longer stored rows.
  image->RowBufferSize = (unsigned(image->XSize) + image->XSize / 64) * 4;
  image->RowBuffer = static_cast<unsigned char *>(Allocate(image->RowBufferSize));
  SeekImage(image, DataStart);
  return image;
}

// Each packet starts with a count whose low 7 bits give the number of samples. With bit 0x80 set
// that many samples follow, otherwise one sample is repeated: 0x83 a b c writes a b c, and 0x05 v
// writes v five times. Decoding stops once width samples are out, and data left after that is
// ignored.
int ExpandImageRow(const unsigned char *data, unsigned length, int bytesPerChannel, unsigned char *buffer,
                   int width) {
  if (width == 0) return 0;
  unsigned values = length / unsigned(bytesPerChannel);
  const unsigned short *wide = reinterpret_cast<const unsigned short *>(data);
  auto value = [&](unsigned i) -> unsigned { return bytesPerChannel == 1 ? data[i] : wide[i]; };
  // A sample as a byte: a two-byte sample by its high byte (its low byte
  // alone is noise in the images other programs write).
  auto Byte = [&](unsigned v) { return (unsigned char)(bytesPerChannel == 1 ? v : v >> 8); };
  unsigned next = 0;
  int total = 0;
  while (total < width) {
    if (next >= values) return -1;
    unsigned count = value(next++);
    int n = int(count & 0x7f);
    // An empty packet is skipped and does not end the row.
    if (n == 0) continue;
    // Tested before anything is written, so the buffer never receives more than width samples.
    if (n > width - total) return -1;
    if (count & 0x80) {
      // next is at most values here, so the unsigned subtraction cannot wrap.
      if (unsigned(n) > values - next) return -1;
      for (int i = 0; i < n; i++) buffer[total++] = Byte(value(next++));
    } else {
      if (next >= values) return -1;
      unsigned char repeated = Byte(value(next++));
      memset(buffer + total, repeated, size_t(n));
      total += n;
    }
  }
  return width;
}

int ReadImageRow(ImageFile *image, unsigned char *buffer, int y, int z) {
  int64_t index = SeekImageRow(image, y, z);
  if (index < 0) return -1;
  int bytes = BytesPerChannel(image);
  int width = image->XSize;
  if (IsRunLength(image)) {
    uint32_t length = image->RowSize[index];
    // A stored row longer than the row buffer, or past the end of the file, is corrupt.
    if (length > image->RowBufferSize || int64_t(image->RowStart[index]) + length > image->FileSize) return -1;
    if (!ReadImageBytes(image, image->RowBuffer, length)) return -1;
    if (bytes == 2) {
      unsigned short *wide = reinterpret_cast<unsigned short *>(image->RowBuffer);
      // Converting in place works because each value is read from the same two bytes it is then
      // stored in.
      for (uint32_t i = 0; i < length / 2; i++) wide[i] = Get16(image->RowBuffer + 2 * i);
      if (image->Swap)
        for (uint32_t i = 0; i < length / 2; i++) SwapShortBytes(&wide[i]);
    }
    return ExpandImageRow(image->RowBuffer, length, bytes, buffer, width);
  }
  // Verbatim one-byte rows need no conversion and go straight into the caller's buffer.
  if (bytes == 1) return ReadImageBytes(image, buffer, size_t(width)) ? width : -1;
  // Two bytes a channel: the row buffer holds 4 bytes a pixel, room for these 2.
  if (!ReadImageBytes(image, image->RowBuffer, size_t(width) * 2)) return -1;
  for (int x = 0; x < width; x++) {
    const unsigned char *sample = image->RowBuffer + 2 * x;
    // A little-endian file stores the high byte second.
    buffer[x] = image->Swap ? sample[1] : sample[0];  // the high byte
  }
  return width;
}

void CloseImage(ImageFile *image) {
  if (image) FreeImage(image);
}

unsigned char *ReadImage(const char *path, int *width, int *height, int *channels) {
  ImageFile *image = OpenImageForRead(path);
  if (!image) return nullptr;
  *width = image->XSize;
  *height = image->YSize;
  *channels = image->ZSize;
  // Rounds up to a multiple of 4: 5 pixels of 3 channels take 15 bytes, stored as 16.
  unsigned rowLength = (unsigned(*width) * unsigned(*channels) + 3) & ~3u;
  unsigned char *row = static_cast<unsigned char *>(Allocate(unsigned(*width)));
  unsigned char *block = static_cast<unsigned char *>(Allocate(rowLength * unsigned(*height)));
  // Gives the padding at the row ends a defined value.
  memset(block, 0, size_t(rowLength) * unsigned(*height));
  bool ok = true;
  for (int z = 0; ok && z < *channels; z++) {
    for (int y = 0; ok && y < *height; y++) {
      ok = ReadImageRow(image, row, y, z) == *width;
      if (!ok) break;
      // Puts channel z at the mirrored place in the pixel: of 3 channels, channel 0 goes to byte 2
      // and channel 2 to byte 0.
      unsigned char *target = block + size_t(y) * rowLength + (*channels - 1 - z);
      for (int x = 0; x < *width; x++) target[size_t(x) * unsigned(*channels)] = row[x];
    }
  }
  CloseImage(image);
  Free(row);
  if (ok) return block;
  Free(block);
  return nullptr;
}

int IsAnImageFile(const char *path) { return ImageFileFault(path) == nullptr; }

// Opening tests the header, the tables and the file length but decodes no rows, so an image that
// passes can still fail in ReadImage on a corrupt row. The text is not the caller's to free, and
// one from strerror may be overwritten by a later call.
const char *ImageFileFault(const char *path) {
  const char *fault = nullptr;
  ImageFile *image = OpenImageForRead(path, &fault);
  if (!image) return fault;
  CloseImage(image);
  return nullptr;
}
