// Window timers on the X event loop: each timer re-arms an Xt time-out for
// its period and calls its procedure with WM_TIMER.
#include <X11/Intrinsic.h>

#include <map>
#include <utility>

#include "Internal.h"
#include "win32/tvwin.h"

namespace {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT period;
  TIMERPROC proc;
  XtIntervalId pending = 0;
  DWORD lastRun = 0;
};

std::map<std::pair<HWND, UINT_PTR>, Timer> timers;

void arm(Timer& timer);

void ring(XtPointer data, XtIntervalId*) {
  auto key = *static_cast<std::pair<HWND, UINT_PTR>*>(data);
  delete static_cast<std::pair<HWND, UINT_PTR>*>(data);
  auto found = timers.find(key);
  if (found == timers.end()) return;
  Timer& timer = found->second;
  timer.pending = 0;
  arm(timer);  // before the call: a modal loop inside it keeps the timer going
  timer.lastRun = GetTickCount();
  timer.proc(timer.hwnd, WM_TIMER, timer.id, timer.lastRun);
}

void arm(Timer& timer) {
  XtAppContext app = tvwin::appContext();
  if (!app || timer.pending) return;
  timer.pending = XtAppAddTimeOut(app, timer.period, ring,
                                  new std::pair<HWND, UINT_PTR>(timer.hwnd, timer.id));
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
  if (!proc) return 0;
  // A timer without a window gets an identifier of its own, as on Windows.
  static UINT_PTR nextFree = 1;
  if (!hwnd) id = nextFree++;
  Timer& timer = timers[{hwnd, id}];
  if (timer.pending) XtRemoveTimeOut(timer.pending);
  timer = Timer{hwnd, id, milliseconds ? milliseconds : 1, proc};
  timer.lastRun = GetTickCount();
  arm(timer);
  return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto found = timers.find({hwnd, id});
  if (found == timers.end()) return FALSE;
  if (found->second.pending) XtRemoveTimeOut(found->second.pending);
  timers.erase(found);
  return TRUE;
}

namespace tvwin {

void startPendingTimers() {
  for (auto& [key, timer] : timers) arm(timer);
}

int runDueTimers() {
  int ran = 0;
  DWORD now = GetTickCount();
  for (auto& [key, timer] : timers)
    if (now - timer.lastRun >= timer.period) {
      timer.lastRun = now;
      timer.proc(timer.hwnd, WM_TIMER, timer.id, now);
      ++ran;
    }
  return ran;
}

int fireAllTimers() {
  int ran = 0;
  for (auto& [key, timer] : timers) {
    timer.proc(timer.hwnd, WM_TIMER, timer.id, GetTickCount());
    ++ran;
  }
  return ran;
}

int timerCount() { return int(timers.size()); }

}  // namespace tvwin
