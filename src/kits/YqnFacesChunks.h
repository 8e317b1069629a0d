// Work over a range of numbers whose every item reads shared input and writes
// only its own slot, split into consecutive chunks run on a few threads. The
// result is what one loop over the range gives, whatever the split.
#pragma once

#include <sched.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace YqnFacesChunks {

// The most threads a split uses (4; 1 runs everything on the caller's).
inline int& mostThreads() {
  static int most = 4;
  return most;
}

// The processors this process may run on (its affinity), at most `most`.
inline int usableThreads(int most) {
  cpu_set_t set;
  int count = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
  return std::max(1, std::min(count, most));
}

// Calls work(begin, end) over [0, count) in chunks of at least `least` items
// (starting threads costs more than small chunks save, more so on a busy
// machine); the calling thread takes the first chunk and waits for the rest.
template <class Work>
void forEachChunk(int count, int least, Work work) {
  int threads = count / std::max(least, 1);
  // Less than two chunks' work asks the system nothing.
  if (threads > 1) threads = std::min(threads, usableThreads(mostThreads()));
  threads = std::max(1, threads);
  if (threads == 1) {
    work(0, count);
    return;
  }
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  auto bound = [&](int t) { return int((long long)count * t / threads); };
  for (int t = 1; t < threads; t++)
    helpers.emplace_back([&work, from = bound(t), to = bound(t + 1)] { work(from, to); });
  work(0, bound(1));
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace YqnFacesChunks
