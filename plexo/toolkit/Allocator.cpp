/*
 * Wraps malloc, realloc and free and, while tracking is on, keeps a record of live blocks in a
 * hash table keyed by address. Allocation adds a record, Reallocate moves it and Free looks it up
 * before releasing, so MemoryInUse and AnalyseMemory only have to walk the table. Set the tracking
 * value before the first allocation: with tracking on, Free reports a block without a record as a
 * bad free and does not release it.
 */
#include "toolkit/Allocator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "toolkit/ProgramState.h"

namespace {

// The next link serves both a bucket's chain and the spare list; a null prev marks the head of a
// bucket.
struct TrackRecord {
  TrackRecord *next;
  TrackRecord *prev;
  void *base;
  unsigned size;
};

const int kBuckets = 512;
unsigned TrackingValue = 0;
// True until the first block is recorded; the lookups and walks then treat the table as empty.
bool FirstTrack = true;
TrackRecord *Buckets[kBuckets];
TrackRecord *SpareRecords = nullptr;

void MemoryError(const char *text) { fprintf(stderr, "Memory: %s!\n", text); }

void MemoryTrap(unsigned size) {
  printf("Trap: %u\n", size);
  fflush(stdout);
}

// Addresses within the same 1024 bytes share a bucket: 0x12345678 shifted is 0x48D15, whose low
// nine bits give 277. The mask is kBuckets - 1, so the two must change together.
int BucketOf(const void *base) {
  return static_cast<int>((reinterpret_cast<std::uintptr_t>(base) >> 10) & 511);
}

// Uses malloc directly, so that records are not tracked themselves. The fields are left unset;
// LinkRecord fills in all four.
TrackRecord *NewTrackRecord() {
  if (SpareRecords) {
    TrackRecord *record = SpareRecords;
    SpareRecords = record->next;
    return record;
  }
  return static_cast<TrackRecord *>(malloc(sizeof(TrackRecord)));
}

// Overwrites next, so the record must be out of its bucket first. Records are kept for reuse, not
// returned to the heap.
void FreeTrackRecord(TrackRecord *record) {
  record->next = SpareRecords;
  SpareRecords = record;
}

void LinkRecord(TrackRecord *record, void *base, unsigned size) {
  int bucket = BucketOf(base);
  record->prev = nullptr;
  record->next = Buckets[bucket];
  if (record->next) record->next->prev = record;
  Buckets[bucket] = record;
  record->base = base;
  record->size = size;
}

// Finds the bucket from record->base, which must therefore still hold the address it was linked
// under; MoveTrack unlinks before it relinks for that reason.
void UnlinkRecord(TrackRecord *record) {
  if (record->prev)
    record->prev->next = record->next;
  else
    Buckets[BucketOf(record->base)] = record->next;
  if (record->next) record->next->prev = record->prev;
}

TrackRecord *FindRecord(const void *base) {
  for (TrackRecord *record = Buckets[BucketOf(base)]; record; record = record->next)
    if (record->base == base) return record;
  return nullptr;
}

// If no record can be had, the caller still gets its block, but the block stays unrecorded.
void TrackBlock(void *base, unsigned size) {
  TrackRecord *record = NewTrackRecord();
  if (!record) {
    MemoryError("allocation failed");
    return;
  }
  if (FirstTrack) {
    memset(Buckets, 0, sizeof(Buckets));
    FirstTrack = false;
  }
  LinkRecord(record, base, size);
}

int UntrackBlock(void *base) {
  TrackRecord *record = FirstTrack ? nullptr : FindRecord(base);
  if (!record) {
    MemoryError("bad free");
    return 0;
  }
  UnlinkRecord(record);
  FreeTrackRecord(record);
  return 1;
}

void MoveTrack(void *oldBase, void *newBase, unsigned newSize) {
  TrackRecord *record = FirstTrack ? nullptr : FindRecord(oldBase);
  if (!record) {
    MemoryError("Bad reallocate - old base not found");
    return;
  }
  UnlinkRecord(record);
  LinkRecord(record, newBase, newSize);
}

void *AllocateBlock(unsigned size, int track) {
  if (size == 0) {
    MemoryError("Tried to allocate 0 bytes, NULL returned");
    return nullptr;
  }
  void *base = malloc(size);
  if (!base) {
    MemoryError("allocation failed");
    return nullptr;
  }
  if (track && TrackingValue) {
    TrackBlock(base, size);
    // A tracking value of 1 only means "on", so blocks of one byte never trap.
    if (size == TrackingValue && size != 1) MemoryTrap(size);
  }
  return base;
}

const char HexDigits[] = "0123456789ABCDEF";

char *PutHexByte(unsigned value, char *cursor) {
  *cursor++ = HexDigits[(value >> 4) & 15];
  *cursor++ = HexDigits[value & 15];
  return cursor;
}

// Takes at most 16 bytes: 6 offset digits, a space, 48 hex columns, 16 characters and the
// terminator make 72 of the 128 available.
void DumpLine(const unsigned char *base, int offset, int count) {
  char line[128];
  char *cursor = line;
  cursor = PutHexByte(offset >> 16, cursor);
  cursor = PutHexByte(offset >> 8, cursor);
  cursor = PutHexByte(offset, cursor);
  *cursor++ = ' ';
  for (int i = 0; i < count; i++) {
    cursor = PutHexByte(base[offset + i], cursor);
    *cursor++ = ' ';
  }
  // Three columns for each absent byte keep the text aligned: 5 bytes leave 33 blanks.
  for (int i = 0; i < 48 - 3 * count; i++) *cursor++ = ' ';
  for (int i = 0; i < count; i++) {
    unsigned char c = base[offset + i];
    *cursor++ = (c >= 32 && c <= 126) ? static_cast<char>(c) : '.';
  }
  *cursor = '\0';
  printf("%s\n", line);
}

}  // namespace

