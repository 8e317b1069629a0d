#include "YqiWriterThread.h"

#include <errno.h>

#include <algorithm>

YqiWriterThread::YqiWriterThread(FILE* target) : target_(target) {
  cookie_io_functions_t functions = {};
  functions.write = &YqiWriterThread::write;
  functions.close = &YqiWriterThread::close;
  stream_ = fopencookie(this, "w", functions);
  if (!stream_) return;
  // The stream's own buffer is handed over whole.
  setvbuf(stream_, nullptr, _IOFBF, BLOCK);
  for (size_t k = 1; k < BLOCKS; k++) free_.emplace_back();
  thread_ = std::thread(&YqiWriterThread::run, this);
}

YqiWriterThread::~YqiWriterThread() { finish(); }

bool YqiWriterThread::finish() {
  if (!stream_) return !failed_;
  // fclose writes what is buffered and then calls close().
  bool closed = fclose(stream_) == 0;
  stream_ = nullptr;
  if (failed_) errno = error_;
  return closed && !failed_;
}

ssize_t YqiWriterThread::write(void* cookie, const char* data, size_t size) {
  YqiWriterThread* self = (YqiWriterThread*)cookie;
  self->take(data, size);
  std::lock_guard<std::mutex> lock(self->mutex_);
  return self->failed_ ? -1 : (ssize_t)size;
}

int YqiWriterThread::close(void* cookie) {
  YqiWriterThread* self = (YqiWriterThread*)cookie;
  self->queueFilled();
  {
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->closing_ = true;
  }
  self->changed_.notify_all();
  self->thread_.join();
  return self->failed_ ? -1 : 0;
}

void YqiWriterThread::take(const char* data, size_t size) {
  while (size > 0) {
    if (filling_.capacity() < BLOCK) filling_.reserve(BLOCK);
    size_t part = std::min(size, BLOCK - filling_.size());
    filling_.insert(filling_.end(), data, data + part);
    data += part;
    size -= part;
    if (filling_.size() == BLOCK) queueFilled();
  }
}

// The block filled goes to the queue; the next is one the thread has
// written, once there is one.
void YqiWriterThread::queueFilled() {
  if (filling_.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  queued_.push_back(std::move(filling_));
  changed_.notify_all();
  changed_.wait(lock, [this] { return !free_.empty(); });
  filling_ = std::move(free_.back());
  free_.pop_back();
  filling_.clear();
}

void YqiWriterThread::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !queued_.empty(); });
    if (queued_.empty()) return;
    std::vector<char> block = std::move(queued_.front());
    queued_.erase(queued_.begin());
    bool failed = failed_;
    int error = 0;
    lock.unlock();
    if (!failed && fwrite(block.data(), 1, block.size(), target_) != block.size()) failed = true, error = errno;
    lock.lock();
    if (failed && !failed_) failed_ = true, error_ = error ? error : EIO;
    free_.push_back(std::move(block));
    changed_.notify_all();
  }
}
