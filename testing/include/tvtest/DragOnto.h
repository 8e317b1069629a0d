// Drops data on a widget through the real Motif drag-and-drop protocol: a
// second X client of the same display (tv_drag_source) drags it there with
// its own pointer, while this process keeps dispatching its events.
#pragma once

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

namespace tvtest {

struct DragOffer {
  std::string target;  // "FILE_NAME", "text/uri-list", ...
  std::string text;    // what the conversion of the target gives
  std::string type;    // the type it comes as; empty: the target itself
};

struct DragResult {
  // tv_drag_source's exit status: 0 the drop was taken, 1 refused, 3 no
  // valid drop site under the point; -1 when it did not end in time.
  int status = -1;
  // One "converted TARGET" line per conversion asked for ("DELETE" ends a
  // move: the source deletes what it dragged).
  std::string converted;
  std::string errors;
};

// Drags the offers onto the middle of `target` (mapped and not covered) and
// drops them there, offering a copy (and with moveToo a move); waits for the
// drag source to end, at most limitMs milliseconds (a bound for a loaded
// machine).
DragResult dragOnto(XtAppContext app, Widget target, const std::vector<DragOffer>& offers,
                    bool moveToo = false, int limitMs = 120000);

}  // namespace tvtest
