// The window manager: one Window record per graphics window, the window
// list, the 32-deep current-window stack, deferred closing, the dirty and
// redraw protocol, disabling with children, the mouse lock, and the event
// loop that turns the device queue into calls of window and gadget functions.
#pragma once

#include <cstdint>

#include "toolkit/Modifiers.h"

struct Gooey;

struct Window {
  Window *next;
  Window *previous;
  Window *parent;
  int gid;
  char *title;
  void (*enterFunction)();
  void (*drawFunction)();
  void (*eventFunction)(int device, short value);
  void (*closeFunction)();
  Gooey *gadgets;
  void *data;
  uint32_t background;  // packed 0x00BBGGRR; 0 is DefaultWindowBackground
  int originX, originY;
  int width, height;
  int flags;            // WindowDoubleBuffer, WindowQuit, WindowSubwindow
  int disabled;
  int crazyColours;
  int dirty;
  int closing;
  int resized;
  unsigned short cursor;
  unsigned short savedCursor;
};

const int WindowDoubleBuffer = 1;
const int WindowQuit = 2;
const int WindowSubwindow = 4;

// Events of the program itself, posted through the queue.
const int RedrawRequestEvent = 16384;
const int SpecialEventNumber = 16385;

extern Window *WindowList;
extern Window *CurrentWindow;
// The program's main window, which modal windows disable while they are open.
extern Window *MainWindow;
extern int MaxWindow;
extern uint32_t DefaultWindowBackground;

// Hooks the program fills.
extern void (*WindowInit)();
extern void (*WindowChange)();
extern void (*SpecialEvent)(int value);
extern int (*QuitFunction)();

// Input state (the modifier flags are the spine's, toolkit/Modifiers.h).
extern int MouseX, MouseY;
extern int hres, vres;

Window *OpenWindow(const char *title, int flags, int64_t background, void (*enterFunction)(),
                   void (*drawFunction)(), void (*eventFunction)(int, short),
                   void (*closeFunction)(), int dataSize, Window *parent);
void SetWindow(Window *window);
void PushWindow();
void PopWindow();
void PushToWindow(Window *window);
void RedrawWindow(Window *window);
void RedrawCurrentWindow();
void DirtyWindow(Window *window);
void DirtyCurrentWindow();
void DirtyAllWindows();
void CloseWindow(Window *window);
void CloseCurrentWindow();
void ShutWindow(Window *window);
void CloseAllWindows();
void DisableWindow(Window *window);
void EnableWindow(Window *window);

struct WindowFunctionPair {
  Window *window;
  void (*function)();
};
void WindowCall(WindowFunctionPair *pair);

void LockMouseToWindow(Window *window);
void ClearWindowLock();
void UpdateWindowLock();

// One event: 0 when none waits, -1 when the program must end, else 1.
int KeepQueueHappy(int *device, short *value);
// Reads events until `button` is released: 1 when it was, 0 when the queue
// ran empty first.
int ButtonReleased(int button);
// One pass of event handling: -1 ends the program, 0 nothing happened.
int CheckEvents();

// The key code an event of the queue gives (arrows, function and navigation
// keys, Ctrl and Alt letters), or 0 for a key release or no key.
int KeyCodeFor(int device, short value);
