/*
 * Runs an OpenSSH server on a loopback port for the lifetime of the object, with its keys,
 * settings and log in a temporary folder. The constructor makes the keys, then the server and
 * client settings that refer to them, then starts sshd and waits for it to accept connections. A
 * step that is checked and fails leaves its reason in failure_ and ends the constructor early; the
 * destructor clears up whatever was made by then.
 */
#include "tvtest/PrivateSshd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tvtest/ProgramRun.h"

namespace tvtest {
namespace {

// A port of 127.0.0.1 that is free now: the kernel's choice for a socket
// bound to port 0.
int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = -1;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) close(fd);
  return port;
}

bool accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

PrivateSshd::PrivateSshd() {
  const char* sshd = "/usr/sbin/sshd";
  if (access(sshd, X_OK) != 0) {
    failure_ = "no OpenSSH server (openssh-server) on this machine";
    return;
  }
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char folder[] = "/tmp/tvsshd.XXXXXX";
  if (!mkdtemp(folder)) {
    failure_ = "no temporary folder";
    return;
  }
  folder_ = folder;
  for (const char* key : {"host_key", "user_key"}) {
    ProgramRun keygen;
    keygen.program = "ssh-keygen";
    keygen.args = {"-q", "-t", "ed25519", "-N", "", "-C", "tvtest", "-f", folder_ + "/" + key};
    ProgramResult made = run(keygen);
    if (made.status != 0) {
      failure_ = "ssh-keygen failed: " + made.err;
      return;
    }
  }
  // The generated user key is the only one the server lets in.
  std::filesystem::copy_file(folder_ + "/user_key.pub", folder_ + "/authorized_keys");
  // freePort has closed its socket again, so sshd can bind the first port. No server is started
  // here on the second, which the tvclosed alias names.
  int port = freePort(), closed = freePort();
  // The temporary stream closes at the end of the statement, so the settings are on disk before
  // sshd reads them. StrictModes is off because sshd would otherwise reject authorized_keys below
  // a folder that others can write to, such as /tmp.
  std::ofstream(folder_ + "/sshd_config")
      << "ListenAddress 127.0.0.1:" << port << "\nHostKey " << folder_ << "/host_key\n"
      << "AuthorizedKeysFile " << folder_ << "/authorized_keys\n"
      << "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\n"
      << "PermitRootLogin prohibit-password\nPidFile none\nSubsystem sftp internal-sftp\n";
  std::string hostKey = firstLine(folder_ + "/host_key.pub");
  // Drops the key's comment: "ssh-ed25519 AAAA tvtest" becomes "ssh-ed25519 AAAA". This relies on
  // the comment given to ssh-keygen having no blank in it.
  hostKey = hostKey.substr(0, hostKey.rfind(' '));
  // The key is filed under the name that HostKeyAlias gives in each client entry, so the check
  // does not depend on the changing port.
  std::ofstream(folder_ + "/known_hosts") << "tvremote " << hostKey << "\n";
  for (const auto& [alias, where] : {std::pair<const char*, int>{"tvremote", port},
                                     {"localhost 127.0.0.1", port},
                                     {"tvclosed", closed}})
    std::ofstream(folder_ + "/ssh_config", std::ios::app)
        << "Host " << alias << "\n  HostName 127.0.0.1\n  Port " << where << "\n  IdentityFile " << folder_
        << "/user_key\n  IdentitiesOnly yes\n  HostKeyAlias tvremote\n  UserKnownHostsFile " << folder_
        << "/known_hosts\n  StrictHostKeyChecking yes\n  LogLevel ERROR\n";

  pid_ = fork();
  if (pid_ == 0) {
    std::string log = folder_ + "/sshd.log", config = folder_ + "/sshd_config";
    // With -D sshd stays in the foreground, so pid_ is the server itself and can be waited for and
    // killed.
    execl(sshd, sshd, "-D", "-f", config.c_str(), "-E", log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Ready when it accepts a connection, or gone when it failed.
  for (int look = 0; look < 20000; ++look) {
    if (accepts(port)) return;
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped and its number may be reused, so the destructor must not signal
      // it.
      pid_ = -1;
      std::ifstream in(folder_ + "/sshd.log");
      failure_ = "sshd did not start: " + std::string(std::istreambuf_iterator<char>(in), {});
      return;
    }
    usleep(1000);
  }
  // After at least 20 seconds of looking, sshd is still running; pid_ is kept so that the
  // destructor stops it.
  failure_ = "sshd did not listen";
}

PrivateSshd::~PrivateSshd() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(folder_, ignored);
  }
}

}  // namespace tvtest
