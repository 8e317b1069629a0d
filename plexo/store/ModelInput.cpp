/*
 * Serves a file's bytes from one block buffer, refilled when used up.
 */
#include "store/ModelInput.h"

#include <cstring>

ModelInput::ModelInput(FILE *file) : file_(file), start_(ftell(file)) {}

bool ModelInput::Refill() {
  position_ = 0;
  end_ = fread(data_, 1, BufferSize, file_);
  fetched_ += static_cast<long long>(end_);
  return end_ > 0;
}

size_t ModelInput::Take(unsigned char *out, size_t count) {
  size_t done = 0;
  while (done < count) {
    // Refill overwrites the buffer from its start, so it may run only once everything in it is
    // consumed.
    if (position_ == end_ && !Refill()) break;
    size_t chunk = end_ - position_;
    if (chunk > count - done) chunk = count - done;
    if (out) memcpy(out + done, data_ + position_, chunk);
    position_ += chunk;
    done += chunk;
  }
  return done;
}

long ModelInput::Tell() const {
  if (start_ < 0) return -1;
  // Unread bytes are subtracted: start 10, 100 fetched and 40 unread give 70.
  return start_ + static_cast<long>(fetched_ - static_cast<long long>(end_ - position_));
}
