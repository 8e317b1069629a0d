#include "tvtest/XEvents.h"

namespace tvtest {
namespace {
void expire(XtPointer done, XtIntervalId*) { *static_cast<bool*>(done) = true; }
}  // namespace

void processEvents(XtAppContext app, int milliseconds) {
  bool done = false;
  XtAppAddTimeOut(app, milliseconds > 0 ? milliseconds : 1, expire, &done);
  // XtAppProcessEvent blocks until something is due; the time-out above is due
  // at the latest when the time is up, and work procedures run while it waits.
  while (!done) XtAppProcessEvent(app, XtIMAll);
}

}  // namespace tvtest
