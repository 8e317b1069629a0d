#include "YqmKitMessages.h"

#include <string>
#include <vector>

#include "YqmError.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqnMessage.h"

namespace {

struct Message {
  int kind;
  std::string text;
};

XtAppContext loop = nullptr;
std::vector<Message> waiting;
bool showScheduled = false;

void showWaiting(XtPointer, XtIntervalId*) {
  showScheduled = false;
  std::vector<Message> now;
  now.swap(waiting);
  // An error box waits in an event loop of its own: messages queued meanwhile
  // are shown by a later round, where further errors are dropped while it is
  // open.
  for (const Message& m : now) {
    if (m.kind == YqnMessage::REFUSED)
      YqmError::userError(m.text.c_str());
    else if (YQM_MAIN.info)
      YQM_MAIN.info->info(m.text.c_str(), "\n");
  }
}

}  // namespace

void YqmKitMessages::route(XtAppContext app) {
  loop = app;
  YqnMessage::setRoute(app ? queue : nullptr);
}

void YqmKitMessages::queue(int kind, const char* text) {
  // A drag repeats the same refusal on every move: it waits only once.
  if (!waiting.empty() && waiting.back().kind == kind && waiting.back().text == text) return;
  waiting.push_back({kind, text ? text : ""});
  if (showScheduled || !loop) return;
  showScheduled = true;
  XtAppAddTimeOut(loop, 0, showWaiting, nullptr);
}
