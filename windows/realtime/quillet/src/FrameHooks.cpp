// The program-wide lists of the frame hooks, the frame timer and the mouse
// hook.
#include "quillet/Geometry.h"
#include "quillet/Kernel.h"

// A function-local static is built on the first call, so objects created during static start-up in
// other source files can register before main() without depending on the order in which those
// files are initialised. The four lists below work the same way.
sLinkClass& timedCallbackList() {
  static sLinkClass list;
  return list;
}
sLinkClass& frameObjectList() {
  static sLinkClass list;
  return list;
}
sLinkClass& movingObjectList() {
  static sLinkClass list;
  return list;
}
sLinkClass& movingObjectCallbackList() {
  static sLinkClass list;
  return list;
}
sLinkClass& mouseListenerList() {
  static sLinkClass list;
  return list;
}

// The list owns the new record: removeTimedCallbacks() or the kernel's destructor deletes it.
// Nothing here owns data, so its owner must call removeTimedCallbacks() before it goes, as the
// geometry destructor does.
void addTimedCallback(void* data, int (*function)(void*), int period, int startFrame) {
  timedCallbackList().append(new timedCallbackClass{period, startFrame, function, data}, -1);
}

// Matches on the data pointer alone, so one call drops every callback registered for that object,
// whatever its function or period.
void removeTimedCallbacks(void* data) {
  sLinkClass& list = timedCallbackList();
  for (auto* n = list.head(); n;) {
    auto* record = static_cast<timedCallbackClass*>(n->item);
    if (record->data != data) {
      n = n->next;
      continue;
    }
    list.remove(record);
    delete record;
    n = list.head();  // the walk starts again after each removal
  }
}

void addMovingObjectCallback(movingObjectCallback function) {
  movingObjectCallbackList().append(reinterpret_cast<void*>(function), -1);
}

frameObjectClass::frameObjectClass(int period_, int startFrame_)
    : period(period_), startFrame(startFrame_) {
  frameObjectList().append(this, -1);
}

frameObjectClass::~frameObjectClass() { frameObjectList().remove(this); }

dynamicsClass::dynamicsClass() = default;

void dynamicsClass::setPosition(float x, float y, float z) {
  position[0] = x, position[1] = y, position[2] = z;
}
void dynamicsClass::setVelocity(float x, float y, float z) {
  velocity[0] = x, velocity[1] = y, velocity[2] = z;
}
void dynamicsClass::setAcceleration(float x, float y, float z) {
  acceleration[0] = x, acceleration[1] = y, acceleration[2] = z;
}
void dynamicsClass::setGeometry(geometryClass* g) { geometry = g; }

// Velocity is updated first and position then uses the new velocity. From rest with acceleration
// 10 and timeStep 0.1, velocity becomes 1 and position moves by 0.1 in the same step.
void dynamicsClass::integrate() {
  for (int i = 0; i < 3; ++i) {
    velocity[i] = float(velocity[i] + timeStep * acceleration[i]);
    position[i] = float(position[i] + timeStep * velocity[i]);
    // Acceleration lasts for one step only, so a lasting force has to be set again before each
    // integrate().
    acceleration[i] = 0;
  }
  if (geometry) geometry->setPosition(position[0], position[1], position[2]);
}

movingObjectClass::movingObjectClass() { movingObjectList().append(this, -1); }
movingObjectClass::~movingObjectClass() { movingObjectList().remove(this); }

textureClass::textureClass(uint32_t handle_, bool transparent_)
    : handle(handle_), transparent(transparent_) {
  if (quilletInstance) quilletInstance->textures().append(this, -1);
}

// Leaving the list here is also what lets the kernel's destructor finish, since it deletes the
// head texture until the list is empty.
textureClass::~textureClass() {
  if (quilletInstance) quilletInstance->textures().remove(this);
}

void textureClass::bind() {
  if (quilletInstance) R3dSetState(quilletInstance->currentRC, R3D_TEXTURE, handle);
}

namespace {
bool timerRunning = false;
UINT_PTR timerId = 0;
// True while a frame runs. A frame that enters a modal message loop can have timer messages
// dispatched inside it, and this flag turns those nested calls away.
bool inFrame = false;
HHOOK mouseHook = nullptr;
}  // namespace

int startFrameTimer() {
  // With no window, SetTimer ignores the id passed in and returns its own. The 20 ms ticks arrive
  // through the message queue, so this thread must pump messages for frames to run.
  timerId = SetTimer(nullptr, 32101, 20, frameTimerProc);
  timerRunning = true;
  return 1;
}

bool frameTimerStarted() { return timerRunning; }

void frameTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  if (inFrame || !quilletInstance) return;
  inFrame = true;
  quilletInstance->frameStep();
  inFrame = false;
}

void installMouseHook() {
  if (mouseHook) return;
  // A null module with the current thread's id limits the hook to mouse messages of this thread,
  // so listeners run on the thread that installed it.
  mouseHook = SetWindowsHookExA(WH_MOUSE, mouseHookProc, nullptr, GetCurrentThreadId());
}

void removeMouseHook() {
  if (!mouseHook) return;
  UnhookWindowsHookEx(mouseHook);
  mouseHook = nullptr;
}

LRESULT mouseHookProc(int code, WPARAM message, LPARAM data) {
  // Windows requires a negative code to be passed straight on without processing.
  if (code >= 0) {
    auto* hook = reinterpret_cast<MOUSEHOOKSTRUCT*>(data);
    RECT rect{0, 0, 0, 0};
    GetWindowRect(hook->hwnd, &rect);
    // Relative to the window's outer corner, borders and title bar included, not to its client
    // area. A cursor at (310, 220) over a window at (300, 200) gives (10, 20).
    POINT relative{hook->pt.x - rect.left, hook->pt.y - rect.top};
    int event = 0;
    switch (message) {
      case WM_MOUSEMOVE: event = MOUSE_MOVE; break;
      case WM_LBUTTONDOWN: event = MOUSE_LEFT_DOWN; break;
      case WM_LBUTTONUP: event = MOUSE_LEFT_UP; break;
      case WM_RBUTTONDOWN: event = MOUSE_RIGHT_DOWN; break;
      case WM_RBUTTONUP: event = MOUSE_RIGHT_UP; break;
    }
    if (event)
      for (auto* n = mouseListenerList().head(); n;) {
        auto* listener = static_cast<mouseListenerClass*>(n->item);
        // The walk steps on before the call because a listener may remove itself from the list
        // while handling the event.
        n = n->next;
        listener->mouseEvent(event, &relative, hook->hwnd);
      }
  }
  return CallNextHookEx(mouseHook, code, message, data);
}

void addMouseListener(mouseListenerClass* listener) { mouseListenerList().append(listener, -1); }
void removeMouseListener(mouseListenerClass* listener) { mouseListenerList().remove(listener); }
