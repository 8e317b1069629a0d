// Brings the kits' messages to the user of the windows: a refusal to the
// error box, a lowered value to the information line. A kit reports from the
// middle of its work, so the messages wait for the event loop and are shown
// once that work is done.
#pragma once

#include <X11/Intrinsic.h>

class YqmKitMessages {
 public:
  // Routes every kit message through the given event loop from now on.
  static void route(XtAppContext app);
  // Queues one message and has the event loop show the queue.
  static void queue(int kind, const char* text);
};
