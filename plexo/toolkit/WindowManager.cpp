/*
 * Keeps the list of open windows, turns the IRIS GL event queue into calls on them, and tracks
 * which window is current. CheckEvents drains the queue through KeepQueueHappy, which handles
 * redraws, focus changes and closing itself; clicks and keys are then offered to the window's
 * gadgets and after them to its eventFunction. CurrentWindow and GL's own current window have to
 * agree while drawing, so temporary switches go through PushWindow and PopWindow in pairs.
 * CloseWindow and DirtyWindow only post requests, which lets a handler finish before its window is
 * freed or redrawn.
 */
#include "toolkit/WindowManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "irisgl/gl.h"
#include "irisgl/irix.h"
#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"

Window *WindowList = nullptr;
Window *CurrentWindow = nullptr;
int MaxWindow = 0;
uint32_t DefaultWindowBackground = 0x605020;

void (*WindowInit)() = nullptr;
void (*WindowChange)() = nullptr;
void (*SpecialEvent)(int value) = nullptr;
int (*QuitFunction)() = nullptr;

int MouseX = 0, MouseY = 0;
int hres = 0, vres = 0;
int ItsARealityEngine = 0;
int MultiSampling = 0;
Window *MainWindow = nullptr;

namespace {

const int StackDepth = 32;
Window *windowStack[StackDepth];
int stackDepth = 0;

int firstWindow = 1;
int multisampleWish = 1;
// Set whenever KeepQueueHappy runs, and cleared by the next OpenWindow.
int queueServiced = 0;
Window *lockWindow = nullptr;
int closingAll = 0;  // the final CloseAllWindows: no window may refuse

// Events read but kept for later, in order.
struct EventNode {
  EventNode *next;
  int device;
  short value;
};
EventNode *deferredHead = nullptr, *deferredTail = nullptr;
EventNode *rereadHead = nullptr;  // the deferred list moved aside while purging
EventNode *spareNodes = nullptr;
int purging = 0;

void AppendDeferred(int device, short value) {
  EventNode *node = spareNodes;
  if (node) {
    spareNodes = node->next;
  } else {
    node = static_cast<EventNode *>(Allocate(sizeof(EventNode)));
  }
  node->next = nullptr;
  node->device = device;
  node->value = value;
  if (deferredTail) {
    deferredTail->next = node;
  } else {
    deferredHead = node;
  }
  deferredTail = node;
}

void FreeNodeList(EventNode *list) {
  while (list) {
    EventNode *next = list->next;
    Free(list);
    list = next;
  }
}

void FreeDeferredEvents() {
  FreeNodeList(deferredHead);
  FreeNodeList(rereadHead);
  FreeNodeList(spareNodes);
  deferredHead = deferredTail = rereadHead = spareNodes = nullptr;
}

// Returned by reference so that ReadEvent can advance the head. During a purge the reading goes to
// the set-aside list, which keeps events just put back from being read again.
EventNode *&ActiveList() { return purging ? rereadHead : deferredHead; }

int EventsPending() {
  if (!WindowList) return 0;
  if (ActiveList()) return 1;
  return qtest() != 0;
}

// Kept events are older than those in GL's queue and go first. With both empty qread would wait,
// so callers test for pending events or know that more must follow.
int ReadEvent(short *value) {
  EventNode *&list = ActiveList();
  if (list) {
    EventNode *node = list;
    list = node->next;
    // Without this the next AppendDeferred would link to a node that has gone to the spare list.
    if (!purging && !deferredHead) deferredTail = nullptr;
    int device = node->device;
    *value = node->value;
    node->next = spareNodes;
    spareNodes = node;
    return device;
  }
  return qread(value);
}

Window *FindWindow(int gid) {
  if (gid < 1 || gid > MaxWindow) {
    fprintf(stderr, "Tried to find window %d\a\n", gid);
    return nullptr;
  }
  for (Window *w = WindowList; w; w = w->next)
    if (w->gid == gid) return w;
  fprintf(stderr, "Couldn't find window %d\n", gid);
  return nullptr;
}

void QueueDevices() {
  static const Device devices[] = {
      KEYBD, WINFREEZE, WINTHAW, REDRAWICONIC, WINQUIT, WINSHUT, LEFTMOUSE, MIDDLEMOUSE,
      RIGHTMOUSE, UPARROWKEY, DOWNARROWKEY, LEFTARROWKEY, RIGHTARROWKEY, INSERTKEY, PAGEUPKEY,
      PAGEDOWNKEY, HOMEKEY, ENDKEY, LEFTSHIFTKEY, RIGHTSHIFTKEY, LEFTALTKEY, RIGHTALTKEY,
      LEFTCTRLKEY, RIGHTCTRLKEY};
  for (Device d : devices) qdevice(d);
  for (int key = F1KEY; key <= F12KEY; ++key) qdevice(Device(key));
  // Each button event is then followed by a MOUSEX and a MOUSEY event, which ReadButtonMouse
  // takes.
  for (Device button : {LEFTMOUSE, MIDDLEMOUSE, RIGHTMOUSE}) tie(button, MOUSEX, MOUSEY);
}

// Asks GL about its current window, so that has to be CurrentWindow. resized is raised here on a
// change of size and cleared by RedrawWindow.
void UpdateWindowGeometry() {
  if (!CurrentWindow) return;
  int32_t x, y, w, h;
  getorigin(&x, &y);
  getsize(&w, &h);
  CurrentWindow->originX = x;
  CurrentWindow->originY = y;
  if (w != CurrentWindow->width || h != CurrentWindow->height) {
    CurrentWindow->width = w;
    CurrentWindow->height = h;
    CurrentWindow->resized = 1;
  }
}

void ReadButtonMouse() {
  short x = 0, y = 0;
  int device = ReadEvent(&x);
  if (device != MOUSEX && DeveloperMachine)
    fprintf(stderr, "Bad queue, MOUSEX expected, got %ld\n", long(device));
  device = ReadEvent(&y);
  if (device != MOUSEY && DeveloperMachine)
    fprintf(stderr, "Bad queue, MOUSEY expected, got %ld\n", long(device));
  MouseABSX = x;
  MouseABSY = y;
  if (CurrentWindow) {
    UpdateWindowGeometry();
    MouseX = x - CurrentWindow->originX;
    MouseY = y - CurrentWindow->originY;
  }
}

// Drops the waiting events of one window and keeps the others in their order. Key and mouse events
// carry no window number, so focus follows the INPUTCHANGE events to tell whose they are: when
// purging window 3, keys after an INPUTCHANGE to 3 are dropped until the next INPUTCHANGE.
void PurgeWindowEvents(int gid) {
  if (!WindowList) return;
  purging = 1;
  int focus = CurrentWindow ? CurrentWindow->gid : -1;
  rereadHead = deferredHead;
  deferredHead = deferredTail = nullptr;
  while (rereadHead || qtest()) {
    short value;
    int device = ReadEvent(&value);
    bool keep;
    switch (device) {
      case REDRAW: case WINFREEZE: case WINTHAW: case REDRAWICONIC: case WINSHUT:
        keep = value != gid;
        break;
      case INPUTCHANGE:
        focus = value;
        keep = value != gid;
        break;
      case SpecialEventNumber:
        keep = true;
        break;
      default:
        keep = focus != gid;
        break;
    }
    if (keep) AppendDeferred(device, value);
  }
  purging = 0;
}

// The codes start at 128, above ASCII; F1 to F12 take 132 to 143, so F5 gives 132 + 4 = 136. Other
// devices give 0.
int KeyValue(int device) {
  switch (device) {
    case UPARROWKEY: return 128;
    case DOWNARROWKEY: return 129;
    case LEFTARROWKEY: return 130;
    case RIGHTARROWKEY: return 131;
    case INSERTKEY: return 144;
    case PAGEUPKEY: return 145;
    case PAGEDOWNKEY: return 146;
    case HOMEKEY: return 147;
    case ENDKEY: return 148;
    default: break;
  }
  if (device >= F1KEY && device <= F12KEY) return 132 + device - F1KEY;
  return 0;
}

int *ModifierFlag(int device) {
  switch (device) {
    case LEFTSHIFTKEY: return &LeftShift;
    case RIGHTSHIFTKEY: return &RightShift;
    case LEFTALTKEY: return &LeftAlt;
    case RIGHTALTKEY: return &RightAlt;
    case LEFTCTRLKEY: return &LeftCtrl;
    case RIGHTCTRLKEY: return &RightCtrl;
    default: return nullptr;
  }
}

// Clears the entries instead of removing them, so that each PushWindow still finds its PopWindow;
// popping a cleared one leaves no current window.
void ForgetWindowInStack(Window *window) {
  for (int i = 0; i < stackDepth; ++i)
    if (windowStack[i] == window) windowStack[i] = nullptr;
}

}  // namespace

