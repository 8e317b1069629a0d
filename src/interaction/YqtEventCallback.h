// An event-callback node that tells double clicks of mouse buttons 1 to 3
// apart: a press within 0.3 seconds of the same button's last press.
#pragma once

#include <Inventor/SbTime.h>
#include <Inventor/nodes/SoEventCallback.h>

class YqtEventCallback : public SoEventCallback {
  SO_NODE_HEADER(YqtEventCallback);

 public:
  int enabled;
  SbTime lastPress[3];
  int doubleClick[3];

  YqtEventCallback();
  static void initClass();
  virtual void handleEvents(SoHandleEventAction* action);
  // The measuring step on one event, open to callers that own the event.
  void measure(const SoEvent* event);

 protected:
  virtual void handleEvent(SoHandleEventAction* action);
  virtual ~YqtEventCallback() {}
};
