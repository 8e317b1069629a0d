/*
 * Runs programs for tests, with an environment merged from the test's own and the request's
 * changes. run() feeds the input, collects both outputs and waits for the end, within a time limit
 * on the exchange; spawn() sends the output to files and returns at once. Both build their
 * argument and environment arrays with the same helpers, and the path functions locate staged
 * programs and fixtures.
 */
#include "tvtest/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tvtest {

std::string stageDir() { return TV_STAGE_DIR; }
std::string stagePath(const std::string& relative) { return stageDir() + "/" + relative; }
std::string fixturePath(const std::string& relative) {
  return std::string(TV_SOURCE_DIR) + "/testing/fixtures/" + relative;
}
// An unset or empty TV_EXTRA_FIXTURES selects the shared folder next to the source tree. The
// result is empty when the file cannot be read, so callers can tell that it is absent.
std::string extraFixturePath(const std::string& relative) {
  const char* named = getenv("TV_EXTRA_FIXTURES");
  std::string folder = named && *named ? named : std::string(TV_SOURCE_DIR) + "/../shared/fixtures";
  std::string path = folder + "/" + relative;
  return access(path.c_str(), R_OK) == 0 ? path : std::string();
}

namespace {

// Later settings win: the inherited environment, then VADADEVIZ, then the request. A request entry
// without a value removes the variable, so LANG with nullopt leaves the program with no LANG at
// all.
std::vector<std::string> buildEnvironment(const ProgramRun& request) {
  std::map<std::string, std::optional<std::string>> merged;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    auto eq = entry.find('=');
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  merged["VADADEVIZ"] = stageDir();
  for (const auto& [name, value] : request.env) merged[name] = value;
  std::vector<std::string> out;
  for (const auto& [name, value] : merged)
    if (value) out.push_back(name + "=" + *value);
  return out;
}

// The result points into the strings of words, which must outlive it and stay unchanged. The
// closing null is what exec and posix_spawn require.
std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> p;
  for (auto& w : words) p.push_back(w.data());
  p.push_back(nullptr);
  return p;
}

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

ProgramResult run(const ProgramRun& request) {
  ProgramResult result;
  signal(SIGPIPE, SIG_IGN);  // a program that stops reading must not end the test
  std::vector<std::string> argv{request.program};
  argv.insert(argv.end(), request.args.begin(), request.args.end());
  std::vector<std::string> envv = buildEnvironment(request);
  auto argp = pointers(argv);
  auto envp = pointers(envv);

  int in[2], out[2], err[2];
  // Close-on-exec keeps these descriptors out of the program, while the dup2 copies on 0 to 2 stay
  // open. If it inherited in[1], it would never see the end of its own input.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return result;

  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // A process group of its own lets the timeout kill reach the program's children too.
    setpgid(0, 0);
    if (!request.cwd.empty() && chdir(request.cwd.c_str()) != 0) _exit(127);
    // execvpe looks the program up on the PATH of the new environment.
    for (auto& e : envv)
      if (e.rfind("PATH=", 0) == 0) setenv("PATH", e.c_str() + 5, 1);
    execvpe(argp[0], argp.data(), envp.data());
    // The fork has worked by then, so a program that cannot be executed shows as started with
    // status 127.
    _exit(127);
  }
  // While the parent held the write ends, its reads would never see the end of the output.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    close(err[0]);
    return result;
  }
  result.started = true;
  setNonBlocking(in[1]);
  setNonBlocking(out[0]);
  setNonBlocking(err[0]);

  size_t written = 0;
  int inFd = in[1];
  if (request.input.empty()) {
    close(inFd);
    inFd = -1;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(request.timeoutSeconds);
  int outFd = out[0], errFd = err[0];
  char buf[65536];
  // All three streams are served in one loop, since a program blocked on a full stderr pipe would
  // never finish the stdout being read. The loop ends when both outputs are closed, even if input
  // is left.
  while (outFd >= 0 || errFd >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      result.timedOut = true;
      kill(-pid, SIGKILL);
      break;
    }
    // poll skips negative descriptors and reports no events for them, so closed streams can keep
    // their places.
    pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left)) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? outFd : errFd;
      // The end of a stream may arrive as POLLHUP without POLLIN; the read then returns 0 and
      // closes it.
      if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buf, n);
      } else if (n == 0 || errno != EAGAIN) {
        close(fd);
        fd = -1;
      }
    }
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      // The pipe may take only part of the input. Of 100000 bytes a first write might take 65536,
      // leaving 34464 for later rounds.
      ssize_t n = write(inFd, request.input.data() + written, request.input.size() - written);
      if (n > 0) written += n;
      if (n < 0 && errno != EAGAIN) written = request.input.size();  // reader is gone
      if (written >= request.input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
  }
  for (int fd : {inFd, outFd, errFd})
    if (fd >= 0) close(fd);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // After a timeout kill this is normally SIGKILL, with timedOut set as well.
    result.signal = WTERMSIG(status);
  }
  return result;
}

// Returns the process number without waiting, or -1 on failure; the caller has to reap the
// process. Unlike run(), it does not search PATH, so the program must be given as a path.
pid_t spawn(const ProgramRun& request, const std::string& outFile, const std::string& errFile) {
  std::vector<std::string> argv{request.program};
  argv.insert(argv.end(), request.args.begin(), request.args.end());
  std::vector<std::string> envv = buildEnvironment(request);
  auto argp = pointers(argv);
  auto envp = pointers(envv);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order added, so relative output names are resolved before the change of
  // directory.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!request.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, request.cwd.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

ProgramResult runStaged(const std::string& relative, const std::vector<std::string>& args,
                        const std::string& input) {
  ProgramRun request;
  request.program = stagePath(relative);
  request.args = args;
  request.input = input;
  return run(request);
}

}  // namespace tvtest
