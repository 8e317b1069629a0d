/*
 * Reports a short chunk through error(), keeping MarlinState.h out of the header.
 */
#include "ChunkReader.h"

#include "MarlinState.h"

namespace marlin {

void ChunkReader::truncated() const { error("Truncated " + id_ + " chunk"); }

}  // namespace marlin
