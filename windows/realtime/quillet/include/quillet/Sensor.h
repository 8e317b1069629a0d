// Sensors turn an input device into motion of the channels and geometries
// attached to them: smoothed angle and position samples applied absolutely or
// as relative steps. The mouse sensor takes its samples from button drags in
// one window, in every frame step.
#pragma once

#include "quillet/Kernel.h"
#include "quillet/Maths.h"
#include "win32/windows.h"

class channelClass;
class geometryClass;

class sensorClass : public mouseListenerClass {
 public:
  enum { ABSOLUTE = 1, RELATIVE = 2 };
  static constexpr int kRing = 20;

  sensorClass(int portNumber, int baudRate, int orientationMode, int positionMode, int listen);
  ~sensorClass() override;
  void mouseEvent(int code, POINT* point, HWND window) override = 0;

  void attachChannel(channelClass* channel);
  void attachGeometry(geometryClass* geometry);
  void lockPositionAxis(int index);
  void addAngleSample(float sample[3]);
  void addPositionSample(float sample[3]);
  void drive();
  void openPort();
  void closePort();

  sLinkClass channels;
  sLinkClass geometries;
  int orientationLock[3] = {0, 0, 0};
  int positionLock[3] = {0, 0, 0};
  vectorClass angleScale{1, 1, 1};
  vectorClass positionScale{1, 1, 1};
  vectorClass axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  vectorClass translation;
  quatClass orientation;
  int angleRingPosition = 0;
  int positionRingPosition = 0;
  int window = 1;
  int newestWeight = 1;
  vectorClass smoothedAngles;
  vectorClass angleRing[kRing];
  vectorClass angleSums;
  vectorClass lastAngleSample;
  vectorClass smoothedPosition;
  vectorClass positionRing[kRing];
  vectorClass positionSums;
  vectorClass lastPositionSample;
  int orientationMode;
  int positionMode;
  HANDLE port = nullptr;
  int portNumber;
  int baudRate;

 private:
  bool listening;
};

class mouseSensorClass : public sensorClass, public frameObjectClass {
 public:
  mouseSensorClass(HWND window, int orientationMode, int positionMode);
  ~mouseSensorClass() override;
  void setMoveFactor(float factor) { moveFactor = factor; }
  void mouseEvent(int code, POINT* point, HWND window) override;
  void update() override;

  float moveFactor = 5.0f;
  float turnFactor = 0.1f;
  vectorClass turn;
  vectorClass move;
  HWND hwnd;
  int rightButton = 0;
  int leftButton = 0;
};
