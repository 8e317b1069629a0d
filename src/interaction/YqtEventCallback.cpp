/*
 * Times mouse presses per button before the node's registered callbacks run, so a callback can
 * read from `doubleClick` whether the press it handles follows closely on another.
 */
#include "YqtEventCallback.h"

#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoMouseButtonEvent.h>

SO_NODE_SOURCE(YqtEventCallback);

void YqtEventCallback::initClass() {
  SO_NODE_INIT_CLASS(YqtEventCallback, SoEventCallback, "EventCallback");
}

YqtEventCallback::YqtEventCallback() : enabled(1), doubleClick{0, 0, 0} {
  SO_NODE_CONSTRUCTOR(YqtEventCallback);
  for (SbTime& t : lastPress) t = SbTime::zero();
}

void YqtEventCallback::measure(const SoEvent* event) {
  if (!enabled || !event) return;
  static const SoMouseButtonEvent::Button buttons[3] = {
      SoMouseButtonEvent::BUTTON1, SoMouseButtonEvent::BUTTON2, SoMouseButtonEvent::BUTTON3};
  for (int b = 0; b < 3; b++) {
    if (!SO_MOUSE_PRESS_EVENT(event, ANY)) continue;
    if (((const SoMouseButtonEvent*)event)->getButton() != buttons[b]) continue;
    SbTime now = event->getTime();
    // Each press becomes the reference for the next, so presses at 10.0, 10.2 and 10.4 seconds
    // give 0, 1, 1. The flag then holds until that button's next press.
    doubleClick[b] = (now - lastPress[b]).getValue() < 0.3 ? 1 : 0;
    lastPress[b] = now;
  }
}

void YqtEventCallback::handleEvents(SoHandleEventAction* action) { measure(action->getEvent()); }

// The node measures every event that reaches it, then runs its callbacks.
void YqtEventCallback::handleEvent(SoHandleEventAction* action) {
  handleEvents(action);
  SoEventCallback::handleEvent(action);
}