// Ctrl with A arrives as 1 and gives 153 + 1 = 154; Alt with a becomes 65 + 89 = 154 as well, so
// the modifier flags have to tell the two apart. Without Ctrl, codes such as 8 and 13 pass
// unchanged. A device other than KEYBD gives 0 on release.
int KeyCodeFor(int device, short value) {
  if (device == KEYBD) {
    int key = value;
    if ((LeftCtrl || RightCtrl) && key >= 1 && key <= 31) return 153 + key;
    if ((LeftAlt || RightAlt) && !(LeftCtrl || RightCtrl)) {
      if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
      if (key >= 'A' && key <= 'Z') return key + 89;
    }
    return key;
  }
  return value ? KeyValue(device) : 0;
}

Window *OpenWindow(const char *title, int flags, int64_t background, void (*enterFunction)(),
                   void (*drawFunction)(), void (*eventFunction)(int, short),
                   void (*closeFunction)(), int dataSize, Window *parent) {
  // Once events have been handled, a focus event for the present window goes into the queue,
  // because this function makes the new window current; handling that event makes the earlier one
  // current again.
  if (queueServiced) {
    if (CurrentWindow) qenter(INPUTCHANGE, short(CurrentWindow->gid));
    queueServiced = 0;
  }
  if (DeveloperMachine && !WindowList) foreground();
  Window *w = static_cast<Window *>(Allocate(sizeof(Window)));
  memset(w, 0, sizeof(Window));
  CurrentWindow = w;
  if ((flags & WindowSubwindow) && parent) {
    w->gid = swinopen(parent->gid);
  } else {
    w->gid = winopen(title);
  }
  if (w->gid <= 0) {
    fprintf(stderr, "Plexo: cannot open a graphics window\n");
    exit(666);
  }
  if (w->gid > MaxWindow) MaxWindow = w->gid;
  if (WindowList) {
    Window *last = WindowList;
    while (last->next) last = last->next;
    last->next = w;
    w->previous = last;
  } else {
    WindowList = w;
  }

  // The mode calls take effect at gconfig, so they come before it.
  RGBmode();
  if (flags & WindowDoubleBuffer) doublebuffer();
  if (firstWindow) {
    char version[64] = {0};
    gversion(version);
    ItsARealityEngine = strstr(version, "GL4DRE") != nullptr;
  }
  if (ItsARealityEngine && multisampleWish) {
    zbuffer(FALSE);
    stensize(0);
    mssize(16, 24, 0);
  }
  gconfig();
  if (firstWindow) {
    if (ItsARealityEngine) {
      MultiSampling = getgconfig(GC_MS_SAMPLES) > 1;
      if (MultiSampling && std::abs(getgconfig(GC_BITS_MS_ZBUFFER)) >= 16) {
        multisample(TRUE);
      } else {
        // Falls back to a plain configuration when the samples or their depth buffer are missing;
        // with multisampleWish cleared, later windows don't ask again.
        multisampleWish = 0;
        MultiSampling = 0;
        RGBmode();
        if (flags & WindowDoubleBuffer) doublebuffer();
        mssize(0, 0, 0);
        gconfig();
      }
    } else {
      MultiSampling = 0;
    }
  }

  // background is 64 bits wide so that -1 differs from 0xFFFFFFFF, which stays usable as a colour.
  if (background == -1) {
    SetColour(CrazyColours ? RandomColour() : 0xFFFFFF);
    w->background = Colour[15];
  } else {
    w->background = uint32_t(background);
  }
  cpack(w->background ? w->background : DefaultWindowBackground);
  clear();
  if (flags & WindowDoubleBuffer) swapbuffers();

  if (firstWindow) {
    QueueDevices();
    InitFonts();
    hres = getgdesc(GD_XPMAX);
    vres = getgdesc(GD_YPMAX);
  }
  DefineBusyCursor();
  unsigned short checker[16], complement[16];
  for (int i = 0; i < 16; ++i) {
    checker[i] = i % 2 ? 0xAAAA : 0x5555;
    complement[i] = i % 2 ? 0x5555 : 0xAAAA;
  }
  defpattern(1, 16, checker);
  defpattern(2, 16, complement);
  deflinestyle(1, 0x5555);
  deflinestyle(2, 0xAAAA);

  w->title = CopyOfString(title ? title : "");
  w->parent = parent;
  w->data = dataSize ? Allocate(unsigned(dataSize)) : nullptr;
  w->flags = flags;
  w->enterFunction = enterFunction;
  w->drawFunction = drawFunction;
  w->eventFunction = eventFunction;
  w->closeFunction = closeFunction;
  int32_t x, y, width, height;
  getorigin(&x, &y);
  getsize(&width, &height);
  w->originX = x;
  w->originY = y;
  w->width = width;
  w->height = height;
  w->resized = 1;
  w->crazyColours = CrazyColours;

  if (WindowInit) {
    WindowInit();
  } else {
    mmode(MVIEWING);
  }
  // The first drawing waits for the event loop, so the caller can fill the window's data and
  // gadgets after OpenWindow returns.
  qenter(REDRAW, short(w->gid));
  firstWindow = 0;
  return w;
}

