// Fresh memory faulted in on helper threads ahead of the code that is about
// to fill it, so that the kernel clears those pages beside that code instead
// of inside its page faults. The helpers only ask the kernel to populate
// (MADV_POPULATE_WRITE) and never read or write the memory themselves, so the
// owner may already be writing into a region that is being populated; the
// contents are never changed.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace tvmem {

class PagePopulator {
 public:
  // Starts `helpers` threads (at least one), each taking the oldest region
  // queued: clearing pages is slow enough on one core that a fast owner
  // overtakes a single helper.
  explicit PagePopulator(int helpers = 1);
  // Drops what is still queued and joins the threads. Regions asked for must
  // stay mapped until then.
  ~PagePopulator();
  PagePopulator(const PagePopulator &) = delete;
  PagePopulator &operator=(const PagePopulator &) = delete;

  // Queues [start, start + bytes) to be faulted in; a hint, dropped when the
  // queue is full or the kernel cannot populate.
  void Populate(void *start, size_t bytes);

 private:
  struct Region {
    char *start;
    size_t bytes;
  };
  void Run();

  static const int Slots = 64;
  Region queue_[Slots];
  int head_ = 0, count_ = 0;
  bool stopping_ = false, unsupported_ = false;
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<std::thread> helpers_;
};

}  // namespace tvmem
