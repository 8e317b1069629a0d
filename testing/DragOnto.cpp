/*
 * Drags data onto a widget the way another X client would: the widget's centre, in root window
 * coordinates, and the offers become the arguments of a separate drag source program. While that
 * program runs, this process keeps handling its own X events, until the program ends or the time
 * limit passes. Its output goes to scratch files, which are read back only after it has ended.
 */
#include "tvtest/DragOnto.h"

#include <X11/StringDefs.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "tv_process.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace tvtest {

DragResult dragOnto(XtAppContext app, Widget target, const std::vector<DragOffer>& offers,
                    bool moveToo, int limitMs) {
  DragResult result;
  Display* display = XtDisplay(target);
  Dimension width = 0, height = 0;
  XtVaGetValues(target, XtNwidth, &width, XtNheight, &height, nullptr);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, XtWindow(target), DefaultRootWindow(display), width / 2, height / 2,
                        &x, &y, &child);
  // The drag source has its own connection, so requests queued on this one must reach the server
  // before it starts.
  XSync(display, False);

  std::vector<std::string> words = {TV_DRAG_SOURCE};
  if (moveToo) words.push_back("-move");
  words.insert(words.end(), {std::to_string(x), std::to_string(y)});
  // Target STRING, type TEXT and text a=b give STRING@TEXT=a=b. The drag source splits at the
  // first equals sign, so only the text may contain one.
  for (const DragOffer& offer : offers)
    words.push_back(offer.target + (offer.type.empty() ? "" : "@" + offer.type) + "=" + offer.text);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);

  ScratchDir scratch;
  std::string out = scratch.file("out"), err = scratch.file("err");
  int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  tvproc::Spawn how;
  how.stdoutFd = outFd;
  how.stderrFd = errFd;
  pid_t pid = -1;
  int started = tvproc::start(argv.data(), how, &pid);
  close(outFd);
  close(errFd);
  if (started != 0) {
    result.errors = "tv_drag_source did not start";
    return result;
  }
  // The receiver's transfer waits on the drag source's answers: on a loaded
  // machine longer than Xt's five seconds.
  unsigned long selectionTimeout = XtAppGetSelectionTimeout(app);
  XtAppSetSelectionTimeout(app, (unsigned long)limitMs);
  tvproc::Outcome outcome;
  // The target widget answers the drag from this process, so a plain wait for the child would
  // stall the drop.
  bool ended = processEventsUntil(app, [&] { return tvproc::poll(pid, &outcome); }, limitMs);
  if (!ended) {
    kill(pid, SIGTERM);
    outcome = tvproc::wait(pid);
    // Killed in the middle of its drag, it leaves button 1 down for the
    // tests after this one.
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
  } else if (outcome.exited) {
    result.status = outcome.exitStatus;
  }
  XtAppSetSelectionTimeout(app, selectionTimeout);
  result.converted = readFile(out);
  result.errors = readFile(err);
  if (!ended) result.errors += "tv_drag_source did not end in time\n";
  return result;
}

}  // namespace tvtest
