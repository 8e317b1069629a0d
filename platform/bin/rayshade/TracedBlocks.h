// The part of an image POV-Ray has traced so far, read from the render state
// file it keeps beside its output while it traces (and deletes when done).
// The file is a header followed by messages ("POVRAYMS", a version, the size
// of the body, a stream tag, the body); each message that carries a block of
// pixels gives the block's rectangle and its colours as floats.
#pragma once

#include <stddef.h>

#include <string>

#include "Ppm.h"

namespace rayshade {

class TracedBlocks {
 public:
  // An image of the render's size, black where nothing is traced yet.
  TracedBlocks(int width, int height);

  // Paints the blocks of the complete messages in bytes from the last one
  // read on; returns how many blocks were new. Bytes are the whole file as
  // it stands: a message still being written is left for the next call.
  int paint(const std::string& bytes);
  // The same with the file read from disk (no blocks when it is missing).
  int paintFile(const std::string& path);

  const RgbImage& image() const { return image_; }

 private:
  // Paints from the file's bytes [base, base + size), next_ lying in them.
  int paintFrom(const char* data, size_t size, size_t base);
  bool paintMessage(const unsigned char* body, size_t size);

  RgbImage image_;
  size_t next_ = 0;   // where the next message is looked for
};

}  // namespace rayshade
