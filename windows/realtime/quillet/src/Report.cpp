#include "quillet/Report.h"

#include "quillet/Kernel.h"
#include "win32/windows.h"

namespace {
const char* const kCaption = "Quillet";
}

int showAbortBox(const char* text) {
  int answer = MessageBoxA(nullptr, text, kCaption, MB_ABORTRETRYIGNORE | MB_ICONERROR);
  if (answer == IDABORT) ExitProcess(kAbortExitStatus);
  return answer;
}

int showErrorBox(const char* text) { return MessageBoxA(nullptr, text, kCaption, MB_ICONERROR); }

int showWarningBox(const char* text) {
  return MessageBoxA(nullptr, text, kCaption, MB_ICONWARNING);
}

void requireKernel(const char* text) {
  if (quilletInstance) return;
  showAbortBox(text);
  // Retry and Ignore cannot bring a kernel: going on would use a null one.
  ExitProcess(kAbortExitStatus);
}
