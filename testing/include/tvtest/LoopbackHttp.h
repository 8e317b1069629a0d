// A small HTTP server on 127.0.0.1 for tests of the URL fetchers: each
// request's header is recorded and answered with the bytes `reply` gives.
// It serves from a child process, so it allocates nothing in the test's own
// threads (the world tools' tests run on a garbage-collected heap).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace tvtest {

class LoopbackHttp {
 public:
  using Reply = std::function<std::string(const std::string& request)>;
  explicit LoopbackHttp(Reply reply);
  // Answers every request with the same bytes.
  explicit LoopbackHttp(const std::string& reply);
  ~LoopbackHttp();
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path
  std::string url(const std::string& path) const;
  // Every request header received so far, one after another.
  std::string requests();

 private:
  void serve(int requestPipe);

  Reply reply_;
  int listener_ = -1;
  int port_ = 0;
  int requestPipe_ = -1;  // the child writes each request header into it
  pid_t child_ = -1;
  std::string requests_;
};

}  // namespace tvtest
