// The kernel object: fixed tables of every universe, channel, geometry,
// polygon and vertex, identifiers, the material and texture lists, the
// current universe and channel, and the frame step that the 20 ms window
// timer runs. Also the frame hooks (timed callbacks, per-frame objects,
// moving objects) and the mouse hook that feeds the mouse listeners.
#pragma once

#include "quillet/Maths.h"
#include "r3d/r3d.h"
#include "win32/windows.h"

class channelClass;
class geometryClass;
class materialClass;
class polygonClass;
class universeClass;
class vertexClass;
class textureClass;

class quilletClass {
 public:
  quilletClass();
  ~quilletClass();
  quilletClass(const quilletClass&) = delete;
  quilletClass& operator=(const quilletClass&) = delete;

  int addVertex(vertexClass* vertex);
  int addPolygon(polygonClass* polygon);
  int addGeometry(geometryClass* geometry);
  int addChannel(channelClass* channel);
  int addUniverse(universeClass* universe);
  // Empties a slot when its object goes (out-of-range slots are ignored).
  void clearVertex(int slot);
  void clearPolygon(int slot);
  void clearGeometry(int slot);
  void clearChannel(int slot);
  void clearUniverse(int slot);

  int newId();
  materialClass* findMaterial(const char* name);
  sLinkClass& materials();
  sLinkClass& textures();

  void setCurrentUniverse(int index);
  universeClass* getCurrentUniverse();
  void setCurrentChannel(channelClass* channel);
  channelClass* getCurrentChannel();
  int getFrameNumber() const;

  void frameStep();

  // The contexts of the current channel, used by every G3d and R3d call.
  G3dHandle currentGC = nullptr;
  R3dHandle currentRC = nullptr;

 private:
  void runFrameHooks();
  struct state;
  state* s;
};

extern quilletClass* quilletInstance;

// Frame hooks.
struct timedCallbackClass {
  int period;
  int startFrame;
  int (*function)(void* data);
  void* data;
  void clear() { function = nullptr; }
};

class frameObjectClass {
 public:
  frameObjectClass(int period, int startFrame);
  virtual void update() = 0;
  virtual ~frameObjectClass();
  int period;
  int startFrame;
};

class dynamicsClass {
 public:
  dynamicsClass();
  virtual ~dynamicsClass() = default;
  void setPosition(float x, float y, float z);
  void setVelocity(float x, float y, float z);
  void setAcceleration(float x, float y, float z);
  void setGeometry(geometryClass* geometry);
  void integrate();
  double timeStep = 0.1;
  geometryClass* geometry = nullptr;
  float position[3] = {0, 0, 0};
  float velocity[3] = {0, 0, 0};
  float acceleration[3] = {0, 0, 0};
};

class movingObjectClass : public virtual dynamicsClass {
 public:
  movingObjectClass();
  ~movingObjectClass() override;
};

// A callback run for every moving object before it moves.
typedef void (*movingObjectCallback)(movingObjectClass* object);

void addTimedCallback(void* data, int (*function)(void*), int period, int startFrame);
// Removes and frees every timed callback whose data is the given pointer.
void removeTimedCallbacks(void* data);
void addMovingObjectCallback(movingObjectCallback function);

// What the kernel requires of a texture: its handle, its transparency and
// binding it on the current rendering context.
class textureClass {
 public:
  explicit textureClass(uint32_t handle, bool transparent = false);
  ~textureClass();
  void bind();
  uint32_t handle;
  int transparent;
};

// The window timer and the mouse hook.
int startFrameTimer();
bool frameTimerStarted();
void frameTimerProc(HWND, UINT, UINT_PTR, DWORD);
void installMouseHook();
void removeMouseHook();
LRESULT mouseHookProc(int code, WPARAM message, LPARAM data);

// Objects that take mouse events: the mouse sensors.
class mouseListenerClass {
 public:
  virtual void mouseEvent(int code, POINT* point, HWND window) = 0;
  virtual ~mouseListenerClass() = default;
};
enum { MOUSE_LEFT_DOWN = 1, MOUSE_LEFT_UP = 2, MOUSE_RIGHT_DOWN = 5, MOUSE_RIGHT_UP = 6, MOUSE_MOVE = 7 };
void addMouseListener(mouseListenerClass* listener);
void removeMouseListener(mouseListenerClass* listener);

// The program-wide lists of the frame hooks.
sLinkClass& timedCallbackList();
sLinkClass& frameObjectList();
sLinkClass& movingObjectList();
sLinkClass& movingObjectCallbackList();
sLinkClass& mouseListenerList();
