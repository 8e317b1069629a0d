/*
 * Parses the version line and implements the decoder's longer gets. These advance through Byte and
 * Take, so once an error is recorded they fail without moving on. Matrix also depends on the
 * version given to the constructor.
 */
#include "ModelDecoder.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace modelformat {

VersionLine ReadVersionLine(const unsigned char *data, size_t size) {
  VersionLine line;
  if (size == 0) return line;
  line.present = true;
  size_t limit = size < 199 ? size : 199;
  const void *newline = memchr(data, '\n', limit);
  line.length = newline ? static_cast<size_t>(static_cast<const unsigned char *>(newline) - data) + 1 : limit;
  std::string text(reinterpret_cast<const char *>(data), line.length);
  const char prefix[] = "Compatibility: ";
  float version;
  if (text.compare(0, sizeof(prefix) - 1, prefix) != 0 || sscanf(text.c_str() + sizeof(prefix) - 1, "%f", &version) != 1)
    return line;
  line.recognised = true;
  float scaled = version * 100.0f;  // single precision, as the format fixes it
  // The cast truncates: 3.05 gives 305 here, where a double product of the same float would give
  // 304. NaN, infinity and huge values become -1, as casting them to int is undefined.
  line.hundredfold = (std::isfinite(scaled) && std::fabs(scaled) < 1e9f) ? static_cast<int>(scaled) : -1;
  return line;
}

bool ModelDecoder::String(char *buffer, int max) {
  if (failed_) return false;
  if (at_ == end_) {
    Fail(BadString);
    return false;
  }
  const void *found = memchr(at_, '\n', Left());
  const unsigned char *stop = found ? static_cast<const unsigned char *>(found) : end_;
  size_t length = static_cast<size_t>(stop - at_);
  size_t kept = length < static_cast<size_t>(max - 1) ? length : static_cast<size_t>(max - 1);
  memcpy(buffer, at_, kept);
  buffer[kept] = '\0';
  return Take(found ? length + 1 : length, ReachedEnd) != nullptr;
}

bool ModelDecoder::Size(uint32_t *size) {
  int small;
  if (!Byte(&small)) return false;
  if (small != 0) {
    *size = static_cast<uint32_t>(small);
    return true;
  }
  int32_t word;
  if (!Ints(&word, 1)) return false;
  *size = static_cast<uint32_t>(word);
  return true;
}

bool ModelDecoder::Matrix(float *m) {
  if (!Floats(m, 16)) return false;
  if (version_ >= 301) return true;
  // Turning the axes within each row, then rows 1 and 2 themselves, changes the basis on both
  // sides, so an identity matrix stays one. The fourth column is left as read.
  for (int row = 0; row < 4; row++) Untwisted(m + 4 * row);
  for (int column = 0; column < 3; column++) {
    float row1 = m[4 + column];
    m[4 + column] = -m[8 + column];
    m[8 + column] = row1;
  }
  return true;
}

void ModelDecoder::ForgetRead() {
  // Setting the mark 2 MiB past the current position keeps the system call rare, instead of one
  // for each get.
  forgetMark_ = (at_ - start_) + ForgetStep;
  source_->Forget(static_cast<size_t>(at_ - start_));
}

}  // namespace modelformat
