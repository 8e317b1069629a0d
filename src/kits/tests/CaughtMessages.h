// Catches what the kits report to the user while an instance lives.
#pragma once

#include <string>
#include <vector>

#include "YqnMessage.h"

class CaughtMessages {
 public:
  struct Message {
    int kind;
    std::string text;
  };

  CaughtMessages() {
    list().clear();
    YqnMessage::setRoute(keep);
  }
  ~CaughtMessages() { YqnMessage::setRoute(nullptr); }

  // The messages so far; reading them empties the list.
  std::vector<Message> take() {
    std::vector<Message> taken;
    taken.swap(list());
    return taken;
  }

 private:
  static std::vector<Message>& list() {
    static std::vector<Message> messages;
    return messages;
  }
  static void keep(int kind, const char* text) { list().push_back({kind, text}); }
};
