// marlin: converts one LightWave object file (IFF form "LWOB") into an ASCII
// Open Inventor scene on the standard output.
//
//   marlin file.lwob > file.iv
#include <Inventor/SoDB.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ChunkReader.h"
#include "MarlinState.h"

using namespace marlin;

static bool readTag(std::FILE* in, char tag[4]) { return std::fread(tag, 1, 4, in) == 4; }

static bool readLength(std::FILE* in, uint32_t& length) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, in) != 4) return false;
  length = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  return true;
}

// Reads the chunks in file order until the bytes counted from the form type
// reach the form's length, handing the known ones to their readers.
static void readChunks(std::FILE* in, uint32_t formLength) {
  std::vector<unsigned char> bytes;
  uint64_t counted = 4;
  while (counted < formLength) {
    char tag[4];
    uint32_t length;
    if (!readTag(in, tag) || !readLength(in, length)) error("Truncated FORM chunk");
    std::string id(tag, 4);
    readChunkBytes(in, id, length, bytes);
    ChunkReader chunk(id, bytes);
    if (id == "PNTS") read_pnts(chunk);
    else if (id == "POLS") read_pols(chunk);
    else if (id == "SRFS") read_srfs(chunk);
    else if (id == "SURF") read_surf(chunk);
    counted += 8 + uint64_t(length);
  }
}

int main(int argc, char** argv) {
  if (argc != 2) error("Usage: marlin file.lwob [> file.iv]");
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) error(format("Cannot open %s: %s", argv[1], std::strerror(errno)));
  SoDB::init();

  char tag[4];
  uint32_t formLength = 0;
  if (!readTag(in, tag) || std::memcmp(tag, "FORM", 4) != 0)
    error("Not an IFF file (Missing FORM tag)");
  if (!readLength(in, formLength) || !readTag(in, tag) || std::memcmp(tag, "LWOB", 4) != 0)
    error("Not a lightwave object (Missing LWOB tag)");

  resetState();
  root = new SoSeparator;
  root->ref();
  readChunks(in, formLength);
  std::fclose(in);

  assembleScene();
  writeScene(stdout);
  if (std::ferror(stdout) || std::fflush(stdout) != 0)
    error(format("Cannot write the scene: %s", std::strerror(errno ? errno : EIO)));
  std::fprintf(stderr, "lw->iv conversion done.\n");
  resetState();
  return 0;
}
