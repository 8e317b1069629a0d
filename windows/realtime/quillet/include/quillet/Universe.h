// A universe is a scene of top-level geometries and eight lights; a channel
// is a camera bound to one window, with its rendering and graphics contexts.
#pragma once

#include "quillet/Maths.h"
#include "r3d/r3d.h"
#include "win32/windows.h"

class channelClass;
class drawModeClass;
class geometryClass;

class lightClass {
 public:
  explicit lightClass(int index);
  ~lightClass();
  lightClass(const lightClass&) = delete;
  lightClass& operator=(const lightClass&) = delete;
  void setEnabled(int flag);
  int isEnabled() const;
  void setColor1(float r, float g, float b);
  void setColor2(float r, float g, float b);
  void setColor3(float r, float g, float b);
  void getColor1(float out[3]) const;
  void getColor2(float out[3]) const;
  void getColor3(float out[3]) const;
  void setDirection(float x, float y, float z);
  void apply();

 private:
  // Declared here without its fields, so these can change without recompiling the users of this
  // header. The object holds only a pointer to it, which is also why copying is deleted: two
  // lights would share one record.
  struct record;
  record* r;
};

class universeClass {
 public:
  explicit universeClass(int makeCurrent);
  ~universeClass();
  universeClass(const universeClass&) = delete;
  universeClass& operator=(const universeClass&) = delete;
  int addGeometry(geometryClass* geometry);
  void removeGeometry(geometryClass* geometry);
  int getGeometryCount() const;
  sLinkClass& getGeometries();
  void getExtent(float out[3]) const;
  void getBounds(float minimum[3], float maximum[3]) const;
  float getRadius() const;
  // Called by channelClass::draw, which passes itself, so one universe can be drawn through
  // several channels with different cameras.
  void draw(channelClass* channel);
  int getSlot() const;
  int getId() const;

  lightClass* lights[8];

 private:
  void recomputeBounds();
  struct record;
  record* r;
};

// The camera's place and orientation live in the channel, not in the universe, so moving a channel
// leaves the scene as it is.
class channelClass {
 public:
  channelClass(HWND window, int showCurrentUniverse);
  ~channelClass();
  channelClass(const channelClass&) = delete;
  channelClass& operator=(const channelClass&) = delete;

  void createContexts();
  void update();
  void setView(float viewAngle);
  void draw();
  universeClass* getUniverse() const;
  int isSetUp() const;
  int getDrawModeFlags() const;
  drawModeClass* getDrawMode();
  void setPosition(float x, float y, float z);
  void getPosition(float out[3]) const;
  // An index outside 0 to 2 gives a zero vector.
  void getAxis(int index, float out[3]) const;
  void resetOrientation();
  void setOrientation(const quatClass& q);
  // The reference points into the channel: it follows later turns and ends with the channel. Copy
  // it to keep an orientation.
  const quatClass& getOrientation() const;
  void rotateOwnAxis(int axis, float angle);
  // With frame 1 the offset is along the world axes, with other values along the channel's own. It
  // is taken by value because it may be turned in place.
  void translate(vectorClass offset, int frame);
  void setNearDistance(float distance);
  void setBackgroundColor(float r, float g, float b, float a);
  // Null between release and creation, and replaced whenever createContexts() runs, so fetch the
  // handle for each use and do not store it.
  G3dHandle getGC() const;
  R3dHandle getRC() const;
  HWND getWindow() const;
  int getSlot() const;

 private:
  void releaseContexts();
  struct record;
  record* r;
};
