// The R3d and G3d calls: context state and transform stacks kept here, each
// call recorded when recording and drawn through OpenGL when the rendering
// context has a GL window.
#include <math.h>
#include <stdio.h>

#include "Contexts.h"
#include "win32/tvwin.h"

using namespace r3dimpl;

namespace {

// One counter serves both kinds of context: after a first rendering context rc1, the graphics
// context made next is gc2.
int contextsMade = 0;
constexpr size_t kStackDepth = 32;

// Numbers start at 1, so rc0 and gc0 can only mean a null handle.
std::string name(const R3dContext* rc) { return rc ? "rc" + std::to_string(rc->number) : "rc0"; }
std::string name(const G3dContext* gc) { return gc ? "gc" + std::to_string(gc->number) : "gc0"; }

// Records a call; the arguments are formatted only while recording.
#define NOTE(...)                  \
  do {                             \
    if (recordingOn()) note(__VA_ARGS__); \
  } while (0)

// Joins the parts with ", " between them, the flag leaving out the one before the first:
// "R3dSwapBuffers" with "rc1" and "0" gives "R3dSwapBuffers(rc1, 0)". Each part must convert to
// std::string, so numbers are turned into text by the caller.
template <typename... Parts>
void note(const char* call, const Parts&... parts) {
  std::string line = call;
  line += "(";
  bool first = true;
  ((line += (first ? "" : ", ") + std::string(parts), first = false), ...);
  line += ")";
  record(line);
}

std::string num(double value) {
  char text[32];
  // Six significant digits hide the float's rounding: 0.1f is recorded as 0.1, not 0.100000001.
  snprintf(text, sizeof text, "%g", value);
  return text;
}

bool drawing(const G3dContext* gc) { return gc && gc->rc && gc->rc->glx; }

// World to camera in OpenGL's convention (looking along -z, y up).
Matrix lookAlong(const float eye[4], const float direction[3], const float up[3]) {
  float f[3] = {direction[0], direction[1], direction[2]};
  float fl = sqrtf(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  // A zero vector is divided by 1 and stays zero, where dividing by its length would fill the
  // matrix with NaN.
  if (fl == 0) fl = 1;
  for (float& c : f) c /= fl;
  // Direction x up points to the right, as OpenGL wants it, opposite to the camera's own X (up x
  // direction). Direction (0, 0, -1) with up (0, 1, 0) gives s = (1, 0, 0) and u = (0, 1, 0), so
  // the rotation is the identity.
  float s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2],
                f[0] * up[1] - f[1] * up[0]};
  float sl = sqrtf(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  if (sl == 0) sl = 1;
  for (float& c : s) c /= sl;
  // The up vector is formed anew because the caller's need not be at right angles to the
  // direction. s and f are perpendicular unit vectors, so u needs no scaling.
  float u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  Matrix m = identity();
  for (int c = 0; c < 3; ++c) {
    m[0 + c] = s[c];
    m[4 + c] = u[c];
    m[8 + c] = -f[c];
  }
  // The translation is minus the rotated eye and reads the rows set just above, so it must come
  // after them. With no rotation and the eye at (0, 0, 5), element 11 becomes -5: the origin lies
  // 5 ahead, along -z.
  for (int r = 0; r < 3; ++r)
    m[4 * r + 3] = -(m[4 * r] * eye[0] + m[4 * r + 1] * eye[1] + m[4 * r + 2] * eye[2]);
  return m;
}

}  // namespace

namespace r3dimpl {

// Contexts still alive keep their numbers, so a later one can get the same name in the recording.
void restartNumbers() { contextsMade = 0; }

Matrix identity() {
  Matrix m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}

// For column vectors the product applies b first, then a. It is built in a matrix of its own, so
// the result may be assigned back to either operand, as the transform calls do with the stack's
// top.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m[4 * r + c] = a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c] +
                     a[4 * r + 3] * b[12 + c];
  return m;
}

// back() is valid because a stack is never empty: it starts with an identity and a pop leaves the
// last entry. The reference must not be held across a push or pop.
Matrix& top(G3dContext* gc) { return gc->stacks[gc->active].back(); }

}  // namespace r3dimpl