// With null, CurrentWindow is cleared but GL keeps the window it had.
void SetWindow(Window *window) {
  CurrentWindow = window;
  if (window && window->gid >= 1 && window->gid <= MaxWindow) winset(window->gid);
}

void PushWindow() {
  if (stackDepth >= StackDepth) {
    fprintf(stderr, "Window stack overflow!\a\n");
    exit(666);
  }
  windowStack[stackDepth++] = CurrentWindow;
}

void PopWindow() {
  if (stackDepth <= 0) {
    fprintf(stderr, "Window stack underflow!\a\n");
    exit(666);
  }
  SetWindow(windowStack[--stackDepth]);
}

void PushToWindow(Window *window) {
  PushWindow();
  SetWindow(window);
}

// Draws with the window current and then restores the earlier one. The flags are cleared after the
// draw function, which can therefore still read resized; a dirty mark set while drawing is cleared
// too.
void RedrawWindow(Window *window) {
  if (!window || window->closing) return;
  PushToWindow(window);
  UpdateWindowGeometry();
  VanillaView();
  if (window->drawFunction) {
    window->drawFunction();
  } else if (window->gadgets) {
    DrawGooeyWindow();
  }
  window->dirty = 0;
  window->resized = 0;
  PopWindow();
}

void RedrawCurrentWindow() { RedrawWindow(CurrentWindow); }

