/*
 * Moves single rows between the converters and the SGI image library, and manages the life of an
 * import's output file. An importer first checks the declared size, then calls create(), puts rows
 * through image(), and ends with finish(). A non-null image_ means that a temporary file is open
 * and still has to be renamed or removed.
 */
#include "ImageRows.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gutil.h"

bool readRgbRow(IMAGE* image, unsigned y, RgbRow& row) {
  return getrgbrow(image, row.red.data(), row.green.data(), row.blue.data(), int(y)) == 0;
}

bool readGreyRow(IMAGE* image, unsigned y, std::vector<unsigned short>& row) {
  return getgreyrow(image, row.data(), int(y)) == 0;
}

bool importSizeAllowed(const char* converter, long width, long height) {
  // The sides are tested first, which keeps the product at 2^28 or less. 16384 x 1024 just passes;
  // 16384 x 1025 has too many pixels.
  if (width <= MaxImportSide && height <= MaxImportSide && width * height <= MaxImportPixels) return true;
  fprintf(stderr, "%s: a picture of %ld x %ld is larger than the import limit (%ld pixels a side, %ld in all)\n",
          converter, width, height, MaxImportSide, MaxImportPixels);
  return false;
}

bool SgiOutput::create(const char* path, long width, long height, bool grey) {
  // Abandons a picture still open from an earlier create(), so its temporary file is not left
  // behind.
  finish(false);
  if (!path || width < 1 || height < 1 || width > 65535 || height > 65535) return false;
  std::string temporary = std::string(path) + ".XXXXXX";
  int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) return false;
  // The mode a plainly created file would have; mkstemp gives 0600.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  image_ = fiopen(fd, "w", RLE(1), grey ? 2 : 3, unsigned(width), unsigned(height), grey ? 1 : 3);
  if (!image_) {  // the descriptor is closed with it
    unlink(temporary.c_str());
    return false;
  }
  target_ = path;
  temporary_ = temporary;
  return true;
}

bool SgiOutput::finish(bool ok) {
  // A second call finds no image and does nothing, so the destructor can't undo a finished
  // picture.
  if (!image_) return false;
  bool closed = iclose(image_) == 0;
  image_ = nullptr;
  // The close comes first because it can still report a write error, and only a completely written
  // file may replace the target.
  bool moved = ok && closed && rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!moved) unlink(temporary_.c_str());
  return moved;
}

bool putRgbRowFromTop(IMAGE* image, unsigned yFromTop, const RgbRow& row) {
  int y = int(yFromTop);
  return putfliprow(image, row.red.data(), y, 0) >= 0 &&
         putfliprow(image, row.green.data(), y, 1) >= 0 &&
         putfliprow(image, row.blue.data(), y, 2) >= 0;
}
