// The state of rendering and graphics contexts, shared by the call layer,
// the OpenGL output and the recorder.
#pragma once

#include <GL/gl.h>
#include <GL/glx.h>

#include <array>
#include <string>
#include <vector>

#include "r3d/r3d.h"

using Matrix = std::array<float, 16>;

struct R3dContext {
  int number = 0;
  // OpenGL output; none while recording or without a display.
  Display* display = nullptr;
  Window parent = 0;
  Window window = 0;  // a child of the drawable with a GL visual
  Colormap colormap = 0;
  GLXContext glx = nullptr;
  int width = 0, height = 0;  // of the GL window
  uint32_t background = 0xFF000000u;
};

struct Light {
  bool enabled = false;
  float ambient[4] = {0, 0, 0, 1}, diffuse[4] = {1, 1, 1, 1}, specular[4] = {1, 1, 1, 1};
  float direction[4] = {0, 0, 1, 0};
  float constant = 1, linear = 0, quadratic = 0;
};

struct G3dContext {
  int number = 0;
  R3dContext* rc = nullptr;
  std::array<std::vector<Matrix>, 4> stacks;
  int active = 0;
  // Camera.
  int projection = G3D_PERSPECTIVE;
  float view[6] = {1, -1, 1, -1, 1, 1000};  // left, right, top, bottom, near, far
  float port[4] = {-1, -1, -1, -1};          // right, left, bottom, top; unset: the window
  float windowSize[2] = {0, 0};
  Matrix viewMatrix{};  // world to the camera, in OpenGL's eye convention
  bool lighting = false;
  Light lights[8];
  float matt[5][4] = {{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
                      {0, 0, 0, 0}};
  int currentMatt = 0;
  // What OpenGL has not been told yet.
  bool cameraDirty = true, lightsDirty = true, mattDirty = true;
  const Matrix* loadedModel = nullptr;
  Matrix loadedCopy{};
  int primKind = 0;
};

namespace r3dimpl {

Matrix identity();
Matrix multiply(const Matrix& a, const Matrix& b);
Matrix& top(G3dContext* gc);

// OpenGL output.
bool glOpen(R3dContext* rc, HDC dc);
void glClose(R3dContext* rc);
void glSetState(R3dContext* rc, int state, uint32_t value);
void glClear(R3dContext* rc, int buffers);
void glSwap(R3dContext* rc);
void glResize(R3dContext* rc, int width, int height);
void glBegin(G3dContext* gc, int kind);
void glVertex(G3dContext* gc, const float* position, const float* normal, const float* texCoord,
              const float* color);
void glEnd(G3dContext* gc);

// Recording.
void restartNumbers();
bool recordingOn();
void record(const std::string& line);
std::string floats(const float* values, int count);

}  // namespace r3dimpl
