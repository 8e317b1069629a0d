// Whether a vertex list holds one position twice, the way the duplicate-vertex
// merge compares positions: in single precision, -0 and +0 as one position,
// and a position with a NaN equal to nothing.
#pragma once

#include "store/format/ModelBuilder.h"

// The positions are hashed and sorted by the top bits of their hash into at
// most 256 buckets of some 4096 or more, each then searched with a table
// small enough to stay in the cache: passes in order over the list instead
// of a cache miss per vertex. Takes 8 bytes a vertex while it runs.
bool HoldsAPositionTwice(const modelformat::VertexList &list);
