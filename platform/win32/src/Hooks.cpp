// Mouse hooks: the newest hook gets each message first and passes it on
// through CallNextHookEx to the older ones.
#include <algorithm>
#include <vector>

#include "Internal.h"
#include "win32/tvwin.h"

// Allocated by SetWindowsHookExA and freed by UnhookWindowsHookEx; the list holds it in between.
struct tvHook {
  HOOKPROC proc;
};

namespace {
std::vector<HHOOK> mouseHooks;  // oldest first
}

HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  // Only the calling thread's own id is accepted, so a thread id of 0 is refused.
  if (kind != WH_MOUSE || !proc || threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HHOOK hook = new tvHook{proc};
  mouseHooks.push_back(hook);
  return hook;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto found = std::find(mouseHooks.begin(), mouseHooks.end(), hook);
  if (found == mouseHooks.end()) return FALSE;
  mouseHooks.erase(found);
  delete hook;
  return TRUE;
}

// Finds the next older hook by position: with A, B, C installed in that order, a call for C runs
// B, and a call for A returns 0.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto found = std::find(mouseHooks.begin(), mouseHooks.end(), hook);
  if (found == mouseHooks.end() || found == mouseHooks.begin()) return 0;
  return (*(found - 1))->proc(code, wParam, lParam);
}

namespace tvwin {

void sendMouseMessage(UINT message, HWND hwnd, POINT screenPoint) {
  if (mouseHooks.empty()) return;
  MOUSEHOOKSTRUCT data{screenPoint, hwnd, 0, 0};
  // The structure lives on this stack frame, so a hook must copy what it wants to keep.
  mouseHooks.back()->proc(HC_ACTION, message, reinterpret_cast<LPARAM>(&data));
}

}  // namespace tvwin