R3dHandle R3dCreateRC(HDC dc, int mode) {
  auto* rc = new R3dContext;
  rc->number = ++contextsMade;
  // While recording, no GL window is tried for, so nothing is drawn. Otherwise a failed glOpen is
  // reported only when the device context has a display, and the caller gets a usable context in
  // either case.
  if (recordingOn())
    record("R3dCreateRC(dc, " + std::to_string(mode) + ") = " + name(rc));
  else if (!glOpen(rc, dc) && tvwin::displayOf(dc))
    fprintf(stderr, "R3dCreateRC: no OpenGL drawing on this window, nothing will be drawn\n");
  return rc;
}

void R3dDeleteRC(R3dHandle rc) {
  if (!rc) return;
  NOTE("R3dDeleteRC", name(rc));
  glClose(rc);
  // Graphics contexts made on this one keep pointing to it, and drawing() reads through that
  // pointer, so none of them may be drawn with afterwards.
  delete rc;
}

void R3dSetState(R3dHandle rc, int state, uint32_t value) {
  if (!rc) return;
  char text[16];
  // The background is recorded as eight hex digits, which keeps its four bytes readable, and other
  // values in decimal. The longest text has 10 characters, so it fits.
  snprintf(text, sizeof text, state == R3D_BACKGROUND ? "0x%08X" : "%u", value);
  NOTE("R3dSetState", name(rc), std::to_string(state), std::string(text));
  if (state == R3D_BACKGROUND) rc->background = value;
  if (rc->glx) glSetState(rc, state, value);
}

void R3dClearBuffers(R3dHandle rc, int buffers) {
  if (!rc) return;
  NOTE("R3dClearBuffers", name(rc), std::to_string(buffers));
  if (rc->glx) glClear(rc, buffers);
}

void R3dSwapBuffers(R3dHandle rc, int flags) {
  if (!rc) return;
  NOTE("R3dSwapBuffers", name(rc), std::to_string(flags));
  if (rc->glx) glSwap(rc);
}

G3dHandle G3dCreateGC(R3dHandle rc) {
  if (!rc) return nullptr;
  auto* gc = new G3dContext;
  gc->number = ++contextsMade;
  gc->rc = rc;
  // Each stack starts with one identity, the entry that top() relies on.
  for (auto& stack : gc->stacks) stack.assign(1, identity());
  gc->viewMatrix = identity();
  if (recordingOn()) record("G3dCreateGC(" + name(rc) + ") = " + name(gc));
  return gc;
}

void G3dDeleteGC(G3dHandle gc) {
  if (!gc) return;
  NOTE("G3dDeleteGC", name(gc));
  delete gc;
}

void G3dSetState(G3dHandle gc, int state, const void* value) {
  if (!gc) return;
  // The value is read as an int for any state, not only for lighting; a null pointer counts as 0,
  // off.
  int number = value ? *static_cast<const int*>(value) : 0;
  NOTE("G3dSetState", name(gc), std::to_string(state), std::to_string(number));
  if (state == G3D_LIGHTING) {
    gc->lighting = number != 0;
    // Like the other setters of camera, lights and material, this only stores the value and marks
    // it as changed; no GL call is made here.
    gc->lightsDirty = true;
  }
}

void G3dSetCameraProjection(G3dHandle gc, int kind) {
  if (!gc) return;
  NOTE("G3dSetCameraProjection", name(gc), std::to_string(kind));
  gc->projection = kind;
  gc->cameraDirty = true;
}

void G3dSetCameraView(G3dHandle gc, float left, float right, float top, float bottom,
                      float nearDistance, float farDistance) {
  if (!gc) return;
  float values[6] = {left, right, top, bottom, nearDistance, farDistance};
  NOTE("G3dSetCameraView", name(gc), num(left), num(right), num(top), num(bottom),
       num(nearDistance), num(farDistance));
  for (int i = 0; i < 6; ++i) gc->view[i] = values[i];
  gc->cameraDirty = true;
}

void G3dSetWindowSize(G3dHandle gc, float width, float height) {
  if (!gc) return;
  NOTE("G3dSetWindowSize", name(gc), num(width), num(height));
  gc->windowSize[0] = width;
  gc->windowSize[1] = height;
  gc->cameraDirty = true;
  // The window is resized at once, with fractions of a pixel cut off, while the camera is only
  // marked as changed.
  if (drawing(gc)) glResize(gc->rc, int(width), int(height));
}

