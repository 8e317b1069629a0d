// Watching the record blocks (vertices, beads and polygons) for writes.
// While watched the blocks are read-only: the first write to any record, by
// any code on any thread, lifts that and counts a change, so a drawing made
// from the records is known to be still good without walking them. The
// kernel's copies into a record lift it first (store/RecordKernelWrites).
// TV_RECORD_WATCH=off turns the watch off (a debugger stops at the first
// write's fault otherwise).
#pragma once

#include <cstddef>

// Makes the record blocks read-only until the next write to them; returns
// the count of changes now, or -1 when they cannot be watched (turned off,
// the fault handler could not be set, too many blocks, or mprotect refused).
long WatchRecordWrites();

// Whether nothing was written to the records, and no block was mapped or
// unmapped, since WatchRecordWrites returned `mark`.
bool RecordsUnchangedSince(long mark);

// Lifts the watch, counting a change: a signal handler that blocks SIGSEGV
// (or a thread that does) calls it before it writes a record, for the fault
// of a blocked SIGSEGV ends the program. Only atomics and mprotect.
void LiftRecordWatch();
// Lifts the watch when the bytes from `at`, about to be written, overlap a
// watched block.
void LiftRecordWatchOver(void *at, size_t bytes);

// The store mapped a block: the watch is lifted and a change counted.
void RecordBlockMapped();
// The store is about to unmap its blocks (no other thread taking records):
// as RecordBlockMapped, and the blocks are forgotten.
void RecordBlocksUnmapping();
