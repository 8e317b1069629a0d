// A stream whose text a thread of its own writes on into another stream, a
// block of a megabyte at a time: the program makes the next block while the
// system copies the last into the file. Scene files run to hundreds of
// megabytes.
#pragma once

#include <stdio.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class YqiWriterThread {
 public:
  // Until finish() only the thread writes to the target. `replaced` names
  // the file that the target is to replace, if any.
  explicit YqiWriterThread(FILE* target, const std::string& replaced = "");
  ~YqiWriterThread();  // finishes
  YqiWriterThread(const YqiWriterThread&) = delete;
  YqiWriterThread& operator=(const YqiWriterThread&) = delete;

  // What the program writes to; null when it could not be made (the target
  // is then to be written directly).
  FILE* stream() const { return stream_; }
  // Closes the stream and waits until all was handed to the target; false
  // when any write failed, with its reason in errno.
  bool finish();

 private:
  static const size_t BLOCK = 1 << 20;
  static const size_t BLOCKS = 4;  // in the program's hands or queued

  static ssize_t write(void* cookie, const char* data, size_t size);
  static int close(void* cookie);
  void take(const char* data, size_t size);
  void queueFilled();
  void run();

  FILE* target_;
  std::string replaced_;
  FILE* stream_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::vector<char>> free_, queued_;  // queued_ in order
  std::vector<char> filling_;
  bool closing_ = false, failed_ = false;
  int error_ = 0;  // errno of the first write that failed
  std::thread thread_;
};
