// Watching the record blocks (vertices, beads and polygons) for writes.
// While watched the blocks are read-only: the first write to any record, by
// any code on any thread, lifts that and counts a change, so a drawing made
// from the records is known to be still good without walking them.
#pragma once

// Makes the record blocks read-only until the next write to them; returns
// the count of changes now, or -1 when they cannot be watched (the fault
// handler could not be set, too many blocks, or mprotect refused).
long WatchRecordWrites();

// Whether nothing was written to the records, and no block was mapped or
// unmapped, since WatchRecordWrites returned `mark`.
bool RecordsUnchangedSince(long mark);

// The store mapped a block: the watch is lifted and a change counted.
void RecordBlockMapped();
// The store is about to unmap its blocks (no other thread taking records):
// as RecordBlockMapped, and the blocks are forgotten.
void RecordBlocksUnmapping();