// A window already dirty posts no second event. The event itself draws nothing; it gives
// CheckEvents something to find, and the dirty windows are drawn once the queue is empty.
void DirtyWindow(Window *window) {
  if (!window || window->dirty) return;
  window->dirty = 1;
  qenter(RedrawRequestEvent, 0);
}

void DirtyCurrentWindow() { DirtyWindow(CurrentWindow); }

void DirtyAllWindows() {
  for (Window *w = WindowList; w; w = w->next) w->dirty = 1;
  qenter(RedrawRequestEvent, 0);
}

// Marks the window and queues the request; ShutWindow frees it when the event is handled, so the
// pointer stays valid until then. closing stops redraws, and disabled stops clicks and keys.
void CloseWindow(Window *window) {
  if (!window) return;
  qenter(WINSHUT, short(window->gid));
  window->closing = 1;
  window->disabled = 1;
}

void CloseCurrentWindow() { CloseWindow(CurrentWindow); }

void ShutWindow(Window *window) {
  if (!window) return;
  if ((window->flags & WindowQuit) && QuitFunction && !closingAll && !QuitFunction()) return;
  // Open children go first. The search starts again from the head after each one, because the
  // recursive call may have freed the node that came next. Children already closing are left for
  // their own WINSHUT event.
  for (Window *w = WindowList; w;) {
    if (w != window && !w->closing && w->parent == window) {
      ShutWindow(w);
      w = WindowList;
    } else {
      w = w->next;
    }
  }
  // closeFunction runs with the window current and its data and gadgets still in place.
  PushToWindow(window);
  if (window->closeFunction) window->closeFunction();
  if (window->data) Free(window->data);
  window->data = nullptr;
  FreeGooeyList(window->gadgets);
  window->gadgets = nullptr;
  Free(window->title);
  window->title = nullptr;
  PopWindow();
  winclose(window->gid);
  if (window->previous) {
    window->previous->next = window->next;
  } else {
    WindowList = window->next;
  }
  if (window->next) window->next->previous = window->previous;
  // Windows that still name it as parent lose it (they were closing already).
  for (Window *w = WindowList; w; w = w->next)
    if (w->parent == window) w->parent = nullptr;
  if (lockWindow == window) lockWindow = nullptr;
  // The purge has to come before CurrentWindow is cleared: it starts from the current window's
  // number to recognise waiting keys and clicks as this window's.
  PurgeWindowEvents(window->gid);
  ForgetWindowInStack(window);
  if (CurrentWindow == window) CurrentWindow = nullptr;
  Free(window);
}

