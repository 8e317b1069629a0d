// A whole model file in memory: mapped when it is a regular file, else read
// to its end (a pipe). Pages already decoded can be given back so that a
// large file does not stay resident beside the model built from it.
#pragma once

#include <cstddef>
#include <vector>

namespace modelformat {

class ModelBytes {
 public:
  ModelBytes() = default;
  ~ModelBytes();
  ModelBytes(const ModelBytes &) = delete;
  ModelBytes &operator=(const ModelBytes &) = delete;

  // False, with the reason in Error(), when the file cannot be opened or
  // read to its end, or is a folder.
  bool Load(const char *path);
  int Error() const { return error_; }
  const unsigned char *Data() const { return data_; }
  size_t Size() const { return size_; }
  // Lets the system drop the mapped pages before `offset`; they read the
  // same again if touched.
  void Forget(size_t offset);
  // Lets the system drop the mapped pages wholly inside [from, to), bytes of
  // Data(); safe beside readers of other pages.
  void ForgetSpan(const unsigned char *from, const unsigned char *to) const;

 private:
  const unsigned char *data_ = nullptr;
  size_t size_ = 0;
  void *mapping_ = nullptr;
  std::vector<unsigned char> copy_;
  int error_ = 0;
};

}  // namespace modelformat
