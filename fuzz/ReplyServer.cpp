#include "ReplyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace fuzzing {

namespace {

std::mutex replyLock;
std::string reply;
int port = 0;

// Reads the request up to its blank line (or a second without data).
void readRequest(int fd) {
  std::string request;
  char block[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, 1000) <= 0) return;
    ssize_t n = read(fd, block, sizeof block);
    if (n <= 0) return;
    request.append(block, size_t(n));
  }
}

void serve(int listener) {
  for (;;) {
    int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) continue;
    readRequest(fd);
    std::string bytes;
    {
      std::lock_guard<std::mutex> hold(replyLock);
      bytes = reply;
    }
    for (size_t done = 0; done < bytes.size();) {
      ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) break;
      done += size_t(n);
    }
    shutdown(fd, SHUT_WR);
    close(fd);
  }
}

void start() {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    perror("reply server");
    abort();
  }
  port = ntohs(address.sin_port);
  std::thread(serve, listener).detach();
}

}  // namespace

std::string serverUrl(const std::string& path) {
  static bool started = (start(), true);
  (void)started;
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

void setReply(const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> hold(replyLock);
  reply.assign(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzing
