#include "store/RecordWatch.h"

#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "store/RecordLife.h"
#include "store/RecordKernelWrites.h"

namespace {

struct Range {
  char *start;
  size_t bytes;
};

// The blocks as they were when last watched, in one of two tables: a table
// is filled while it is not the current one and no fault handler or lift
// reads it, then made current, so a handler never meets a table half made.
const int MostRanges = 512;
struct Ranges {
  Range range[MostRanges];
  int count = 0;
};
Ranges tables[2];
std::atomic<Ranges *> current{&tables[0]};
std::atomic<int> readers{0};  // fault handlers and lifts reading a table

// Reading the current table, for the lifetime of the object: only atomics,
// so a fault handler may.
class Reading {
 public:
  Reading() { readers.fetch_add(1); }
  ~Reading() { readers.fetch_sub(1); }
  const Ranges &ranges() const { return *current.load(); }
};

// Makes the other table current with the blocks `fill` collects (or none),
// once no reader that took it before it was last replaced reads it still.
void Rebuild(void (*fill)(Ranges &)) {
  Ranges *next = current.load() == &tables[0] ? &tables[1] : &tables[0];
  while (readers.load() != 0) sched_yield();
  next->count = 0;
  if (fill) fill(*next);
  current.store(next);
}

Ranges *collecting = nullptr;
bool overflow = false;
void Collect(char *start, size_t bytes) {
  if (collecting->count == MostRanges) {
    overflow = true;
    return;
  }
  collecting->range[collecting->count++] = {start, bytes};
}
void CollectBlocks(Ranges &into) {
  collecting = &into;
  overflow = false;
  ForEachRecordBlock(Collect);
  if (overflow) into.count = 0;
}

std::mutex watching;  // one watch set at a time
std::atomic<bool> watched{false};
std::atomic<long> changes{0};
struct sigaction previous;  // the handler before ours, for other faults

// Addresses are compared as numbers: a fault's address may be null or lie
// anywhere, where pointer arithmetic is undefined.
const Range *RangeOf(const Ranges &ranges, const void *at, size_t bytes = 1) {
  uintptr_t first = reinterpret_cast<uintptr_t>(at);
  uintptr_t end = bytes > UINTPTR_MAX - first ? UINTPTR_MAX : first + bytes;
  for (int i = 0; i < ranges.count; ++i) {
    uintptr_t start = reinterpret_cast<uintptr_t>(ranges.range[i].start);
    if (first < start + ranges.range[i].bytes && end > start) return &ranges.range[i];
  }
  return nullptr;
}

// Callable from a fault handler: only atomics and mprotect.
void Lift(const Ranges &ranges) {
  if (!watched.exchange(false)) return;
  changes.fetch_add(1);
  for (int i = 0; i < ranges.count; ++i)
    mprotect(ranges.range[i].start, ranges.range[i].bytes, PROT_READ | PROT_WRITE);
}

// A write to a watched block lifts the watch and is made again on return;
// its own block is made writable here too, in case another thread lifted
// the watch while it was being set. Any other fault goes to the handler
// before ours, or ends the program as it would have.
void OnFault(int signal, siginfo_t *info, void *context) {
  {
    Reading reading;
    // Only the kernel's own fault on a page it may not write is the watch's.
    const Range *range = info->si_code == SEGV_ACCERR ? RangeOf(reading.ranges(), info->si_addr) : nullptr;
    if (range) {
      Lift(reading.ranges());
      mprotect(range->start, range->bytes, PROT_READ | PROT_WRITE);
      return;
    }
  }
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  } else {
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    // The faulting instruction runs again and ends the program; a signal
    // another sent is sent again.
    sigaction(signal, &plain, nullptr);
    if (info->si_code <= 0) raise(signal);
  }
}

bool Ours(const struct sigaction &action) {
  return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == OnFault;
}

// Ours stays the handler, before any installed since (the program's own
// trap is set at start-up): set again when another took its place, which
// then takes the other faults. Ours is never kept as the one before.
bool HandlerSet() {
  struct sigaction now = {};
  if (sigaction(SIGSEGV, nullptr, &now) != 0) return false;
  if (Ours(now)) return true;
  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  struct sigaction replaced = {};
  if (sigaction(SIGSEGV, &action, &replaced) != 0) return false;
  if (!Ours(replaced)) previous = replaced;
  // A sanitizer may keep the handler for itself.
  return sigaction(SIGSEGV, nullptr, &now) == 0 && Ours(now);
}

bool TurnedOff() {
  const char *setting = getenv("TV_RECORD_WATCH");
  return setting && strcmp(setting, "off") == 0;
}

}  // namespace

long WatchRecordWrites() {
  if (TurnedOff()) return -1;
  std::lock_guard<std::mutex> one(watching);
  if (watched) return changes;
  if (!HandlerSet() || !KernelWritesLiftTheWatch()) return -1;
  Rebuild(CollectBlocks);
  Reading reading;
  const Ranges &ranges = reading.ranges();
  if (overflow) return -1;
  long mark = changes;
  watched = true;
  for (int i = 0; i < ranges.count; ++i)
    if (mprotect(ranges.range[i].start, ranges.range[i].bytes, PROT_READ) != 0) {
      Lift(ranges);
      return -1;
    }
  return mark;
}

bool RecordsUnchangedSince(long mark) { return mark >= 0 && watched && changes == mark; }

void LiftRecordWatch() {
  Reading reading;
  Lift(reading.ranges());
}

void LiftRecordWatchOver(void *at, size_t bytes) {
  if (!watched.load() || bytes == 0) return;
  Reading reading;
  if (RangeOf(reading.ranges(), at, bytes)) Lift(reading.ranges());
}

void RecordBlockMapped() {
  LiftRecordWatch();
  changes.fetch_add(1);
}

void RecordBlocksUnmapping() {
  RecordBlockMapped();
  // Their addresses may soon be another mapping's.
  std::lock_guard<std::mutex> one(watching);
  Rebuild(nullptr);
}
