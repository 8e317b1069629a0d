/*
 * Turns angle and position samples into motion of the attached channels and geometries. Each
 * sample is scaled, put in a ring and averaged with extra weight on the newest; drive then applies
 * the smoothed values as absolute settings or as steps, depending on the two modes. A sensor may
 * open a serial port and may listen to the mouse. The mouse version keeps the latest turn and move
 * from its events, and its update feeds both rings before it calls drive.
 */
#include "quillet/Sensor.h"

#include "quillet/Geometry.h"
#include "quillet/Report.h"
#include "quillet/Universe.h"

namespace {
constexpr float kPi = 3.14159265359f;
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

sensorClass::sensorClass(int portNumber_, int baudRate_, int orientationMode_, int positionMode_,
                         int listen)
    : orientationMode(orientationMode_),
      positionMode(positionMode_),
      portNumber(portNumber_),
      baudRate(baudRate_),
      listening(listen != 0) {
  // Port number 0 means a sensor without a serial port, as the mouse sensor uses it.
  if (portNumber) openPort();
  if (listening) addMouseListener(this);
}

sensorClass::~sensorClass() {
  removeMouseListener(this);
  if (portNumber) closePort();
}

void sensorClass::attachChannel(channelClass* channel) { channels.append(channel, -1); }
void sensorClass::attachGeometry(geometryClass* geometry) { geometries.append(geometry, -1); }

// A locked axis is held at zero in drive; an index outside 0 to 2 is ignored.
void sensorClass::lockPositionAxis(int index) {
  if (index >= 0 && index <= 2) positionLock[index] = 1;
}

namespace {

// Averages the ring with the newest cell weighted; angles of the second
// component are unwrapped against the newest sample first.
void smooth(float sample[3], const vectorClass& scale, vectorClass* ring, int& position, int window,
            int weight, vectorClass& sums, vectorClass& last, vectorClass& smoothed, bool angles) {
  // Reads scale as three floats in a row starting at x, so vectorClass must keep x, y and z
  // adjacent and in this order.
  for (int k = 0; k < 3; ++k) sample[k] *= (&scale.x)[k];
  last.set(sample[0], sample[1], sample[2]);
  ring[position] = last;
  sums.set(0, 0, 0);
  for (int i = 0; i < window; ++i) {
    if (i == position) {
      vectorClass newest = ring[i];
      newest *= float(weight);
      sums += newest;
      continue;
    }
    vectorClass cell = ring[i];
    if (angles) {
      float newestY = ring[position].y;
      float difference = cell.y - newestY;
      // Brings a cell from the far side of the half-turn seam next to the newest angle. With the
      // newest at 3.0 and a cell at -3.0, the difference is -6.0, so the cell counts as about 3.28
      // and the average stays near 3 instead of falling towards 0. Only the copy changes, not the
      // ring.
      if (difference >= kPi || difference <= -kPi) cell.y += newestY >= 0 ? kTwoPi : -kTwoPi;
    }
    sums += cell;
  }
  smoothed = sums;
  // The newest cell counts weight times and the others once. A window of 4 with weight 3 gives 3 +
  // 3 = 6 shares, which is 4 + 3 - 1.
  smoothed /= float(window + weight - 1);
  if (++position >= window) position = 0;
}

}  // namespace

void sensorClass::addAngleSample(float sample[3]) {
  smooth(sample, angleScale, angleRing, angleRingPosition, window, newestWeight, angleSums,
         lastAngleSample, smoothedAngles, true);
}

void sensorClass::addPositionSample(float sample[3]) {
  smooth(sample, positionScale, positionRing, positionRingPosition, window, newestWeight,
         positionSums, lastPositionSample, smoothedPosition, false);
}

void sensorClass::drive() {
  if (orientationMode == ABSOLUTE) {
    // Absolute mode starts from identity on each call, so the angles are the whole orientation.
    // The turns are applied in the order y, x, z; rotations do not commute, so another order gives
    // another pose.
    orientation.setIdentity();
    if (!orientationLock[1]) orientation.rotate(axes[1], smoothedAngles.y);
    if (!orientationLock[0]) orientation.rotate(axes[0], smoothedAngles.x);
    if (!orientationLock[2]) orientation.rotate(axes[2], smoothedAngles.z);
    // Channels get the opposite rotation of the geometries, hence the separate inverted copy.
    quatClass inverse = orientation;
    inverse.invert();
    for (auto* n = channels.head(); n; n = n->next)
      static_cast<channelClass*>(n->item)->setOrientation(inverse);
    for (auto* n = geometries.head(); n; n = n->next)
      static_cast<geometryClass*>(n->item)->setOrientation(orientation);
  } else if (orientationMode == RELATIVE) {
    // Relative mode adds the angles to each object's present orientation, so a constant sample
    // keeps it turning for as long as drive is called. The order is again y, x, z.
    auto turn = [&](auto* object) {
      if (!orientationLock[1]) object->rotateOwnAxis(1, smoothedAngles.y);
      if (!orientationLock[0]) object->rotateOwnAxis(0, smoothedAngles.x);
      if (!orientationLock[2]) object->rotateOwnAxis(2, smoothedAngles.z);
    };
    for (auto* n = channels.head(); n; n = n->next) turn(static_cast<channelClass*>(n->item));
    for (auto* n = geometries.head(); n; n = n->next) turn(static_cast<geometryClass*>(n->item));
  }

  // Works on a copy, so that the locks do not alter the smoothed value itself.
  vectorClass v = smoothedPosition;
  for (int k = 0; k < 3; ++k)
    if (positionLock[k]) v[k] = 0;
  if (positionMode == ABSOLUTE) {
    for (auto* n = channels.head(); n; n = n->next)
      static_cast<channelClass*>(n->item)->setPosition(v.x, v.y, v.z);
    for (auto* n = geometries.head(); n; n = n->next)
      static_cast<geometryClass*>(n->item)->setPosition(v.x, v.y, v.z);
  } else if (positionMode == RELATIVE) {
    translation = v;
    for (auto* n = channels.head(); n; n = n->next)
      static_cast<channelClass*>(n->item)->translate(translation, 0);
    for (auto* n = geometries.head(); n; n = n->next)
      static_cast<geometryClass*>(n->item)->translate(translation, 0);
  }
}

void sensorClass::openPort() {
  // In milliseconds: a read may pause 500 between bytes and last 500 in all plus 500 per requested
  // byte, so 4 bytes may take 2500. The two zeros leave writes without a timeout.
  COMMTIMEOUTS timeouts{500, 500, 500, 0, 0};
  static const char* const names[] = {"COM1", "COM2", "COM3", "COM4"};
  if (portNumber < 1 || portNumber > 4) return;
  port = CreateFileA(names[portNumber - 1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                     0, nullptr);
  bool ready = port != INVALID_HANDLE_VALUE;
  if (ready) {
    DCB state{};
    state.DCBlength = sizeof state;
    // Reading the current state first keeps the driver's values in the DCB fields that are not set
    // below.
    ready = GetCommState(port, &state) && SetCommTimeouts(port, &timeouts);
    state.BaudRate = DWORD(baudRate);
    state.ByteSize = 8;
    state.Parity = NOPARITY;
    state.StopBits = ONESTOPBIT;
    ready = ready && SetCommState(port, &state);
    if (ready) FlushFileBuffers(port);
  }
  if (!ready) {
    // Reported once per program; the sensor works on without its port.
    static bool reported = false;
    if (!reported) {
      reported = true;
      showWarningBox("[sensorClass::openPort] - Serial port not available, sensor works without it");
    }
  }
}

void sensorClass::closePort() {
  // A port that was never opened is null and a failed open leaves INVALID_HANDLE_VALUE; neither
  // may be closed. Clearing port makes a second call harmless.
  if (port && port != INVALID_HANDLE_VALUE) CloseHandle(port);
  port = nullptr;
}

mouseSensorClass::mouseSensorClass(HWND window_, int orientationMode_, int positionMode_)
    : sensorClass(0, 0, orientationMode_, positionMode_, 1), frameObjectClass(1, 1), hwnd(window_) {}

mouseSensorClass::~mouseSensorClass() = default;

// Records how far the pointer is from the window's middle as turn and move values; nothing is
// moved until update. The left button turns about y and moves along z, the right moves along x and
// y, and both together turn about x and z.
void mouseSensorClass::mouseEvent(int code, POINT* point, HWND window) {
  if (window != hwnd) return;
  RECT rect{0, 0, 0, 0};
  GetWindowRect(window, &rect);
  float w = float(rect.right - rect.left), h = float(rect.bottom - rect.top);
  // A window without area, such as one whose rectangle could not be read, would lead to a division
  // by zero.
  if (w <= 0 || h <= 0) return;
  // Maps the position to -1..1 with 0 in the middle: in a window 800 wide, x = 600 gives (600 -
  // 400) / 400 = 0.5.
  float nx = (point->x - w / 2) / (w / 2);
  float ny = (point->y - h / 2) / (h / 2);
  float a = turnFactor, m = moveFactor;
  switch (code) {
    case MOUSE_LEFT_DOWN:
      leftButton = 1;
      if (rightButton) {
        turn.z = nx * a, turn.x = ny * a, move.z = 0;
      } else {
        turn.x = 0, turn.z = 0, turn.y = -nx * a, move.z = -ny * m;
      }
      break;
    case MOUSE_RIGHT_DOWN:
      rightButton = 1;
      if (leftButton) {
        move.x = 0, move.y = 0, turn.z = nx * a, turn.x = ny * a;
      } else {
        turn.x = 0, turn.z = 0, move.x = -nx * m, move.y = -ny * m;
      }
      break;
    case MOUSE_LEFT_UP:
      leftButton = 0;
      turn.set(0, 0, 0);
      move.z = 0;
      break;
    case MOUSE_RIGHT_UP:
      rightButton = 0;
      // move.z and turn.y belong to the left button, which may still be down, so they are left
      // alone.
      turn.x = 0, turn.z = 0, move.x = 0, move.y = 0;
      break;
    case MOUSE_MOVE:
      if (leftButton && rightButton) {
        turn.y = 0, move.set(0, 0, 0), turn.z = nx * a, turn.x = ny * a;
      } else if (leftButton) {
        move.z = -ny * m, turn.y = -nx * a;
      } else if (rightButton) {
        move.x = -nx * m, move.y = -ny * m;
      }
      break;
  }
}

// Runs on the stored values even when no event came in, so a button held still goes on feeding the
// same motion. drive comes last because it uses the averages the two calls before it produce.
void mouseSensorClass::update() {
  addAngleSample(&turn.x);
  addPositionSample(&move.x);
  drive();
}