void *Allocate(unsigned size) { return AllocateBlock(size, 1); }

void *Reallocate(void *old, unsigned size) {
  if (!old) return Allocate(size);
  if (size == 0) {
    Free(old);
    // Reached for its message and null result; nothing is allocated.
    return AllocateBlock(0, 1);
  }
  void *base = realloc(old, size);
  // After a failed realloc the old block is still valid and still recorded, so the caller must
  // keep its old pointer.
  if (!base) {
    MemoryError("realloc failed");
    return nullptr;
  }
  if (TrackingValue) MoveTrack(old, base, size);
  return base;
}

void Free(void *block) {
  if (!block) {
    MemoryError("Tried to free a NULL pointer");
    return;
  }
  if (TrackingValue) {
    if (UntrackBlock(block)) free(block);
    return;
  }
  free(block);
}

char *CopyOfString(const char *text) {
  if (!text) return nullptr;
  size_t length = strlen(text);
  char *copy = static_cast<char *>(AllocateBlock(static_cast<unsigned>(length + 1), 1));
  // Callers expect a valid copy; without memory there is no way to go on.
  if (!copy) KillProgram(KillFatalError);
  memcpy(copy, text, length + 1);
  return copy;
}

void MemoryTracking(unsigned value) {
  if (DeveloperMachine) TrackingValue = value;
}

unsigned MemoryInUse() {
  if (!TrackingValue || FirstTrack) return 0;
  unsigned total = 0;
  for (int bucket = 0; bucket < kBuckets; bucket++)
    for (TrackRecord *record = Buckets[bucket]; record; record = record->next) total += record->size;
  return total;
}

void AnalyseMemory(int dump) {
  if (!TrackingValue) {
    printf("Memory tracking disabled, no analysis done...\n");
    return;
  }
  unsigned count = 0, total = 0;
  for (int bucket = 0; bucket < kBuckets && !FirstTrack; bucket++) {
    for (TrackRecord *record = Buckets[bucket]; record; record = record->next) {
      if (count == 0) printf("Memory in use:\n");
      count++;
      // Only the first 50 blocks are listed, but the total covers them all.
      if (count <= 50) {
        printf("Block #%u: %u bytes\n", count, record->size);
        if (dump) Dump(static_cast<const unsigned char *>(record->base), static_cast<int>(record->size));
      } else if (count == 51) {
        printf("etc...\n");
      }
      total += record->size;
    }
  }
  if (count == 0) {
    if (time(nullptr) % 2 == 0)
      printf("Memory analysis: Squeaky clean!\n");
    else
      printf("Memory analysis: As clean as a whistle!\n");
  } else {
    printf("Total unfreed memory: %u bytes in %u blocks\n", total, count);
  }
  fflush(stdout);
}

void Dump(const unsigned char *base, int length) {
  int offset = 0;
  // Strictly greater, so the last line is printed below the loop: 32 bytes give one line here and
  // one there, and length 0 still prints an offset.
  while (length - offset > 16) {
    DumpLine(base, offset, 16);
    offset += 16;
  }
  DumpLine(base, offset, length - offset);
  fflush(stdout);
}
