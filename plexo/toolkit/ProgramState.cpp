/*
 * Holds the program-wide flags and paths, and looks after the diagnostic stream from static
 * initialisation to the final exit.
 */
#include "toolkit/ProgramState.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "toolkit/Allocator.h"

namespace {

FILE *OpenNullDevice() {
  FILE *stream = fopen("/dev/null", "w");
  // Falling back to stderr keeps debug usable; the closing code therefore tests for stderr before
  // fclose.
  return stream ? stream : stderr;
}

}  // namespace

FILE *debug = OpenNullDevice();
int DeveloperMachine = 0;
int StartingUp = 0;
int Quitting = 0;
int FileErrorOk = 0;
int WorkSaved = 0;
char FilePath[PathBufferSize];
char FileName[PathBufferSize];
char HomeDir[PathBufferSize];
char TextureDir[PathBufferSize];
char PlexoDir[PathBufferSize] = "";
int ManualFound = 1;

// Call it after DeveloperMachine is set, because the flag is read only here to choose the stream.
void OpenDebugStream() {
  if (debug && debug != stderr) fclose(debug);
  debug = DeveloperMachine ? stderr : OpenNullDevice();
}

int SystemId() { return static_cast<int>(gethostid()); }

void KillProgram(int cause) {
  switch (cause) {
    case SIGBUS:
      fprintf(stderr, "\n\nPlexo: Bus error...");
      break;
    case SIGSEGV:
      fprintf(stderr, "\n\nPlexo: Segmentation violation...");
      break;
    case SIGTERM:
      fprintf(stderr, "\n\nPlexo: Program killed by user\n");
      break;
    case KillNormalEnd:
      if (DeveloperMachine) AnalyseMemory(1);
      break;
    case KillFatalError:
      fprintf(stderr, "Plexo: Fatal error in program...");
      break;
    default:
      fprintf(stderr, "\n\nPlexo: Unknown signal %d", cause);
      break;
  }
  // _exit skips the usual flushing of streams and the exit handlers, so the output is flushed by
  // hand first.
  fflush(stderr);
  fflush(stdout);
  if (debug && debug != stderr) fclose(debug);
  debug = nullptr;
  _exit(0);
}

// With size 4, "abcde" is stored as "abc" and 0 is returned. A size of 0 or less leaves the buffer
// untouched.
int CopyBounded(char *buffer, const char *text, int size) {
  if (size <= 0) return 0;
  size_t length = strlen(text);
  if (length < static_cast<size_t>(size)) {
    memcpy(buffer, text, length + 1);
    return 1;
  }
  memcpy(buffer, text, size - 1);
  buffer[size - 1] = '\0';
  return 0;
}

void ErrorMessage(const char *text) { fprintf(stderr, "\n\nPlexo:%s\a\n", text); }

void hw(int n) { fprintf(debug, "Hello, world %d!\n", n); }
