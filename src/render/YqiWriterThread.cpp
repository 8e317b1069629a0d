#include "YqiWriterThread.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The pages the system keeps of a file about to be replaced are let go
// here, before the replacing frees them in the program's own time. Only a
// regular file; its contents stay as they are.
void releaseCache(const std::string& path) {
  if (path.empty()) return;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
}

}  // namespace

YqiWriterThread::YqiWriterThread(FILE* target, const std::string& replaced) : target_(target), replaced_(replaced) {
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
  releaseCache(replaced_);
  // A regular file's blocks go on to the disk as they are written, not
  // all at once when the file takes the old one's place.
  struct stat st;
  const int fd = fileno(target_);
  const bool regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  off_t written = 0;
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
    if (!failed && regular) sync_file_range(fd, written, block.size(), SYNC_FILE_RANGE_WRITE);
    written += block.size();
    lock.lock();
    if (failed && !failed_) failed_ = true, error_ = error ? error : EIO;
    free_.push_back(std::move(block));
    changed_.notify_all();
  }
}
