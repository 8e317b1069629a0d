// Program-wide state of the modeller's spine: the diagnostic stream, the
// developer-machine switch, the start-up, quit and saved flags, the current
// file's folder and name, and the one exit routine.
#pragma once

#include <cstdio>

// The diagnostic stream: the null device, or the error stream on the
// developer machine. Never null once OpenDebugStream has run; before that it
// is the null device opened on first use.
extern FILE *debug;
void OpenDebugStream();

// 1 on the developer machine (diagnostics on the error stream, memory report
// at the end and the like).
extern int DeveloperMachine;

extern int StartingUp;
extern int Quitting;
extern int FileErrorOk;
// Nonzero while the model in memory equals what is on disk.
extern int WorkSaved;

const int PathBufferSize = 4096;
extern char FilePath[PathBufferSize];
extern char FileName[PathBufferSize];
extern char HomeDir[PathBufferSize];
// The texture directory setting of the defaults file.
extern char TextureDir[PathBufferSize];
// The modeller's home folder (found by the defaults), and whether it holds
// the manual.
extern char PlexoDir[PathBufferSize];
extern int ManualFound;

// The machine identifier of this machine (the modeller's `sysid`).
int SystemId();

// Cause codes of KillProgram besides the signal numbers.
const int KillNormalEnd = 12345678;
const int KillFatalError = 12345679;

// The one exit of the program: writes the cause's text to the error stream,
// closes the diagnostic stream and exits with status 0.
[[noreturn]] void KillProgram(int cause);

// A diagnostic on the error stream, with the bell.
void ErrorMessage(const char *text);
// A numbered trace line on the diagnostic stream.
void hw(int n);

// Copies text into a buffer of `size` bytes, cutting it to fit; returns 1
// when it fitted whole.
int CopyBounded(char *buffer, const char *text, int size);
