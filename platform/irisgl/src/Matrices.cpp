// Matrix modes and stacks. Matrices apply to row vectors (p' = p M, the
// translation in the last row); a new transformation acts on points before
// those already on the stack. The stacks are kept here, with or without a
// display, and loaded into OpenGL (whose memory order is the same) after
// every change, so getmatrix answers the same numbers in both modes.
#include "State.h"

#include <cmath>

namespace irisgl {

// A point goes through `first`, then through `then`. The result is built in a matrix of its own,
// so premultiply can assign it back over one of the arguments.
Mat multiply(const Mat& first, const Mat& then) {
  Mat r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += first.m[i * 4 + k] * then.m[k * 4 + j];
      r.m[i * 4 + j] = sum;
    }
  return r;
}

// The stack that the general matrix calls work on. In MSINGLE one stack carries the whole
// transformation, from object to clip coordinates.
static MatrixStack& stackOf(WindowRec* w) {
  switch (w->matrixMode) {
    case MVIEWING: return w->viewing;
    case MPROJECTION: return w->projection;
    case MTEXTURE: return w->textureMatrix;
    default: return w->single;
  }
}

// The stack that ortho, perspective and window replace.
static MatrixStack& projectionStackOf(WindowRec* w) {
  // MVIEWING falls to the default here, so ortho called in viewing mode replaces the projection
  // and leaves the viewing stack alone.
  switch (w->matrixMode) {
    case MSINGLE: return w->single;
    case MTEXTURE: return w->textureMatrix;
    default: return w->projection;
  }
}

// In single mode the whole transformation goes into GL_PROJECTION, with the modelview as identity.
// It must end with GL_MODELVIEW selected, because loadChanged loads the viewing matrix without
// choosing a mode.
void loadMatricesToGL(WindowRec* w) {
  if (!w || !w->context) return;
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(w->textureMatrix.top().m);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(w->matrixMode == MSINGLE ? w->single.top().m : w->projection.top().m);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(w->matrixMode == MSINGLE ? Mat::identity().m : w->viewing.top().m);
}

// Loads just the stack that changed. The stack is recognised by its address, so callers must pass
// the window's own one and not a copy. Viewing and projection are held back in single mode, where
// OpenGL holds the single matrix instead.
static void loadChanged(WindowRec* w, const MatrixStack& stack) {
  if (!w->context) return;
  if (&stack == &w->textureMatrix) {
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(w->textureMatrix.top().m);
    glMatrixMode(GL_MODELVIEW);
  } else if (&stack == &w->viewing) {
    if (w->matrixMode != MSINGLE) glLoadMatrixf(w->viewing.top().m);
  } else if (&stack == &w->projection) {
    if (w->matrixMode != MSINGLE) {
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixf(w->projection.top().m);
      glMatrixMode(GL_MODELVIEW);
    }
  } else if (w->matrixMode == MSINGLE) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(w->single.top().m);
    glMatrixMode(GL_MODELVIEW);
  }
}

Mat currentTransform(WindowRec* w) {
  if (w->matrixMode == MSINGLE) return w->single.top();
  return multiply(w->viewing.top(), w->projection.top());
}

// The new matrix goes on the left, so it meets points first: after translate and then rotate, a
// point is rotated before it is moved.
static void premultiply(const Mat& m) {
  WindowRec* w = currentWindow();
  if (!w) return;
  MatrixStack& stack = stackOf(w);
  stack.top() = multiply(m, stack.top());
  loadChanged(w, stack);
}

static void replaceProjection(const Mat& m) {
  WindowRec* w = currentWindow();
  if (!w) return;
  MatrixStack& stack = projectionStackOf(w);
  stack.top() = m;
  loadChanged(w, stack);
}

// Signs are for row vectors, and a positive angle turns counterclockwise seen from the positive
// axis: 90 about z makes row 0 (0, 1, 0), so (1, 0, 0) goes to (0, 1, 0). An unknown axis gives
// the identity.
static Mat rotation(float degrees, char axis) {
  Mat r = Mat::identity();
  double radians = degrees * M_PI / 180.0;
  float c = float(std::cos(radians)), s = float(std::sin(radians));
  switch (axis) {
    case 'x': case 'X':
      r.m[5] = c; r.m[6] = s; r.m[9] = -s; r.m[10] = c;
      break;
    case 'y': case 'Y':
      r.m[0] = c; r.m[2] = -s; r.m[8] = s; r.m[10] = c;
      break;
    case 'z': case 'Z':
      r.m[0] = c; r.m[1] = s; r.m[4] = -s; r.m[5] = c;
      break;
    default:
      break;
  }
  return r;
}

}  // namespace irisgl

using namespace irisgl;

void mmode(short mode) {
  WindowRec* w = currentWindow();
  if (!w || mode < MSINGLE || mode > MTEXTURE) return;
  bool wasSingle = w->matrixMode == MSINGLE;
  w->matrixMode = mode;
  // Viewing, projection and texture modes differ only in which stack is edited, and OpenGL already
  // holds all three. Only entering or leaving single mode changes what it must hold.
  if (wasSingle != (mode == MSINGLE)) loadMatricesToGL(w);
}

int32_t getmmode() {
  WindowRec* w = currentWindow();
  return w ? w->matrixMode : MSINGLE;
}

void loadmatrix(const Matrix m) {
  WindowRec* w = currentWindow();
  if (!w) return;
  MatrixStack& stack = stackOf(w);
  std::copy(&m[0][0], &m[0][0] + 16, stack.top().m);
  loadChanged(w, stack);
}

