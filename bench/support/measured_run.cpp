// Runs a program and reports what it used: measured_run FD PROGRAM ARGS...
// writes "<cpu microseconds> <peak resident KiB>" to descriptor FD and exits
// with the program's status (127 when it could not be started, 128 + signal
// when a signal ended it).
//
// The benchmarks start their programs through this small process because
// Linux carries the peak resident memory of the process that calls exec over
// to the new program: a program started straight from a benchmark that holds
// a large model would report the benchmark's peak as its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: measured_run FD PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  int report = atoi(argv[1]);
  pid_t pid = fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    close(report);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  close(STDOUT_FILENO);
  int status = 0;
  struct rusage used;
  if (wait4(pid, &status, 0, &used) != pid) return 127;
  long long cpu = (used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000000LL + used.ru_utime.tv_usec +
                  used.ru_stime.tv_usec;
  dprintf(report, "%lld %ld\n", cpu, used.ru_maxrss);
  close(report);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