void CloseAllWindows() {
  // A refused quit would keep this loop from ending, so QuitFunction isn't asked.
  closingAll = 1;
  while (WindowList) ShutWindow(WindowList);
  closingAll = 0;
}

// disabled is a count: two calls need two EnableWindow calls, and the busy cursor changes only
// between 0 and 1. A negative count just goes to 0, which still accepts input. Child windows are
// treated the same way first.
void DisableWindow(Window *window) {
  if (!window) return;
  for (Window *w = WindowList; w; w = w->next)
    if (w->parent == window) DisableWindow(w);
  if (window->disabled < 0) {
    window->disabled = 0;
    return;
  }
  PushToWindow(window);
  if (++window->disabled == 1) Busy();
  PopWindow();
}

void EnableWindow(Window *window) {
  if (!window) return;
  for (Window *w = WindowList; w; w = w->next)
    if (w->parent == window) EnableWindow(w);
  if (window->disabled < 1) return;
  PushToWindow(window);
  if (--window->disabled == 0) Unbusy();
  PopWindow();
}

void WindowCall(WindowFunctionPair *pair) {
  PushToWindow(pair->window);
  pair->function();
  PopWindow();
}

void LockMouseToWindow(Window *window) { lockWindow = window; }

void ClearWindowLock() { lockWindow = nullptr; }

// Holds the pointer inside the locked window unless left Ctrl is down. With originX = 100 and
// width = 400 the right limit is 499, so x = 520 is set back to 499. A reading of -1 is replaced
// by the last known position.
void UpdateWindowLock() {
  Window *w = lockWindow;
  if (!w || LeftCtrl) return;
  int x = getvaluator(MOUSEX), y = getvaluator(MOUSEY);
  if (x == -1) x = MouseABSX;
  if (y == -1) y = MouseABSY;
  int right = w->originX + w->width - 1, top = w->originY + w->height - 1;
  int nx = x < w->originX ? w->originX : x > right ? right : x;
  int ny = y < w->originY ? w->originY : y > top ? top : y;
  if (nx != x) {
    setvaluator(MOUSEX, short(nx), 0, short(hres));
    MouseABSX = nx;
  }
  if (ny != y) {
    setvaluator(MOUSEY, short(ny), 0, short(vres));
    MouseABSY = ny;
  }
}

