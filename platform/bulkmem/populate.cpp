/*
 * Faults in queued regions on helper threads, through a fixed ring guarded by one mutex. Populate
 * adds at the tail and never waits for room; each helper in Run takes from the head and calls
 * madvise with the mutex released, so the owner can keep queueing. After one EINVAL refusal
 * nothing more is queued.
 */
#include "tv_populate.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

namespace tvmem {

PagePopulator::PagePopulator(int helpers) {
  try {
    for (int i = 0; i < (helpers > 1 ? helpers : 1); i++) helpers_.emplace_back([this] { Run(); });
  } catch (const std::system_error &) {
    // Fewer threads to be had: the owner faults in what the others cannot.
  }
  if (helpers_.empty()) unsupported_ = true;  // no thread runs beside this
}

PagePopulator::~PagePopulator() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread &helper : helpers_) helper.join();
}

void PagePopulator::Populate(void *start, size_t bytes) {
  if (bytes == 0) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (unsupported_ || stopping_ || count_ == Slots) return;
    queue_[(head_ + count_) % Slots] = {static_cast<char *>(start), bytes};
    count_++;
  }
  wake_.notify_one();
}

void PagePopulator::Run() {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] { return stopping_ || count_ > 0; });
    // Tested before the queue is read, so shutdown leaves queued regions untouched.
    if (stopping_) return;
    Region region = queue_[head_];
    head_ = (head_ + 1) % Slots;
    count_--;
    hold.unlock();
    // madvise needs a page-aligned start: with 4096-byte pages, address 5000 becomes 4096.
    uintptr_t from = reinterpret_cast<uintptr_t>(region.start) / page * page;
    uintptr_t to = reinterpret_cast<uintptr_t>(region.start) + region.bytes;
    bool refused = madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE) != 0 && errno == EINVAL;
    hold.lock();
    if (refused) unsupported_ = true;
  }
}

}  // namespace tvmem
