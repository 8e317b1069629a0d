/*
 * Serves a settable reply over loopback HTTP from one detached thread that takes connections one
 * after another. setReply() stores the bytes and serverUrl() starts the thread; replyLock guards
 * the reply between the two threads.
 */
#include "ReplyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace fuzzing {

namespace {

std::mutex replyLock;
std::string reply;
int port = 0;

// Reads the request up to its blank line (or a second without data).
// Nothing here allocates: the world tools' collector does not know this
// thread.
void readRequest(int fd) {
  // One static buffer is enough because only the serving thread reads requests, one at a time.
  static char request[65536];
  size_t length = 0;
  while (length < sizeof request) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, 1000) <= 0) return;
    ssize_t n = read(fd, request + length, sizeof request - length);
    if (n <= 0) return;
    length += size_t(n);
    // Searches from the start after each read, so a blank line split between two reads is still
    // found.
    for (size_t i = 3; i < length; ++i)
      if (memcmp(request + i - 3, "\r\n\r\n", 4) == 0) return;
  }
}

void serve(int listener) {
  for (;;) {
    int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) continue;
    readRequest(fd);
    {
      // Held for the whole send, so setReply() waits rather than changing the bytes midway.
      std::lock_guard<std::mutex> hold(replyLock);
      for (size_t done = 0; done < reply.size();) {
        // send() may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a client's
        // early hang-up into an error instead of a SIGPIPE.
        ssize_t n = send(fd, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += size_t(n);
      }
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
  // The port is left at 0, so the system picks a free one and getsockname reads it back.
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
