#include "YqnSceneHandBack.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

constexpr size_t kLongerBy = 64;
constexpr size_t kHeaderRoom = 4096;

// Reads from the child as its bytes come, noting when it falls silent.
class Receiver {
 public:
  Receiver(int fd, int silenceMs) : fd(fd), silenceMs(silenceMs) {}

  // Up to size bytes; fewer at the child's end or once it is silent.
  size_t read(char* into, size_t size) {
    size_t got = 0;
    while (got < size && waitForBytes()) {
      ssize_t n = ::read(fd, into + got, size - got);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) break;
      got += (size_t)n;
    }
    return got;
  }

  bool silent = false;

 private:
  // True when bytes (or the end) are there before the silence is too long.
  bool waitForBytes() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(silenceMs);
    for (;;) {
      long left = (long)std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      pollfd ready = {fd, POLLIN, 0};
      int n = poll(&ready, 1, left > 0 ? (int)left : 0);
      if (n > 0) return true;
      if (n == 0 || errno != EINTR) {
        silent = n == 0;
        return false;
      }
    }
  }

  const int fd;
  const int silenceMs;
};

std::string said(const char* format, unsigned long long a, unsigned long long b = 0) {
  char text[200];
  snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

namespace YqnSceneHandBack {

size_t longestBinaryForm(size_t textBytes) {
  return textBytes > (SIZE_MAX - kHeaderRoom) / kLongerBy ? SIZE_MAX : textBytes * kLongerBy + kHeaderRoom;
}

int silenceLimitMs(size_t textBytes) {
  size_t seconds = 60 + textBytes / (1 << 20);
  return seconds > 86400 ? 86400 * 1000 : (int)seconds * 1000;
}

Answer receive(int fd, size_t textBytes, int silenceMs) {
  Answer answer;
  Receiver child(fd, silenceMs);
  const size_t longest = longestBinaryForm(textBytes);
  char kind = 0;
  char buffer[65536];
  if (child.read(&kind, 1) == 1 && kind == 'B') {
    uint64_t length = 0;
    if (child.read((char*)&length, sizeof length) != sizeof length) {
      answer.why = "the reader of the scene ended before it said the scene's length";
    } else if (length > longest) {
      answer.why = said("the reader of the scene claimed %llu bytes, more than a scene of %llu bytes can take",
                        length, textBytes);
    } else {
      // In pieces, as the bytes come: the claim costs nothing before them.
      while (answer.text.size() < length) {
        size_t want = std::min(sizeof buffer, (size_t)length - answer.text.size());
        size_t got = child.read(buffer, want);
        answer.text.append(buffer, got);
        if (got < want) break;
      }
      if (answer.text.size() < length)
        answer.why = said("the reader of the scene ended after %llu of the %llu bytes it claimed",
                          answer.text.size(), length);
      else if (child.read(buffer, 1) != 0)
        answer.why = "the reader of the scene sent more than it claimed";
      else
        answer.kind = 'B';
    }
  } else if (kind == 'E') {
    // The read error, as long as the child sends it (bounded as a scene).
    for (size_t got; answer.text.size() < longest && (got = child.read(buffer, sizeof buffer)) > 0;)
      answer.text.append(buffer, got);
    if (!child.silent) answer.kind = 'E';
  } else if (kind != 0) {
    answer.why = "the reader of the scene answered what it may not";
  }
  answer.silent = child.silent;
  if (child.silent) {
    char text[100];
    snprintf(text, sizeof text, "the reader of the scene sent nothing for %g seconds", silenceMs / 1000.0);
    answer.why = text;
  }
  if (answer.kind == 0) answer.text.clear();
  return answer;
}

}  // namespace YqnSceneHandBack