void multmatrix(const Matrix m) {
  Mat product;
  std::copy(&m[0][0], &m[0][0] + 16, product.m);
  premultiply(product);
}

void getmatrix(Matrix m) {
  WindowRec* w = currentWindow();
  Mat top = w ? stackOf(w).top() : Mat::identity();
  std::copy(top.m, top.m + 16, &m[0][0]);
}

void pushmatrix() {
  WindowRec* w = currentWindow();
  if (!w) return;
  MatrixStack& stack = stackOf(w);
  // The push copies the top, so the current transformation is the same and nothing is loaded. At
  // 64 entries a push is ignored.
  if (stack.entries.size() < 64) stack.entries.push_back(stack.top());
}

void popmatrix() {
  WindowRec* w = currentWindow();
  if (!w) return;
  MatrixStack& stack = stackOf(w);
  // The last entry is not popped, so a matrix remains for top().
  if (stack.entries.size() > 1) {
    stack.entries.pop_back();
    loadChanged(w, stack);
  }
}

void translate(Coord x, Coord y, Coord z) {
  Mat t = Mat::identity();
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  premultiply(t);
}

// Angles here are tenths of a degree: 900 is a quarter turn.
void rotate(Angle tenths, char axis) { premultiply(rotation(tenths / 10.0f, axis)); }

void rot(float degrees, char axis) { premultiply(rotation(degrees, axis)); }

void scale(float x, float y, float z) {
  Mat s = Mat::identity();
  s.m[0] = x;
  s.m[5] = y;
  s.m[10] = z;
  premultiply(s);
}

// An empty range would divide by zero, so it leaves the old matrix. With left 0 and right 200,
// m[0] is 0.01 and m[12] is -1, which takes x 0 to -1 and x 200 to 1.
void ortho(Coord left, Coord right, Coord bottom, Coord top, Coord near_, Coord far_) {
  Mat o = Mat::identity();
  if (right == left || top == bottom || far_ == near_) return;
  o.m[0] = 2 / (right - left);
  o.m[5] = 2 / (top - bottom);
  // Negative because the eye looks down -z: z = -near_ goes to -1 and z = -far_ to 1.
  o.m[10] = -2 / (far_ - near_);
  o.m[12] = -(right + left) / (right - left);
  o.m[13] = -(top + bottom) / (top - bottom);
  o.m[14] = -(far_ + near_) / (far_ - near_);
  replaceProjection(o);
}

void ortho2(Coord left, Coord right, Coord bottom, Coord top) {
  ortho(left, right, bottom, top, -1, 1);
}

void perspective(Angle fovy, float aspect, Coord near_, Coord far_) {
  if (fovy <= 0 || aspect == 0 || far_ == near_) return;
  // Tenths become degrees, and the 360 halves the angle while turning it into radians: 900 gives
  // 45 degrees, so f is 1.
  float f = float(1.0 / std::tan(fovy / 10.0 * M_PI / 360.0));
  Mat p{};
  p.m[0] = f / aspect;
  p.m[5] = f;
  p.m[10] = (far_ + near_) / (near_ - far_);
  // Makes w the distance in front of the eye, -z, by which OpenGL then divides.
  p.m[11] = -1;
  p.m[14] = 2 * far_ * near_ / (near_ - far_);
  replaceProjection(p);
}

void window(Coord left, Coord right, Coord bottom, Coord top, Coord near_, Coord far_) {
  if (right == left || top == bottom || far_ == near_) return;
  Mat p{};
  p.m[0] = 2 * near_ / (right - left);
  p.m[5] = 2 * near_ / (top - bottom);
  // Both terms shift an off-centre view; they are 0 when the sides are symmetric about the axis.
  p.m[8] = (right + left) / (right - left);
  p.m[9] = (top + bottom) / (top - bottom);
  p.m[10] = -(far_ + near_) / (far_ - near_);
  p.m[11] = -1;
  p.m[14] = -2 * far_ * near_ / (far_ - near_);
  replaceProjection(p);
}

// Points meet these in reverse order: azimuth about z, incidence about x, twist about z, and last
// the move away from the eye by the distance.
void polarview(Coord distance, Angle azimuth, Angle incidence, Angle twist) {
  translate(0, 0, -distance);
  rotate(Angle(-twist), 'z');
  rotate(Angle(-incidence), 'x');
  rotate(Angle(-azimuth), 'z');
}

void lookat(Coord vx, Coord vy, Coord vz, Coord px, Coord py, Coord pz, Angle twist) {
  float f[3] = {px - vx, py - vy, pz - vz};
  float length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  if (length == 0) return;
  for (float& c : f) c /= length;
  float up[3] = {0, 1, 0};
  // When the view runs almost along y, that axis cannot serve as up: its cross product with f
  // would shrink towards zero length. An axis along z is used instead.
  if (std::fabs(f[1]) > 0.999f) {
    up[1] = 0;
    up[2] = f[1] > 0 ? -1.0f : 1.0f;
  }
  float s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2],
                f[0] * up[1] - f[1] * up[0]};
  float sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  // The choice of up keeps sl at about 0.045 or more, so this division is sound.
  for (float& c : s) c /= sl;
  float u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  Mat m = Mat::identity();
  for (int i = 0; i < 3; ++i) {  // rows: the eye axes as columns
    m.m[i * 4 + 0] = s[i];
    m.m[i * 4 + 1] = u[i];
    m.m[i * 4 + 2] = -f[i];
  }
  // Points meet these in reverse: the eye moves to the origin first, then the axes turn, then the
  // twist. Turning before moving would swing the scene about the wrong point.
  rotate(Angle(-twist), 'z');
  premultiply(m);
  translate(-vx, -vy, -vz);
}
