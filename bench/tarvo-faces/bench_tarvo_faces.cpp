// Slice with end caps of a 200,000-, a 400,000- and an 800,000-triangle
// sphere through its centre. There is no peer doing the same work; the figure
// that matters is the growth: twice the triangles must cost at most 2.2 times
// the time.
// Wall-clock, median of 7 runs after one warm-up run, the same plane for all.
#include <Inventor/SoDB.h>
#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/fields/SoMFVec3f.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "YqtBooleanTool.h"

namespace {

// A UV sphere of 2 x slices x (stacks - 1) triangles, one per four entries.
void makeSphere(int slices, int stacks, SoMFVec3f& points, SoMFInt32& index) {
  std::vector<SbVec3f> p = {SbVec3f(0, 1, 0), SbVec3f(0, -1, 0)};
  for (int i = 1; i < stacks; i++)
    for (int l = 0; l < slices; l++) {
      float a = M_PI * i / stacks, b = 2 * M_PI * l / slices;
      p.push_back(SbVec3f(sinf(a) * cosf(b), cosf(a), sinf(a) * sinf(b)));
    }
  auto at = [&](int i, int l) { return 2 + (i - 1) * slices + (l % slices); };
  std::vector<int32_t> ix;
  for (int l = 0; l < slices; l++) {
    ix.insert(ix.end(), {0, at(1, l + 1), at(1, l), -1, 1, at(stacks - 1, l), at(stacks - 1, l + 1), -1});
    for (int i = 1; i + 1 < stacks; i++)
      ix.insert(ix.end(), {at(i, l), at(i, l + 1), at(i + 1, l), -1, at(i, l + 1), at(i + 1, l + 1), at(i + 1, l), -1});
  }
  points.setValues(0, (int)p.size(), p.data());
  index.setValues(0, (int)ix.size(), ix.data());
}

struct Result {
  double seconds;
  int triangles;
  int capLoops;
};

Result timeSlice(int slices, int stacks) {
  SoMFVec3f in, out;
  SoMFInt32 inIndex, outIndex;
  makeSphere(slices, stacks, in, inIndex);
  YqtBooleanTool tool;
  tool.setEndCaps(1);
  tool.setOutput(&out, &outIndex);
  // A plane slightly tilted, so the cut crosses the triangles' edges.
  SbVec3f normal(1, 0.1f, 0.05f);
  normal.normalize();
  SbPlane plane(normal, 0.01f);
  std::vector<double> runs;
  for (int run = 0; run < 8; run++) {
    auto start = std::chrono::steady_clock::now();
    tool.initBoolean(&in, &inIndex, YqtBooleanTool::PLANE);
    tool.doBoolean(plane);
    tool.finishBoolean();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run > 0) runs.push_back(seconds);
  }
  std::sort(runs.begin(), runs.end());
  return {runs[runs.size() / 2], inIndex.getNum() / 4, tool.getNumCapLoops()};
}

}  // namespace

int main() {
  SoDB::init();
  double load[1] = {-1};
  getloadavg(load, 1);
  printf("slice with end caps through the centre, median of 7 runs after a warm-up (load average %.1f):\n", load[0]);
  bool oneCap = true;
  double before = 0;
  for (int slices : {500, 1000, 2000}) {  // 200,000, 400,000 and 800,000 triangles
    Result r = timeSlice(slices, 201);
    printf("  %7d triangles: %8.2f ms (%d cap)", r.triangles, r.seconds * 1e3, r.capLoops);
    if (before > 0) printf("  growth %.2fx (at most 2.2x wanted): %s", r.seconds / before, r.seconds / before <= 2.2 ? "ok" : "too slow");
    printf("\n");
    before = r.seconds;
    oneCap = oneCap && r.capLoops == 1;
  }
  return oneCap ? 0 : 1;
}
