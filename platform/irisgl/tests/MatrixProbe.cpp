// Prints the matrices that a fixed sequence of matrix calls leaves, with a
// display or (argument "--no-display") without one. With a display it also
// checks that OpenGL holds the same matrices, and fails when it does not.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "irisgl/gl.h"

static void print(const char* name) {
  Matrix m;
  getmatrix(m);
  std::printf("%s:", name);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) std::printf(" %.9g", m[i][j]);
  std::printf("\n");
}

static bool agrees(GLenum which) {
  if (inNoDisplayMode()) return true;
  Matrix ours;
  getmatrix(ours);
  float theirs[16];
  glGetFloatv(which, theirs);
  return std::memcmp(&ours[0][0], theirs, sizeof theirs) == 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--no-display") == 0) noDisplayMode();
  prefposition(100, 499, 100, 399);
  if (winopen("probe") <= 0) return 2;
  bool ok = true;
  print("single");
  mmode(MVIEWING);
  perspective(400, 4.0f / 3.0f, 0.1f, 10000.0f);
  mmode(MPROJECTION);
  print("perspective");
  ok &= agrees(GL_PROJECTION_MATRIX);
  mmode(MVIEWING);
  const Matrix p90 = {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}};
  loadmatrix(p90);
  print("p90");
  pushmatrix();
  translate(1, 2, 3);
  rot(30, 'z');
  rotate(450, 'x');
  scale(2, 2, 2);
  print("composed");
  ok &= agrees(GL_MODELVIEW_MATRIX);
  popmatrix();
  print("popped");
  ok &= agrees(GL_MODELVIEW_MATRIX);
  polarview(10, 300, 600, 0);
  print("polar");
  mmode(MPROJECTION);
  ortho(-2, 2, -1, 1, -5, 5);
  print("ortho");
  window(-1, 1, -1, 1, 1, 100);
  print("window");
  ok &= agrees(GL_PROJECTION_MATRIX);
  mmode(MVIEWING);
  lookat(0, -10, 0, 0, 0, 0, 0);
  print("lookat");
  ok &= agrees(GL_MODELVIEW_MATRIX);
  if (!ok) std::fprintf(stderr, "OpenGL holds other matrices\n");
  return ok ? 0 : 1;
}