void G3dSetCameraPort(G3dHandle gc, float right, float left, float bottom, float top) {
  if (!gc) return;
  NOTE("G3dSetCameraPort", name(gc), num(right), num(left), num(bottom), num(top));
  // Kept in the order of the arguments (right, left, bottom, top), which differs from the order in
  // view (left, right, top, bottom).
  gc->port[0] = right;
  gc->port[1] = left;
  gc->port[2] = bottom;
  gc->port[3] = top;
  gc->cameraDirty = true;
}

void G3dSetCameraPosition(G3dHandle gc, const float eye[4], const float direction[3],
                          const float up[3]) {
  if (!gc) return;
  NOTE("G3dSetCameraPosition", name(gc), floats(eye, 4), floats(direction, 3), floats(up, 3));
  gc->viewMatrix = lookAlong(eye, direction, up);
  // OpenGL turns a light's direction into eye coordinates at the moment it is set, so a moved
  // camera makes the lights out of date too.
  gc->cameraDirty = gc->lightsDirty = true;
}

void G3dIdentityMatrix(float matrix[16]) {
  Matrix m = identity();
  for (int i = 0; i < 16; ++i) matrix[i] = m[i];
}

void G3dTransformPointF(const float in[3], float out[3], const float m[16]) {
  // Copied first, so that in and out may be the same array.
  float x = in[0], y = in[1], z = in[2];
  float w = m[12] * x + m[13] * y + m[14] * z + m[15];
  // A matrix of rotations and translations gives w = 1: with 5 in element 3, the point (1, 2, 3)
  // goes to (6, 2, 3). A w of 0 leaves the result undivided instead of infinite.
  if (w == 0) w = 1;
  for (int r = 0; r < 3; ++r) out[r] = (m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3]) / w;
}

void G3dSetActiveStack(G3dHandle gc, int stack) {
  if (!gc) return;
  NOTE("G3dSetActiveStack", name(gc), std::to_string(stack));
  // A number out of range is recorded, but the active stack stays as it was, so top() always has a
  // valid index.
  if (stack >= 0 && stack < int(gc->stacks.size())) gc->active = stack;
}

void G3dPushTransform(G3dHandle gc) {
  if (!gc) return;
  NOTE("G3dPushTransform", name(gc));
  auto& stack = gc->stacks[gc->active];
  // The new entry starts as a copy of the top. The first identity counts towards the depth of 32,
  // so 31 nested pushes fit; a further one is recorded but adds nothing.
  if (stack.size() < kStackDepth) stack.push_back(stack.back());
}

void G3dPopTransform(G3dHandle gc) {
  if (!gc) return;
  NOTE("G3dPopTransform", name(gc));
  auto& stack = gc->stacks[gc->active];
  // The last entry is never removed: a pop too many is recorded and otherwise ignored.
  if (stack.size() > 1) stack.pop_back();
}

void G3dIdentityTransform(G3dHandle gc) {
  if (!gc) return;
  NOTE("G3dIdentityTransform", name(gc));
  top(gc) = identity();
}

void G3dPostMultTransform(G3dHandle gc, const float matrix[16]) {
  if (!gc) return;
  NOTE("G3dPostMultTransform", name(gc), floats(matrix, 16));
  Matrix m;
  for (int i = 0; i < 16; ++i) m[i] = matrix[i];
  // M goes on the right, so it acts on the points before the transforms already on the stack.
  top(gc) = multiply(top(gc), m);
}

void G3dGetTransform(G3dHandle gc, float matrix[16]) {
  if (!gc) return;
  NOTE("G3dGetTransform", name(gc));
  const Matrix& m = top(gc);
  for (int i = 0; i < 16; ++i) matrix[i] = m[i];
}

