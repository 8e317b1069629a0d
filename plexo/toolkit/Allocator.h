// Tracked allocator: every dynamic block of the modeller goes through these.
// With tracking on, each live block is recorded so that the blocks left
// unfreed at the end can be listed (and dumped). Misuse is reported on the
// error stream and survived.
#pragma once

void *Allocate(unsigned size);
void *Reallocate(void *old, unsigned size);
void Free(void *block);
char *CopyOfString(const char *text);

// Sets the tracking value: 0 off, 1 on, any other value on with a trap size.
// Only takes effect on the developer machine.
void MemoryTracking(unsigned value);
unsigned MemoryInUse();
void AnalyseMemory(int dump);
void Dump(const unsigned char *base, int length);
