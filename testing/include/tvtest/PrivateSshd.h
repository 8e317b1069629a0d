// A private OpenSSH server for tests of remote shells and copies: it listens
// on 127.0.0.1 only, at a free port, with host and user keys made for the
// run, and lets in the user running the test. ssh and scp reach it as the
// host alias "tvremote" through the client configuration file it writes
// (hand it to our rsh and rcp as TV_SSH_CONFIG).
#pragma once

#include <sys/types.h>

#include <string>

namespace tvtest {

class PrivateSshd {
 public:
  PrivateSshd();
  ~PrivateSshd();
  PrivateSshd(const PrivateSshd&) = delete;
  PrivateSshd& operator=(const PrivateSshd&) = delete;

  // Empty when the server listens; else why it does not.
  const std::string& failure() const { return failure_; }
  // The client configuration: "tvremote" (and "localhost" or "127.0.0.1",
  // when ssh is asked for them) is this server, "tvclosed" a port of
  // 127.0.0.1 where nothing listens.
  std::string clientConfig() const { return folder_ + "/ssh_config"; }

 private:
  std::string folder_;
  std::string failure_;
  pid_t pid_ = -1;
};

}  // namespace tvtest