void G3dRotateTransform(G3dHandle gc, float angle, const float axis[3]) {
  if (!gc) return;
  NOTE("G3dRotateTransform", name(gc), num(angle), floats(axis, 3));
  // The axis may have any length but 0, which gives no direction: such a call is recorded and
  // leaves the top unchanged.
  double length = sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
  if (length == 0) return;
  double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
  // The angle is in radians, and negated to turn clockwise. A quarter turn about z has c = 0 and s
  // = -1, so elements 1 and 4 become 1 and -1 and the point (1, 0, 0) goes to (0, -1, 0).
  double c = cos(-double(angle)), s = sin(-double(angle)), t = 1 - c;
  Matrix r = identity();
  r[0] = float(t * x * x + c);
  r[1] = float(t * x * y - s * z);
  r[2] = float(t * x * z + s * y);
  r[4] = float(t * x * y + s * z);
  r[5] = float(t * y * y + c);
  r[6] = float(t * y * z - s * x);
  r[8] = float(t * x * z - s * y);
  r[9] = float(t * y * z + s * x);
  r[10] = float(t * z * z + c);
  top(gc) = multiply(top(gc), r);
}

void G3dSetLight(G3dHandle gc, int light, int code, const float* values) {
  if (!gc || !values) return;
  // The number of floats read from values, which the caller must provide: 4 for the direction, 3
  // for a colour, 1 for anything else, unknown codes included.
  int count = code == G3D_LIGHT_DIRECTION ? 4 : code >= 1 && code <= 3 ? 3 : 1;
  NOTE("G3dSetLight", name(gc), std::to_string(light), std::to_string(code), floats(values, count));
  // Checked after the recording, so a call with a light out of range still shows up there.
  if (light < 0 || light > 7) return;
  Light& l = gc->lights[light];
  switch (code) {
    case G3D_LIGHT_ENABLE: l.enabled = values[0] != 0; break;
    case G3D_LIGHT_AMBIENT: for (int i = 0; i < 3; ++i) l.ambient[i] = values[i]; break;
    case G3D_LIGHT_DIFFUSE: for (int i = 0; i < 3; ++i) l.diffuse[i] = values[i]; break;
    case G3D_LIGHT_SPECULAR: for (int i = 0; i < 3; ++i) l.specular[i] = values[i]; break;
    case G3D_LIGHT_DIRECTION: for (int i = 0; i < 4; ++i) l.direction[i] = values[i]; break;
    case G3D_LIGHT_CONSTANT: l.constant = values[0]; break;
    case G3D_LIGHT_LINEAR: l.linear = values[0]; break;
    case G3D_LIGHT_QUADRATIC: l.quadratic = values[0]; break;
    default: return;
  }
  // Reached only when a value was stored: an unknown code has returned before.
  gc->lightsDirty = true;
}

void G3dSetMatt(G3dHandle gc, int material, int group, const float* values) {
  if (!gc || !values) return;
  // The same count serves the recording and the copy below, so values must hold that many floats
  // even for a group that is then turned away.
  int count = group == G3D_MATT_DIFFUSE ? 4 : group == G3D_MATT_SHININESS ? 1 : 3;
  NOTE("G3dSetMatt", name(gc), std::to_string(material), std::to_string(group),
       floats(values, count));
  if (material != 1 || group < 0 || group > 4) return;
  for (int i = 0; i < count; ++i) gc->matt[group][i] = values[i];
  gc->mattDirty = true;
}

void G3dSetCurrentMatt(G3dHandle gc, int material) {
  if (!gc) return;
  NOTE("G3dSetCurrentMatt", name(gc), std::to_string(material));
  gc->currentMatt = material;
  gc->mattDirty = true;
}

void G3dBeginPrim(G3dHandle gc, int kind, int vertexCount) {
  if (!gc) return;
  // The vertex count is only recorded; the drawing does not get it.
  NOTE("G3dBeginPrim", name(gc), std::to_string(kind), std::to_string(vertexCount));
  gc->primKind = kind;
  if (drawing(gc)) glBegin(gc, kind);
}

void G3dAddPrimVtxF(G3dHandle gc, const float position[3], const float normal[3],
                    const float texCoord[3], const float color[4]) {
  if (!gc) return;
  // The four arrays are turned into text only while recording, as NOTE places its arguments inside
  // the test.
  NOTE("G3dAddPrimVtxF", name(gc), floats(position, 3), floats(normal, 3), floats(texCoord, 3),
       floats(color, 4));
  if (drawing(gc)) glVertex(gc, position, normal, texCoord, color);
}

void G3dEndPrim(G3dHandle gc) {
  if (!gc) return;
  NOTE("G3dEndPrim", name(gc));
  if (drawing(gc)) glEnd(gc);
  // Cleared only after glEnd, which can still see the kind; 0 means that no primitive is open.
  gc->primKind = 0;
}
