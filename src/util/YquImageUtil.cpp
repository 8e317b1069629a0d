/*
 * Loads image files into memory records, writes records back, and identifies, measures, converts
 * and shows image files, with the SGI image as the common form. A read tries the file as SGI
 * first; if it is something else, an import row chosen by name or content converts it into a
 * temporary SGI image, and the same readers run on that. Saving goes the other way through an
 * export row. The steps report to each other through _errorType and the damaged flag, and
 * readImage picks its next step from them, so changing an error value changes the control flow
 * too.
 */
#include "YquImageUtil.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "YquImageConverters.h"
#include "YquScratch.h"
#include "TargaHeader.h"
#include "YquSystem.h"
#include "sgiimage.h"

int YquImageUtil::_errorType = 0;

namespace {

// --- content tests of the import table

// Reads the first n bytes; false (error 0) when the file can't be opened,
// false when it is shorter.
bool readStart(const char* file, unsigned char* bytes, size_t n) {
  FILE* in = file ? fopen(file, "rb") : nullptr;
  if (!in) {
    YquImageUtil::_errorType = 0;
    return false;
  }
  size_t got = fread(bytes, 1, n, in);
  fclose(in);
  return got == n;
}

int isJpeg(const char* file) {
  unsigned char b[2];
  // A JPEG stream starts with the marker bytes 255, 216.
  return readStart(file, b, 2) && b[0] == 255 && b[1] == 216;
}

int isGif(const char* file) {
  unsigned char b[3];
  return readStart(file, b, 3) && memcmp(b, "GIF", 3) == 0;
}

int isPpm(const char* file) {
  unsigned char b[2];
  // P3 is the text form and P6 the binary form of a colour image; the grey and bitmap variants of
  // the family are refused.
  return readStart(file, b, 2) && b[0] == 'P' && (b[1] == '3' || b[1] == '6');
}

int isSun(const char* file) {
  unsigned char b[32];
  if (!readStart(file, b, 32)) return 0;
  // The header is a run of big-endian 32-bit words, put together byte by byte so that the
  // machine's own byte order doesn't matter. Word 3 is bytes 12 to 15: 0, 0, 0, 24 gives depth 24.
  auto word = [&](int i) {
    return unsigned(b[4 * i]) << 24 | unsigned(b[4 * i + 1]) << 16 | unsigned(b[4 * i + 2]) << 8 |
           b[4 * i + 3];
  };
  unsigned depth = word(3), mapLength = word(7);
  // An 8-bit image is accepted only with a colour map; the other accepted depths need none.
  if (depth == 8) return mapLength != 0;
  return depth == 1 || depth == 24;
}

int isTarga(const char* file) {
  FILE* in = file ? fopen(file, "rb") : nullptr;
  if (!in) {
    YquImageUtil::_errorType = 0;
    return 0;
  }
  TargaHeader header;
  // Targa files have no signature at the start, so the test asks instead whether the header makes
  // sense and the file is long enough for what it announces.
  bool ok = header.read(in) && header.mapBytes() >= 0;
  // The identification field and the colour map must be there.
  if (ok && fseek(in, header.idLength + header.mapBytes(), SEEK_CUR) == 0) {
    // Seeking beyond the end of a file succeeds, so the position reached has to be compared with
    // the real length. With 18 header bytes and a 768-byte map, a 500-byte file ends before
    // position 786 and is refused.
    long here = ftell(in);
    fseek(in, 0, SEEK_END);
    ok = ftell(in) >= here;
  }
  ok = ok && header.typeKnown();
  fclose(in);
  return ok;
}

// getImageFormat runs the tests in this order, so JPEG content without a telling file name is
// reported as "jpg", the first of the two JPEG rows. convertFrom returns pointers to these
// extension strings, which live as long as the program and must not be freed.
const YquImageConvertor importTable[] = {
    {"jpg", "JPEG", isJpeg, fromjpeg},
    {"jpeg", "JPEG", isJpeg, fromjpeg},
    {"gif", "Compuserve GIF", isGif, fromgif},
    {"tga", "Type 2 targa", isTarga, fromtarga},
    {"ppm", "ppm format", isPpm, fromppm},
    {"ras", "Sun rasterfile", isSun, fromsun},
};

// Rows are chosen by extension alone: convertTo doesn't run the tests, which ask whether the input
// is an SGI image.
const YquImageConvertor exportTable[] = {
    {"jpg", "JPEG", YquImageUtil::isInDefaultFormat, tojpeg},
    {"jpeg", "JPEG", YquImageUtil::isInDefaultFormat, tojpeg},
    {"gif", "Compuserve GIF", YquImageUtil::isInDefaultFormat, togif},
    {"targa", "Type 2 targa", YquImageUtil::isInDefaultFormat, totarga},
    {"ppm", "ppm format", YquImageUtil::isInDefaultFormat, toppm},
    {"ras", "Sun rasterfile", YquImageUtil::isInDefaultFormat, tosun},
    {"ps", "Adobe PostScript", YquImageUtil::isInDefaultFormat, tops},
    {"bw", "SGI black & white", YquImageUtil::isInDefaultFormat, tobw},
    {"sgi", "SGI rgb", YquImageUtil::isInDefaultFormat, nullptr},
    {"rgb", "SGI rgb", YquImageUtil::isInDefaultFormat, nullptr},
};

const int IMPORT_ROWS = int(sizeof importTable / sizeof importTable[0]);
const int EXPORT_ROWS = int(sizeof exportTable / sizeof exportTable[0]);

int findRow(const YquImageConvertor* table, int rows, const char* extension) {
  if (!extension) return -1;
  for (int i = 0; i < rows; i++) {
    // The comparison ignores case, so "JPG" finds the "jpg" row. A null extension or an unknown
    // one gives -1, which callers must check before indexing a table.
    if (strcasecmp(table[i].extension, extension) == 0) return i;
  }
  return -1;
}

// The temporary SGI image of one conversion, in a private folder of the
// scratch folder named after the user; removed with the folder at the end.
class TemporaryImage {
 public:
  // mkdtemp replaces the six X characters with a unique ending and creates the folder for this
  // user only. When it fails, folder_ stays empty, ok() is false and the destructor does nothing.
  TemporaryImage() {
    const char* user = getenv("LOGNAME");
    std::string name = std::string(".tmpImage_") + (user && *user ? user : "unknown") + "XXXXXX";
    char folder[1024];
    YquScratch::path(name.c_str(), folder);
    if (mkdtemp(folder)) {
      folder_ = folder;
      path_ = folder_ + "/image.sgi";
    }
  }
  ~TemporaryImage() {
    if (folder_.empty()) return;
    // rmdir removes only an empty folder, so the image has to go first. A converter may already
    // have removed it; unlink then fails without consequence.
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  bool ok() const { return !folder_.empty(); }
  const char* path() const { return path_.c_str(); }
  void remove() const { unlink(path_.c_str()); }

 private:
  std::string folder_, path_;
};

void outOfMemory() {
  fputs("Out of memory!\n", stderr);
  YquImageUtil::_errorType = 2;
}

// Makes a record that either owns new pixels or borrows the caller's buffer. A null buffer means
// "allocate", so a caller with a lent buffer must rule out null beforehand. On failure nothing is
// left allocated and error 2 is set.
YquImageRec* newRecord(int width, int height, int origWidth, int origHeight, int channels,
                       unsigned char* buffer) {
  YquImageRec* record = static_cast<YquImageRec*>(calloc(1, sizeof(YquImageRec)));
  if (!record) {
    outOfMemory();
    return nullptr;
  }
  record->width = width;
  record->height = height;
  record->origWidth = origWidth;
  record->origHeight = origHeight;
  record->channels = channels;
  // The product is formed in size_t because int is too small: 32767 x 32767 x 3 is 3221028867,
  // above the largest 32-bit int.
  record->pixels = buffer ? buffer : static_cast<unsigned char*>(malloc(size_t(width) * height * 3));
  if (!record->pixels) {
    free(record);
    outOfMemory();
    return nullptr;
  }
  return record;
}

// A sample as a byte: the value itself for one-byte images, the high byte
// for two-byte images.
inline unsigned char toByte(unsigned short sample, unsigned bytesPerSample) {
  // A two-byte sample of 0xAB12 becomes 0xAB.
  return bytesPerSample == 2 ? (unsigned char)(sample >> 8) : (unsigned char)sample;
}

// Opens an SGI image for reading with the image library; error 0 when the
// file can't be opened, 3 when it is no readable SGI image.
IMAGE* openSgi(const char* file, bool reportOpenFailure) {
  // The trial fopen separates a file that can't be opened (error 0) from one that opens but isn't
  // SGI (error 3). iopen alone returns null for both, and readImage starts a conversion only on
  // error 3.
  FILE* probe = fopen(file, "rb");
  if (!probe) {
    if (reportOpenFailure) perror(file);
    YquImageUtil::_errorType = 0;
    return nullptr;
  }
  fclose(probe);
  IMAGE* image = iopen(file, "r");
  if (!image) YquImageUtil::_errorType = 3;
  return image;
}

// Set when the last direct or fitted read met an SGI image with broken rows.
bool damaged = false;

// Broken rows set error 3, the same value as "not an SGI image". The damaged flag tells the two
// apart, so that readImage and readFittedImage stop instead of handing a damaged SGI file to the
// import converters.
void reportDamaged(const char* file) {
  fprintf(stderr, "%s: damaged image data\n", file);
  damaged = true;
  YquImageUtil::_errorType = 3;
}

// The direct reader: the whole image at its size. Error 5 for a grey image
// when colour is asked.
YquImageRec* readDirect(const char* file, int colour, const char* format) {
  damaged = false;
  IMAGE* image = openSgi(file, true);
  if (!image) return nullptr;
  // The size is checked before the record is allocated, so an oversized image costs no memory.
  if (image->xsize > YquImageUtil::kLongestSide || image->ysize > YquImageUtil::kLongestSide) {
    fprintf(stderr, "%s: %u x %u pixels, more than %d on a side\n", file, unsigned(image->xsize),
            unsigned(image->ysize), YquImageUtil::kLongestSide);
    iclose(image);
    YquImageUtil::_errorType = 6;
    return nullptr;
  }
  // Grey with colour asked isn't read here: error 5 makes readImage repeat the read with
  // readFitted, which reports the expanded image as 3 channels.
  if (image->zsize == 1 && colour) {
    iclose(image);
    YquImageUtil::_errorType = 5;
    return nullptr;
  }
  unsigned width = image->xsize, height = image->ysize, channels = image->zsize;
  YquImageRec* record = newRecord(int(width), int(height), int(width), int(height),
                                  int(channels), nullptr);
  if (!record) {
    iclose(image);
    return nullptr;
  }
  snprintf(record->format, sizeof record->format, "%s", format);
  std::vector<unsigned short> rows[3];
  unsigned bpp = BPP(image->type);
  for (auto& row : rows) row.resize(width);
  for (unsigned y = 0; y < height; y++) {
    for (unsigned z = 0; z < 3; z++) {
      // With fewer than three channels only plane 0 is read and then copied to red, green and
      // blue. With four, the last plane is never read, though the record still reports 4 channels.
      if ((z == 0 || channels >= 3) && getrow(image, rows[z].data(), y, z) < 0) {
        iclose(image);
        free(record->pixels);
        free(record);
        reportDamaged(file);
        return nullptr;
      }
    }
    // Rows are packed without padding: at width 10, row 2 starts at byte 60.
    unsigned char* out = record->pixels + size_t(y) * width * 3;
    for (unsigned x = 0; x < width; x++) {
      for (unsigned z = 0; z < 3; z++) *out++ = toByte(rows[channels >= 3 ? z : 0][x], bpp);
    }
  }
  iclose(image);
  return record;
}

// The fitting reader: the image scaled to width x height by taking the
// nearest source pixel (its own size when either is 0).
YquImageRec* readFitted(const char* file, int width, int height, int colour, int intoBuffer,
                        unsigned char* buffer, const char* format) {
  damaged = false;
  IMAGE* image = openSgi(file, false);
  if (!image) {
    // Replaces the error 0 that openSgi may have set; a failed open counts as an unreadable image
    // in this reader.
    YquImageUtil::_errorType = 3;
    return nullptr;
  }
  if (image->colormap != CM_NORMAL) {
    iclose(image);
    YquImageUtil::_errorType = 3;
    return nullptr;
  }
  int sourceWidth = image->xsize, sourceHeight = image->ysize, channels = image->zsize;
  // One missing side is enough to drop both: 200 x 0 gives the image's own size, not a
  // proportional one.
  if (width <= 0 || height <= 0) {
    width = sourceWidth;
    height = sourceHeight;
  }
  // newRecord would take the null buffer as a request to allocate, and the caller would wait for
  // pixels in a buffer of its own, so this is refused with error 2.
  if (intoBuffer && !buffer) {
    iclose(image);
    YquImageUtil::_errorType = 2;
    return nullptr;
  }
  // origWidth and origHeight keep the source size while width and height describe the pixels. Grey
  // is reported as 3 channels only when colour was asked; the pixels take three bytes each in both
  // cases.
  YquImageRec* record = newRecord(width, height, sourceWidth, sourceHeight,
                                  channels == 1 && colour ? 3 : channels,
                                  intoBuffer ? buffer : nullptr);
  if (!record) {
    iclose(image);
    return nullptr;
  }
  snprintf(record->format, sizeof record->format, "%s", format);
  std::vector<unsigned short> rows[3];
  for (auto& row : rows) row.resize(size_t(sourceWidth));
  std::vector<int> column(static_cast<size_t>(width));
  // Source columns are worked out once and reused for each row. Scaling 100 columns to 40 maps x =
  // 39 to 39 * 100 / 40 = 97; since x stays below width, the result stays below sourceWidth.
  for (int x = 0; x < width; x++) column[size_t(x)] = int(long(x) * sourceWidth / width);
  unsigned bpp = BPP(image->type);
  int planes = channels >= 3 ? 3 : 1;
  for (int y = 0; y < height; y++) {
    int sourceRow = int(long(y) * sourceHeight / height);
    for (int z = 0; z < planes; z++) {
      if (getrow(image, rows[z].data(), unsigned(sourceRow), unsigned(z)) < 0) {
        iclose(image);
        // A lent buffer belongs to the caller and must not be freed; it may already hold some of
        // the rows.
        if (!intoBuffer) free(record->pixels);
        free(record);
        reportDamaged(file);
        return nullptr;
      }
    }
    unsigned char* out = record->pixels + size_t(y) * width * 3;
    for (int x = 0; x < width; x++) {
      int from = column[size_t(x)];
      for (int z = 0; z < 3; z++) *out++ = toByte(rows[planes == 3 ? z : 0][size_t(from)], bpp);
    }
  }
  iclose(image);
  return record;
}

// The whole string is compared, so "core" is refused but "images/core" is not. A refusal leaves
// _errorType as it was.
bool refusedName(const char* file) {
  return !file || !*file || strcmp(file, "core") == 0 || strcmp(file, "README") == 0;
}

bool findable(const char* file) {
  if (!YquSystem::fileExists(nullptr, file, 0) || !YquSystem::fileIsReadable(file)) {
    YquImageUtil::_errorType = 0;
    return false;
  }
  return true;
}

void silentErrorHandler(char*) {}

}  // namespace

void YquImageUtil::initClass() {
  i_seterror(silentErrorHandler);
}

YquImageRec* YquImageUtil::readImage(const char* file, int colour, const char* format) {
  if (refusedName(file) || !findable(file)) return nullptr;
  YquImageRec* record = readDirect(file, colour, "sgi");
  // A damaged SGI file ends here; its error 3 would otherwise lead into the conversion below.
  if (record || damaged) return record;
  if (_errorType == 3) {
    TemporaryImage temporary;
    const char* extension = temporary.ok() ? convertFrom(file, temporary.path(), format, 0) : nullptr;
    if (!extension) {
      _errorType = 3;
      return nullptr;
    }
    // The record gets the import row's extension as its format, not "sgi", so the caller learns
    // what the file itself was.
    record = readDirect(temporary.path(), colour, extension);
    if (!record && _errorType == 5)
      record = readFitted(temporary.path(), 0, 0, 1, 0, nullptr, extension);
    // Error 6 is kept because it tells the caller the picture is too large. Other failures to read
    // the converted file become error 4.
    if (!record && _errorType != 6) {
      fputs("Internal error creating temporary file!", stderr);
      _errorType = 4;
    }
    return record;
  }
  // Size 0 x 0 keeps the image's own size; this second read is made only for the expansion to 3
  // channels.
  if (_errorType == 5) return readFitted(file, 0, 0, 1, 0, nullptr, "sgi");
  return nullptr;
}

YquImageRec* YquImageUtil::readFittedImage(const char* file, int width, int height, int colour,
                                           int intoBuffer, unsigned char* buffer,
                                           const char* format) {
  if (refusedName(file) || !findable(file)) return nullptr;
  YquImageRec* record = readFitted(file, width, height, colour, intoBuffer, buffer, "sgi");
  if (record || damaged) return record;
  // A small fitting of a large JPEG is made from the decoder's reduced
  // picture; the record still gives the file's own size.
  int jpegWidth = 0, jpegHeight = 0;
  // The shortcut needs a real target size and a format that is either open or JPEG. If one of its
  // steps fails, control falls through to the full conversion below.
  if (width > 0 && height > 0 && (!format || !strcmp(format, "jpg") || !strcmp(format, "jpeg")) && isJpeg(file) &&
      jpegSize(file, jpegWidth, jpegHeight)) {
    // Looks for the strongest reduction that is still at least as large as the target on both
    // sides. For 4000 x 3000 fitted to 600 x 400, 8 gives 500 x 375, which is too small, and 4
    // gives 1000 x 750, so 4 is used. At 1 there is nothing to gain.
    int divisor = 8;
    while (divisor > 1 && (jpegWidth / divisor < width || jpegHeight / divisor < height)) divisor /= 2;
    if (divisor > 1) {
      TemporaryImage reduced;
      if (reduced.ok() && fromjpegScaled(file, reduced.path(), divisor, nullptr)) {
        record = readFitted(reduced.path(), width, height, colour, intoBuffer, buffer, "jpg");
        if (record) {
          // readFitted recorded the size of the reduced picture, so the file's own size is put
          // back.
          record->origWidth = jpegWidth;
          record->origHeight = jpegHeight;
          return record;
        }
      }
    }
  }
  TemporaryImage temporary;
  const char* extension = temporary.ok() ? convertFrom(file, temporary.path(), format, 0) : nullptr;
  if (!extension) {
    _errorType = 3;
    return nullptr;
  }
  record = readFitted(temporary.path(), width, height, colour, intoBuffer, buffer, extension);
  if (!record) {
    fputs("Internal error creating temporary file!", stderr);
    _errorType = 4;
  }
  return record;
}

namespace {

int writeSgi(const YquImageRec* record, const char* file) {
  // The SGI header stores width, height and channel count in 16 bits each, hence the limit of
  // 65535.
  if (!record || !record->pixels || record->width <= 0 || record->height <= 0 ||
      record->channels <= 0 || record->width > 65535 || record->height > 65535 ||
      record->channels > 65535)
    return 0;
  // The pixels hold three bytes a pixel: an alpha channel the record
  // reports is not among them.
  int channels = record->channels < 3 ? record->channels : 3;
  IMAGE* image = iopen(file, "w", RLE(1), 3, record->width, record->height, channels);
  if (!image) return 0;
  std::vector<unsigned short> row(size_t(record->width));
  bool ok = true;
  for (int y = 0; y < record->height && ok; y++) {
    for (int z = 0; z < channels && ok; z++) {
      const unsigned char* plane = record->pixels + (size_t(y) * channels + z) * record->width;
      for (int x = 0; x < record->width; x++) row[size_t(x)] = plane[x];
      ok = putrow(image, row.data(), unsigned(y), unsigned(z)) >= 0;
    }
  }
  // iclose comes first in the expression so that the file is closed even after a failed row. It
  // also writes out what is still pending, so its result counts towards success.
  return iclose(image) == 0 && ok;
}

}  // namespace

int YquImageUtil::saveImage(YquImageRec* image, const char* file, const char* format) {
  if (!file || !format) return 0;
  // The native format is written directly; its export row has no converter and would fail in
  // convertFunc.
  if (strcmp(format, "sgi") == 0) return writeSgi(image, file);
  TemporaryImage temporary;
  if (!temporary.ok() || !writeSgi(image, temporary.path())) return 0;
  // convertTo removes the temporary image once the converter has run. If it refuses earlier, the
  // destructor of the temporary image does so.
  return convertTo(temporary.path(), file, format, 1);
}

namespace {

// The size of an opened image, which it closes; 0 for a colour-mapped one.
int sizeOf(IMAGE* image, int& width, int& height, int& channels) {
  // For a colour-mapped image the three results are left untouched, but the image is closed all
  // the same.
  int ok = image->colormap == CM_NORMAL;
  if (ok) {
    width = image->xsize;
    height = image->ysize;
    channels = image->zsize;
  }
  iclose(image);
  return ok;
}

}  // namespace

int YquImageUtil::getImageSize(const char* file, int& width, int& height, int& channels) {
  if (!file || !*file) return 0;
  IMAGE* image = iopen(file, "r");
  if (image) return sizeOf(image, width, height, channels);
  TemporaryImage temporary;
  // A file that isn't SGI is converted in full just to learn its size, so the call costs about as
  // much as the conversion.
  if (!temporary.ok() || !convertFrom(file, temporary.path(), nullptr, 0)) {
    _errorType = 3;
    return 0;
  }
  image = iopen(temporary.path(), "r");
  if (!image) {
    _errorType = 4;
    return 0;
  }
  return sizeOf(image, width, height, channels);
}

int YquImageUtil::getImageFormat(const char* file, char* extension, char* description) {
  if (!file || !extension || !description) return 0;
  if (isInDefaultFormat(file)) {
    snprintf(extension, 1024, "sgi");
    snprintf(description, 1024, "SGI rgb format");
    return 1;
  }
  // The row named by the file's extension is tried first and must pass its content test. A dot in
  // a folder name does no harm: "a.b/pic" yields "b/pic", which matches no row, and the search by
  // content takes over.
  const char* own = strrchr(file, '.');
  int row = findRow(importTable, IMPORT_ROWS, own ? own + 1 : nullptr);
  if (row >= 0 && importTable[row].test(file)) {
    // The extension is returned as the file name spells it, such as "JPG"; findRow still matches
    // it later.
    snprintf(extension, 1024, "%s", own + 1);
    getImageFormatDescription(own + 1, description);
    return 1;
  }
  for (int i = 0; i < IMPORT_ROWS; i++) {
    if (importTable[i].test(file)) {
      snprintf(extension, 1024, "%s", importTable[i].extension);
      snprintf(description, 1024, "%s", importTable[i].description);
      return 1;
    }
  }
  return 0;
}

int YquImageUtil::getImageFormatDescription(const char* extension, char* description) {
  if (!description) return 0;
  int row = findRow(exportTable, EXPORT_ROWS, extension);
  if (row >= 0) {
    snprintf(description, 1024, "%s", exportTable[row].description);
    return 1;
  }
  // Some names exist only in the import table: "tga" is found here, while the export table lists
  // the format as "targa".
  row = findRow(importTable, IMPORT_ROWS, extension);
  if (row >= 0) {
    snprintf(description, 1024, "%s", importTable[row].description);
    return 1;
  }
  return 0;
}

int YquImageUtil::isInDefaultFormat(const char* file) {
  if (!file) return 0;
  // A negative answer also sets _errorType, to 0 when the file can't be opened and to 3 when it
  // isn't SGI.
  IMAGE* image = openSgi(file, false);
  if (!image) return 0;
  iclose(image);
  return 1;
}

const char* YquImageUtil::convertFrom(const char* input, const char* output, const char* format,
                                      int removeInput) {
  if (!input || !output) {
    _errorType = 3;
    return nullptr;
  }
  // A leftover file must not pass for the result. Because the output is deleted before the input
  // is read, the two paths must not name the same file.
  unlink(output);
  int row = -1;
  if (format) {
    // A given format is taken at its word, without a content test; a wrong one shows up only when
    // the converter fails.
    row = findRow(importTable, IMPORT_ROWS, format);
  } else {
    char extension[1024], description[1024];
    if (getImageFormat(input, extension, description)) row = findRow(importTable, IMPORT_ROWS, extension);
  }
  if (row < 0) fprintf(stderr, "%s: not an image file of a known format\n", input);
  int ok = row >= 0 && convertFunc(row, input, output, nullptr, 0);
  // A failed converter may leave a partial file behind, which goes here. The input, by contrast,
  // is removed on request whether or not the conversion worked.
  if (!ok) unlink(output);
  if (removeInput) unlink(input);
  if (!ok) {
    _errorType = 3;
    return nullptr;
  }
  return importTable[row].extension;
}

int YquImageUtil::convertTo(const char* input, const char* output, const char* format,
                            int removeInput) {
  int row = findRow(exportTable, EXPORT_ROWS, format);
  if (row < 0 || !input || !output) {
    _errorType = 3;
    return 0;
  }
  // Checked before the converter runs, so an output that can't be written gives error 1 rather
  // than the general 3. On this early return the input stays, even with removeInput set.
  if (!YquSystem::fileIsWritable(output)) {
    _errorType = 1;
    return 0;
  }
  int ok = convertFunc(row, input, output, nullptr, 1);
  if (removeInput) unlink(input);
  if (!ok) {
    _errorType = 3;
    return 0;
  }
  return 1;
}

int YquImageUtil::convertFunc(int row, const char* input, const char* output, YquImageRec* image,
                              int exportFlag) {
  const YquImageConvertor* table = exportFlag ? exportTable : importTable;
  int rows = exportFlag ? EXPORT_ROWS : IMPORT_ROWS;
  // The bounds depend on exportFlag because the tables differ in length: row 8 exists only in the
  // export table. A null converter counts as a failure.
  if (row < 0 || row >= rows || !table[row].converter) return 0;
  return table[row].converter(input, output, image);
}

void YquImageUtil::view(const char* file, const char* format) {
  if (!file) return;
  if (isInDefaultFormat(file)) {
    display(file);
    return;
  }
  TemporaryImage temporary;
  if (!temporary.ok() || !convertFrom(file, temporary.path(), format, 0)) {
    _errorType = 3;
    return;
  }
  // The temporary image is deleted when this function returns, so the viewer is started while it
  // is still in scope.
  display(temporary.path());
}

void YquImageUtil::display(const char* file) {
  if (!file) return;
  const char* argv[] = {"ipaste", file, nullptr};
  YquSystem::run(argv, 1);
}

// The caller gets the table itself, not a copy: it must not free it and may read only the first
// count rows.
const YquImageConvertor* YquImageUtil::listFromConvertors(int& count) {
  count = IMPORT_ROWS;
  return importTable;
}

const YquImageConvertor* YquImageUtil::listToConvertors(int& count) {
  count = EXPORT_ROWS;
  return exportTable;
}
