// The library's reports: message boxes captioned "Quillet" for misuse and
// exhausted limits. Vectors and quaternions print theirs (Maths.h).
#pragma once

// The exit status of a process ended from an abort box.
constexpr int kAbortExitStatus = 3;

// Abort, Retry and Ignore. Abort ends the process with kAbortExitStatus;
// Retry and Ignore return the button and the caller goes on.
int showAbortBox(const char* text);
// OK, with the error or warning icon.
int showErrorBox(const char* text);
int showWarningBox(const char* text);

// For constructors that cannot go on without the kernel: when there is no
// kernel object, shows the abort box with the text and ends the process with
// kAbortExitStatus whatever the answer.
void requireKernel(const char* text);