// Handles one event and returns 0 when none waits, 1 after one, and -1 when the program should
// end. device and value may be rewritten: an arrow key press comes out as KEYBD with its code from
// KeyValue.
int KeepQueueHappy(int *device, short *value) {
  queueServiced = 1;
  UpdateWindowLock();
  if (!EventsPending()) return 0;
  *device = ReadEvent(value);
  switch (*device) {
    case LEFTMOUSE:
    case MIDDLEMOUSE:
    case RIGHTMOUSE:
      ReadButtonMouse();
      return 1;
    case INPUTCHANGE:
      if (*value == 0) {
        CurrentWindow = nullptr;
      } else if (Window *w = FindWindow(*value)) {
        SetWindow(w);
        setcursor(short(w->cursor), 0, 0);
        if (w->enterFunction) w->enterFunction();
      }
      if (WindowChange) WindowChange();
      return 1;
    case REDRAW:
      RedrawWindow(FindWindow(*value));
      return 1;
    case WINSHUT: {
      Window *w = FindWindow(*value);
      // A window the program did not close asks on the window manager's
      // behalf; while disabled it waits on another window and has no Close
      // or Cancel to press, so it stays (the program's own closes have
      // marked their windows closing).
      if (w && !w->closing && w->disabled > 0) {
        RingBell();
        return 1;
      }
      ShutWindow(w);
      if (!WindowList) {
        FreeDeferredEvents();
        return -1;
      }
      return 1;
    }
    case WINQUIT:
      if (!QuitFunction || QuitFunction()) {
        FreeDeferredEvents();
        return -1;
      }
      return 1;
    case KEYBD:
      *value = short(KeyCodeFor(KEYBD, *value));
      return 1;
    default:
      break;
  }
  if (*device >= KEYBD && *device <= WINSHUT) return 1;
  if (*device == RedrawRequestEvent || *device == SpecialEventNumber) return 1;
  if (int *flag = ModifierFlag(*device)) {
    *flag = *value ? 1 : 0;
  } else if (*value && KeyValue(*device)) {
    *value = short(KeyValue(*device));
    *device = KEYBD;
    ReadMousePos();
  }
  return 1;
}

// Reads until the release or an empty queue. Events read on the way get KeepQueueHappy's handling
// but don't reach gadgets or an eventFunction.
int ButtonReleased(int button) {
  int device;
  short value;
  for (;;) {
    int result = KeepQueueHappy(&device, &value);
    if (result == 0) return 0;
    if (device == button && value == 0) return 1;
  }
}

int CheckEvents() {
  // Gives up the processor for a tick, so a loop that polls this function doesn't spin.
  sginap(1);
  int result = 0, device = 0, any = 0;
  short value = 0;
  for (;;) {
    int one = KeepQueueHappy(&device, &value);
    if (one == 0) break;
    any = 1;
    result |= one;
    if (result == -1) break;
    bool usable = CurrentWindow && CurrentWindow->disabled <= 0;
    switch (device) {
      case RIGHTMOUSE:
      case MIDDLEMOUSE:
        if (usable && CurrentWindow->eventFunction) CurrentWindow->eventFunction(device, value);
        break;
      case LEFTMOUSE:
        if (!usable) break;
        // A click that a gadget takes stops here; otherwise the window's eventFunction gets it.
        // CurrentWindow is tested again below because a gadget's function may have cleared it.
        if (value && CheckGooeyClick(CurrentWindow->gadgets)) break;
        if (CurrentWindow && CurrentWindow->eventFunction)
          CurrentWindow->eventFunction(device, value);
        break;
      case KEYBD:
        if (!usable) break;
        if (value && CheckGooeyKey(CurrentWindow->gadgets, value)) break;
        if (CurrentWindow && CurrentWindow->eventFunction)
          CurrentWindow->eventFunction(device, value);
        break;
      case REDRAW: case INPUTCHANGE: case WINQUIT: case WINSHUT: case RedrawRequestEvent:
        break;
      case WINFREEZE: case WINTHAW: case REDRAWICONIC:
        break;
      case SpecialEventNumber:
        if (SpecialEvent) SpecialEvent(value);
        break;
      default:
        if (usable && CurrentWindow->eventFunction) CurrentWindow->eventFunction(device, value);
        break;
    }
  }
  // Drawing after the queue is empty turns many requests into one draw. The walk reads next after
  // drawing, so a draw function may use CloseWindow, which leaves the list alone, but not
  // ShutWindow on its own window.
  if (any && result != -1)
    for (Window *w = WindowList; w; w = w->next)
      if (w->dirty) RedrawWindow(w);
  return result;
}

void RingBell() {
  setbell(1);
  ringbell();
}
