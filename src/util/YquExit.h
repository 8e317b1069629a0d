// One way out of every program: the exit hook the program registers, the
// fatal-error path and the signal traps that lead into it.
#pragma once

// The program's exit routine: (user data, exit type, exit code). Exit types:
// 0 ordinary exit, 1 window manager close, 2 fatal error or crash signal,
// 3 killed by abort, hang-up or power failure.
typedef void (*YquExitCB)(void* userData, int exitType, int exitCode);

class YquExit {
 public:
  static int _exitType;       // handed to the hook; 0, then 2 or 3
  static int _inFatalError;   // set when the first fatal error begins
  static YquExitCB _exitCB;   // the hook, or null
  static void* _userData;     // the hook's first argument

  // Stores the hook and its user data, then installs the signal traps.
  static void initClass(void* userData, YquExitCB exitCB);
  // Traps segmentation violation, bus error, illegal instruction, trace trap,
  // floating-point exception and quit into the fatal-error path, and abort,
  // hang-up and power failure into the killed path. Interrupt and termination
  // keep their default action.
  static void signalSetup();
  // Calls the hook with (user data, _exitType, code) and returns when the hook
  // does; without a hook ends the process with the code.
  static void exit(int code);
  // Writes each non-null text to the standard error stream, then exit(-1)
  // with exit type 2. A fatal error during a fatal error ends the process at
  // once with -1.
  static void fatalError(const char* text1 = nullptr, const char* text2 = nullptr,
                         const char* text3 = nullptr, const char* text4 = nullptr);
};

// Handler of the crash signals: the fatal-error path with no texts.
void YquExitCoreDump(int signalNumber);
// Handler of the killing signals: exit type 3, then YquExit::exit(-1).
void YquExitKilled(int signalNumber);
