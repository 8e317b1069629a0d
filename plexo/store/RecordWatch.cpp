#include "store/RecordWatch.h"

#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cstddef>

#include "store/RecordLife.h"

namespace {

struct Range {
  char *start;
  size_t bytes;
};

// The blocks as they were when last watched; read by the fault handler.
const int MostRanges = 512;
Range ranges[MostRanges];
int rangeCount = 0;
bool overflow = false;

std::atomic<bool> watched{false};
std::atomic<long> changes{0};
struct sigaction previous;  // the handler before ours, for other faults

const Range *RangeOf(const char *at) {
  for (int i = 0; i < rangeCount; ++i)
    if (at >= ranges[i].start && at < ranges[i].start + ranges[i].bytes) return &ranges[i];
  return nullptr;
}

// Callable from the fault handler: only atomics and mprotect.
void Lift() {
  if (!watched.exchange(false)) return;
  changes.fetch_add(1);
  for (int i = 0; i < rangeCount; ++i) mprotect(ranges[i].start, ranges[i].bytes, PROT_READ | PROT_WRITE);
}

// A write to a watched block lifts the watch and is made again on return;
// its own block is made writable here too, in case another thread lifted
// the watch while it was being set. Any other fault goes to the handler
// before ours, or ends the program as it would have.
void OnFault(int signal, siginfo_t *info, void *context) {
  if (const Range *range = RangeOf(static_cast<const char *>(info->si_addr))) {
    Lift();
    mprotect(range->start, range->bytes, PROT_READ | PROT_WRITE);
    return;
  }
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  } else {
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);  // the faulting instruction runs again and ends the program
  }
}

bool Ours(const struct sigaction &action) {
  return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == OnFault;
}

// Ours stays the handler, before any installed since (the program's own
// trap is set at start-up): set again when another took its place.
bool HandlerSet() {
  struct sigaction now = {};
  if (sigaction(SIGSEGV, nullptr, &now) != 0) return false;
  if (Ours(now)) return true;
  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGSEGV, &action, &previous) != 0) return false;
  // A sanitizer may keep the handler for itself.
  return sigaction(SIGSEGV, nullptr, &now) == 0 && Ours(now);
}

void Collect(char *start, size_t bytes) {
  if (rangeCount == MostRanges) {
    overflow = true;
    return;
  }
  ranges[rangeCount++] = {start, bytes};
}

}  // namespace

long WatchRecordWrites() {
  if (watched) return changes;
  if (!HandlerSet()) return -1;
  rangeCount = 0;
  overflow = false;
  ForEachRecordBlock(Collect);
  if (overflow) {
    rangeCount = 0;
    return -1;
  }
  long mark = changes;
  watched = true;
  for (int i = 0; i < rangeCount; ++i)
    if (mprotect(ranges[i].start, ranges[i].bytes, PROT_READ) != 0) {
      Lift();
      return -1;
    }
  return mark;
}

bool RecordsUnchangedSince(long mark) { return mark >= 0 && watched && changes == mark; }

void RecordBlockMapped() {
  Lift();
  changes.fetch_add(1);
}

void RecordBlocksUnmapping() {
  RecordBlockMapped();
  rangeCount = 0;  // their addresses may soon be another mapping's
}
