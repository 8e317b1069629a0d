// tv_drag_source [-move] X Y OFFER...: a second X client that drags data onto the
// point X,Y of the root window through the Motif drag-and-drop protocol, as a
// file manager does, moving its own pointer with XTest.
//
// Each OFFER is TARGET=TEXT or TARGET@TYPE=TEXT: the drag offers TARGET and
// answers its conversion with TEXT, typed TYPE (TARGET itself by default).
// Every conversion asked for (DELETE too, which ends a move) is printed as
// "converted TARGET". The drag offers a copy, with -move a move too.
//
// Exit status: 0 the receiver took the drop, 1 it refused it, 3 no valid
// drop site at X,Y (the drop is then cancelled), 2 a usage or start error.
#include <X11/Intrinsic.h>
#include <X11/extensions/XTest.h>
#include <Xm/AtomMgr.h>
#include <Xm/DragDrop.h>
#include <Xm/DrawingA.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Offer {
  Atom target;
  Atom type;
  std::string name;
  std::string text;
};

std::vector<Offer> offers;
int targetX = 0, targetY = 0;
bool pressed = false, released = false, validSite = false, moveToo = false;
int outcome = 3;

void release(Display* display) {
  if (released) return;
  released = true;
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

Boolean convertCB(Widget context, Atom*, Atom* target, Atom* type, XtPointer* value,
                  unsigned long* length, int* format) {
  char* asked = XmGetAtomName(XtDisplay(context), *target);
  printf("converted %s\n", asked ? asked : "?");
  fflush(stdout);
  XFree(asked);
  for (const Offer& offer : offers)
    if (offer.target == *target) {
      char* bytes = XtMalloc(offer.text.size() + 1);
      memcpy(bytes, offer.text.data(), offer.text.size() + 1);
      *type = offer.type;
      *value = bytes;
      *length = offer.text.size();
      *format = 8;
      return True;
    }
  return False;
}

// The pointer has reached the point: drop there. Where nothing takes drops
// the drop is cancelled. The move onto a drop site is told by the enter
// callback (with the site's corner), other moves by the motion callback.
void arrived(Widget context, unsigned char status) {
  if (released) return;
  validSite = status == XmVALID_DROP_SITE;
  if (!validSite) fprintf(stderr, "tv_drag_source: no valid drop site at %d,%d\n", targetX, targetY);
  release(XtDisplay(context));
}

void motionCB(Widget context, XtPointer, XtPointer callData) {
  XmDragMotionCallbackStruct* motion = (XmDragMotionCallbackStruct*)callData;
  if (motion->x == targetX && motion->y == targetY) arrived(context, motion->dropSiteStatus);
}

void enterCB(Widget context, XtPointer, XtPointer callData) {
  arrived(context, ((XmDropSiteEnterCallbackStruct*)callData)->dropSiteStatus);
}

void dropFinishCB(Widget, XtPointer, XtPointer callData) {
  XmDropFinishCallbackStruct* finish = (XmDropFinishCallbackStruct*)callData;
  if (validSite) outcome = finish->completionStatus == XmDROP_SUCCESS ? 0 : 1;

}

void dragDropFinishCB(Widget, XtPointer, XtPointer) {
  fflush(stdout);
  exit(outcome);
}

void startDrag(Widget area, XtPointer, XEvent* event, Boolean*) {
  if (event->type != ButtonPress || pressed) return;
  pressed = true;
  std::vector<Atom> targets;
  for (const Offer& offer : offers) targets.push_back(offer.target);
  XtCallbackRec motion[] = {{motionCB, nullptr}, {nullptr, nullptr}};
  XtCallbackRec enter[] = {{enterCB, nullptr}, {nullptr, nullptr}};
  XtCallbackRec dropFinish[] = {{dropFinishCB, nullptr}, {nullptr, nullptr}};
  XtCallbackRec finish[] = {{dragDropFinishCB, nullptr}, {nullptr, nullptr}};
  Arg args[10];
  int n = 0;
  XtSetArg(args[n], XmNexportTargets, targets.data()); n++;
  XtSetArg(args[n], XmNnumExportTargets, (Cardinal)targets.size()); n++;
  XtSetArg(args[n], XmNdragOperations, moveToo ? XmDROP_COPY | XmDROP_MOVE : XmDROP_COPY); n++;
  // No drag icon blended from the source: Motif's "zap back" of a blended
  // icon after a refused drop never ends under Xvfb, and the drop source
  // then never hears how the drop ended.
  XtSetArg(args[n], XmNblendModel, XmBLEND_NONE); n++;
  XtSetArg(args[n], XmNconvertProc, convertCB); n++;
  XtSetArg(args[n], XmNdragMotionCallback, motion); n++;
  XtSetArg(args[n], XmNdropSiteEnterCallback, enter); n++;
  XtSetArg(args[n], XmNdropFinishCallback, dropFinish); n++;
  XtSetArg(args[n], XmNdragDropFinishCallback, finish); n++;
  if (!XmDragStart(area, event, args, n)) {
    fprintf(stderr, "tv_drag_source: the drag did not start\n");
    exit(2);
  }
  XTestFakeMotionEvent(XtDisplay(area), -1, targetX, targetY, CurrentTime);
  XFlush(XtDisplay(area));
}

// Shown: press the button on our own window, which starts the drag.
void pressOnArea(Widget area, XtPointer, XEvent* event, Boolean*) {
  if (event->type != MapNotify && event->type != Expose) return;
  static bool done = false;
  if (done) return;
  done = true;
  Display* display = XtDisplay(area);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, XtWindow(area), DefaultRootWindow(display), 20, 20, &x, &y, &child);
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  XtAppContext app;
  Widget top = XtVaAppInitialize(&app, "TvDragSource", nullptr, 0, &argc, argv, nullptr, nullptr);
  if (argc > 1 && strcmp(argv[1], "-move") == 0) {
    moveToo = true;
    argv++;
    argc--;
  }
  if (argc < 4) {
    fprintf(stderr, "usage: tv_drag_source [-move] X Y TARGET[@TYPE]=TEXT...\n");
    return 2;
  }
  targetX = atoi(argv[1]);
  targetY = atoi(argv[2]);
  Display* display = XtDisplay(top);
  int event, error, major, minor;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    fprintf(stderr, "tv_drag_source: the display has no XTest\n");
    return 2;
  }
  for (int i = 3; i < argc; i++) {
    const char* equals = strchr(argv[i], '=');
    if (!equals) {
      fprintf(stderr, "tv_drag_source: %s is not TARGET=TEXT\n", argv[i]);
      return 2;
    }
    std::string name(argv[i], equals - argv[i]), type;
    size_t at = name.find('@');
    if (at != std::string::npos) {
      type = name.substr(at + 1);
      name.resize(at);
    }
    Atom target = XmInternAtom(display, (char*)name.c_str(), False);
    offers.push_back({target, type.empty() ? target : XmInternAtom(display, (char*)type.c_str(), False),
                      name, equals + 1});
  }
  // In the screen's bottom right corner, away from the windows it drags onto.
  Screen* screen = XtScreen(top);
  XtVaSetValues(top, XmNx, WidthOfScreen(screen) - 60, XmNy, HeightOfScreen(screen) - 60, nullptr);
  Widget area = XtVaCreateManagedWidget("dragMe", xmDrawingAreaWidgetClass, top, XmNwidth, 40,
                                        XmNheight, 40, nullptr);
  XtAddEventHandler(area, ExposureMask | StructureNotifyMask, False, pressOnArea, nullptr);
  XtAddEventHandler(area, ButtonPressMask, False, startDrag, nullptr);
  XtRealizeWidget(top);
  XtAppMainLoop(app);
  return 2;
}
