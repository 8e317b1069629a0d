// What the kits have to tell the user: an edit or a tessellation refused, or
// a value lowered to fit a 16-bit field. A program with windows routes the
// messages to them; without a route they go to standard error.
#pragma once

class YqnMessage {
 public:
  enum Kind { LOWERED = 0, REFUSED = 1 };
  typedef void (*Route)(int kind, const char* text);

  // Null puts standard error back.
  static void setRoute(Route route);
  static Route getRoute();
  // A printf-style message; the text handed on has no trailing newline.
  static void report(int kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
};
