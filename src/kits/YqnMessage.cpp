/*
 * Formats a message into a fixed buffer, cutting it at 511 characters, and passes it to the route
 * or to standard error.
 */
#include "YqnMessage.h"

#include <cstdarg>
#include <cstdio>

namespace {
YqnMessage::Route route = nullptr;
}

void YqnMessage::setRoute(Route to) { route = to; }

YqnMessage::Route YqnMessage::getRoute() { return route; }

void YqnMessage::report(int kind, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (route)
    route(kind, text);
  else
    fprintf(stderr, "%s\n", text);
}
