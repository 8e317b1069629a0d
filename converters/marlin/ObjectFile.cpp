#include "ObjectFile.h"

#include <Inventor/SoDB.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "ChunkReader.h"
#include "MarlinState.h"
#include "tv_textscan.h"

namespace marlin {

namespace {

uint32_t bigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The chunks in file order until the bytes counted from the form type reach
// the form's length, each known one handed to its reader. `at` is where the
// first chunk starts.
void readChunks(const unsigned char* data, size_t size, size_t at, uint32_t formLength) {
  uint64_t counted = 4;
  while (counted < formLength) {
    if (size - at < 8) error("Truncated FORM chunk");
    std::string id(reinterpret_cast<const char*>(data + at), 4);
    uint32_t length = bigEndian32(data + at + 4);
    at += 8;
    if (length > size - at) error("Truncated " + id + " chunk");
    ChunkReader chunk(id, data + at, length);
    if (id == "PNTS") read_pnts(chunk);
    else if (id == "POLS") read_pols(chunk);
    else if (id == "SRFS") read_srfs(chunk);
    else if (id == "SURF") read_surf(chunk);
    at += length;
    counted += 8 + uint64_t(length);
  }
}

}  // namespace

void readObjectFile(const char* path) {
  // The readers only read the bytes: the disk cache's pages serve as they are.
  tvtext::FileText file;
  if (!file.readShared(path))
    error(format(file.opened() ? "Cannot read %s: %s" : "Cannot open %s: %s", path, std::strerror(errno)));
  SoDB::init();

  const unsigned char* data = reinterpret_cast<const unsigned char*>(file.begin());
  size_t size = file.size();
  // From here every error names the file; a newer LightWave object is said
  // to be one.
  setReadingFile(path);
  if (size < 4 || std::memcmp(data, "FORM", 4) != 0) error("Not an IFF file (Missing FORM tag)");
  if (size >= 12 && (std::memcmp(data + 8, "LWO2", 4) == 0 || std::memcmp(data + 8, "LWO3", 4) == 0))
    error(format("LightWave %.4s object (LightWave 6 and later): only LWOB objects are read",
                 reinterpret_cast<const char*>(data + 8)));
  if (size < 12 || std::memcmp(data + 8, "LWOB", 4) != 0) error("Not a lightwave object (Missing LWOB tag)");

  resetState();
  root = new SoSeparator;
  root->ref();
  readChunks(data, size, 12, bigEndian32(data + 4));
  setReadingFile(nullptr);
}

}  // namespace marlin
