/*
 * Serves HTTP on a free loopback port from a forked child, which takes one connection after
 * another and answers each with what the reply function returns. The child passes the requests
 * back through a pipe, and the parent gathers them on demand. The reply function runs in the
 * child, so variables it changes there stay unchanged in the test.
 */
#include "tvtest/LoopbackHttp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tvtest {

namespace {
// MSG_NOSIGNAL turns a closed client into an error instead of SIGPIPE. It works on sockets only,
// so the request pipe fails with ENOTSOCK and falls through to write. After an error the remaining
// bytes are dropped.
void writeAll(int fd, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) n = write(fd, bytes.data() + sent, bytes.size() - sent);
    if (n <= 0) return;
    sent += size_t(n);
  }
}
}  // namespace

LoopbackHttp::LoopbackHttp(Reply reply) : reply_(std::move(reply)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 at bind, so the kernel picks one and getsockname reads it back. Listening
  // before the fork lets clients connect before the child reaches accept.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      listen(listener_, 8) != 0)
    throw std::runtime_error("cannot listen on the loopback address");
  port_ = ntohs(address.sin_port);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  child_ = fork();
  if (child_ == 0) {
    close(fds[0]);
    serve(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  close(listener_);
  requestPipe_ = fds[0];
  // Without this, requests() would block on an empty pipe for as long as the child lives.
  fcntl(requestPipe_, F_SETFL, O_NONBLOCK);
}

LoopbackHttp::LoopbackHttp(const std::string& reply)
    : LoopbackHttp([reply](const std::string&) { return reply; }) {}

LoopbackHttp::~LoopbackHttp() {
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
  close(requestPipe_);
}

std::string LoopbackHttp::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Returns all requests received so far, joined without a separator, not just the new ones.
std::string LoopbackHttp::requests() {
  char chunk[4096];
  ssize_t n;
  while ((n = read(requestPipe_, chunk, sizeof chunk)) > 0) requests_.append(chunk, size_t(n));
  return requests_;
}

void LoopbackHttp::serve(int requestPipe) {
  for (;;) {
    int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    std::string request;
    char chunk[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t got = recv(client, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      request.append(chunk, size_t(got));
    }
    // Recorded before the answer goes out, so a client that has its answer
    // finds its request in requests().
    writeAll(requestPipe, request);
    writeAll(client, reply_(request));
    close(client);
  }
}

}  // namespace tvtest
