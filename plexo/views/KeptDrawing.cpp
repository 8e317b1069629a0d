#include "views/KeptDrawing.h"

#include <vector>

#include "irisgl/gl.h"
#include "shell/WindowManager.h"

namespace {

// A state change, or (with no change) kept vertices to draw.
struct Step {
  void (*change)(void *, long);
  void *record;
  long value;
  int32_t first, count;
};

struct KeptPass {
  SubObject *subObject;
  bool texturing;
  Window *window;
  int32_t id;
  bool kept;  // false: the layer could not keep it; drawn from the records
  std::vector<Step> steps;
};

int moves = 0;
std::vector<KeptPass> passes;
int32_t nextId = 1;
KeptPass *keeping = nullptr;
int32_t marked = 0;  // kept vertices that a step already takes
long drawnFromKept = 0;

KeptPass *Find(SubObject *subObject, bool texturing) {
  for (KeptPass &p : passes)
    if (p.subObject == subObject && p.texturing == texturing && p.window == CurrentWindow) return &p;
  return nullptr;
}

// The polygons kept since the last step become a step of their own.
void ClosePolygons() {
  int32_t mark = keepmark();
  if (mark > marked) keeping->steps.push_back({nullptr, nullptr, 0, marked, mark - marked});
  marked = mark;
}

}  // namespace

ViewOnlyMove::ViewOnlyMove() { ++moves; }

ViewOnlyMove::~ViewOnlyMove() {
  if (--moves) return;
  if (keeping) {
    keepend();
    keeping = nullptr;
  }
  for (KeptPass &p : passes) delkept(p.id);
  passes.clear();
}

bool DrawKeptPass(SubObject *subObject, bool texturing) {
  KeptPass *pass = moves && !keeping ? Find(subObject, texturing) : nullptr;
  if (!pass || !pass->kept) return false;
  for (const Step &s : pass->steps) {
    if (s.change) {
      s.change(s.record, s.value);
    } else {
      drawkept(pass->id, s.first, s.count);
    }
  }
  ++drawnFromKept;
  return true;
}

bool StartKeepingPass(SubObject *subObject, bool texturing) {
  if (!moves || keeping || !CurrentWindow || Find(subObject, texturing)) return false;
  passes.push_back({subObject, texturing, CurrentWindow, nextId++, false, {}});
  keeping = &passes.back();
  marked = 0;
  keepbgn(keeping->id);
  return true;
}

void FinishKeepingPass() {
  if (!keeping) return;
  ClosePolygons();
  keeping->kept = keepend();
  if (!keeping->kept) keeping->steps.clear();
  keeping = nullptr;
}

void PassChange(void (*change)(void *, long), void *record, long value) {
  if (keeping) {
    ClosePolygons();
    keeping->steps.push_back({change, record, value, 0, 0});
  }
  change(record, value);
}

int KeptPasses() {
  int n = 0;
  for (const KeptPass &p : passes) n += p.kept;
  return n;
}

long PassesDrawnFromKept() { return drawnFromKept; }
