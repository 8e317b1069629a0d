#include "views/KeptDrawing.h"

#include <cstring>
#include <utility>
#include <vector>

#include "irisgl/gl.h"
#include "toolkit/WindowManager.h"
#include "store/RecordWatch.h"
#include "store/Records.h"

bool FingerprintingPass = false, CheckingPass = false;
uint64_t PassFingerprint[4] = {};

namespace {

// A state change, or (with no change) kept vertices to draw.
struct Step {
  void (*change)(void *, long);
  void *record;
  long value;
  int32_t first, count;
};

// A sub-object's pass in a window: what was kept of it, if anything, and
// the fingerprints of its last drawings from the records.
struct KeptPass {
  SubObject *subObject;
  bool texturing;
  Window *window;
  int32_t id;
  bool kept = false;         // false: nothing kept (or the layer could not keep it)
  uint64_t fingerprint = 0;  // of what was kept
  long checkedFrame = -1, checkedMove = -1;
  uint64_t lastDrawn = 0;  // fingerprint of the last drawing from the records
  int sameDrawings = 0;    // drawings in a row before it with that fingerprint
  bool refused = false;    // the layer could not keep the drawing of lastDrawn
  long lastFrame = 0;      // the frame that last drew it
  std::vector<Step> steps;
  // What the kept drawing read outside the watched records.
  long watchMark = -1;  // the records unchanged since then (RecordsUnchangedSince)
  Polygon *firstPolygon = nullptr;
  std::vector<std::pair<const int *, int>> colours;
};

// The colours the pass being fingerprinted read, each once in a row.
std::vector<std::pair<const int *, int>> coloursRead;

// A pass no frame drew for this many frames is let go: its sub-object or its
// window may be gone.
const long Unused = 64;
const uint64_t Seed[4] = {0x6a09e667f3bcc909ull, 0xbb67ae8584caa73bull, 0x3c6ef372fe94f82bull,
                          0xa54ff53a5f1d36f1ull};

void StartFingerprint() {
  std::memcpy(PassFingerprint, Seed, sizeof Seed);
  coloursRead.clear();
}

uint64_t FinishFingerprint() {
  uint64_t hash = PassFingerprint[0];
  for (int i = 1; i < 4; ++i) hash = FingerprintMix(hash, PassFingerprint[i]);
  return hash;
}

int moves = 0;
long moveNumber = 0, frameNumber = 0;
bool inFrame = false;
std::vector<KeptPass> passes;
int32_t nextId = 1;
long keeping = -1;   // the pass being kept, by its place in `passes`
int32_t marked = 0;  // kept vertices that a step already takes
long drawnFromKept = 0, checked = 0;

long Find(SubObject *subObject, bool texturing) {
  for (size_t i = 0; i < passes.size(); ++i) {
    const KeptPass &p = passes[i];
    if (p.subObject == subObject && p.texturing == texturing && p.window == CurrentWindow) return long(i);
  }
  return -1;
}

// The polygons kept since the last step become a step of their own.
void ClosePolygons() {
  int32_t mark = keepmark();
  KeptPass &pass = passes[size_t(keeping)];
  if (mark > marked) pass.steps.push_back({nullptr, nullptr, 0, marked, mark - marked});
  marked = mark;
}

void Drop(KeptPass &pass) {
  if (pass.kept) delkept(pass.id);
  pass.kept = false;
  pass.steps.clear();
  pass.watchMark = -1;
}

// The fingerprint of what `draw` would draw now, drawing nothing.
uint64_t Fingerprint(SubObject *subObject, void (*draw)(SubObject *)) {
  ++checked;
  FingerprintingPass = CheckingPass = true;
  StartFingerprint();
  draw(subObject);
  FingerprintingPass = CheckingPass = false;
  return FinishFingerprint();
}

// The pass was found to draw what its records draw now: it stays good while
// they are not written to and what it read outside them holds.
void Watch(KeptPass &pass, SubObject *subObject) {
  pass.watchMark = WatchRecordWrites();
  pass.firstPolygon = subObject->FirstPolygon;
  pass.colours = coloursRead;
}

bool Unchanged(const KeptPass &pass, const SubObject *subObject) {
  if (!RecordsUnchangedSince(pass.watchMark) || pass.firstPolygon != subObject->FirstPolygon) return false;
  for (const auto &colour : pass.colours)
    if (*colour.first != colour.second) return false;
  return true;
}

void Replay(const KeptPass &pass) {
  for (const Step &s : pass.steps) {
    if (s.change) {
      s.change(s.record, s.value);
    } else {
      drawkept(pass.id, s.first, s.count);
    }
  }
  ++drawnFromKept;
}

}  // namespace

ViewOnlyMove::ViewOnlyMove() {
  if (!moves++) ++moveNumber;
}

ViewOnlyMove::~ViewOnlyMove() { --moves; }

void BeginModelFrame() {
  ++frameNumber;
  inFrame = true;
  if (frameNumber % Unused || keeping >= 0) return;
  std::vector<KeptPass> used;
  for (KeptPass &p : passes) {
    if (p.lastFrame >= frameNumber - Unused) {
      used.push_back(std::move(p));
    } else {
      Drop(p);
    }
  }
  passes.swap(used);
}

void EndModelFrame() { inFrame = false; }

void DrawPass(SubObject *subObject, bool texturing, void (*draw)(SubObject *)) {
  if (keeping >= 0 || FingerprintingPass || !CurrentWindow) {
    draw(subObject);
    return;
  }
  long at = Find(subObject, texturing);
  if (at >= 0 && passes[size_t(at)].kept) {
    KeptPass &pass = passes[size_t(at)];
    bool good = (inFrame && pass.checkedFrame == frameNumber) || (moves && pass.checkedMove == moveNumber) ||
                Unchanged(pass, subObject);
    if (!good && Fingerprint(subObject, draw) == pass.fingerprint) {
      good = true;
      Watch(pass, subObject);
    }
    if (good) {
      pass.lastFrame = frameNumber;
      if (inFrame) pass.checkedFrame = frameNumber;
      if (moves) pass.checkedMove = moveNumber;
      Replay(pass);
      return;
    }
    Drop(pass);
    pass.sameDrawings = 0;
  }
  if (at < 0) {
    passes.push_back({subObject, texturing, CurrentWindow, nextId++});
    at = long(passes.size()) - 1;
  }
  const KeptPass &before = passes[size_t(at)];
  bool keep = (moves || before.sameDrawings >= 1) && !before.refused;
  if (keep) {
    keeping = at;
    marked = 0;
    keepbgn(before.id);
  }
  FingerprintingPass = true;
  StartFingerprint();
  draw(subObject);
  FingerprintingPass = false;
  uint64_t drawn = FinishFingerprint();
  KeptPass &pass = passes[size_t(at)];
  pass.lastFrame = frameNumber;
  if (pass.refused && drawn != pass.lastDrawn) pass.refused = false;  // it draws something else: try again
  if (keep) {
    ClosePolygons();
    keeping = -1;
    pass.kept = keepend();
    pass.refused = !pass.kept;
    if (!pass.kept) pass.steps.clear();
    pass.fingerprint = drawn;
    if (pass.kept) Watch(pass, subObject);
    pass.checkedFrame = inFrame ? frameNumber : -1;
    pass.checkedMove = moves ? moveNumber : -1;
  }
  pass.sameDrawings = drawn == pass.lastDrawn ? pass.sameDrawings + 1 : 0;
  pass.lastDrawn = drawn;
}

void PassChange(void (*change)(void *, long), void *record, long value) {
  if (FingerprintingPass) {
    AddToFingerprint(reinterpret_cast<uint64_t>(change));
    AddToFingerprint(reinterpret_cast<uint64_t>(record));
    AddToFingerprint(uint64_t(value));
  }
  if (CheckingPass) return;
  if (keeping >= 0) {
    ClosePolygons();
    passes[size_t(keeping)].steps.push_back({change, record, value, 0, 0});
  }
  change(record, value);
}

void PassReadsColour(const int *pack) {
  if (coloursRead.empty() || coloursRead.back().first != pack) coloursRead.push_back({pack, *pack});
}

int KeptPasses() {
  int n = 0;
  for (const KeptPass &p : passes) n += p.kept;
  return n;
}

long PassesDrawnFromKept() { return drawnFromKept; }

long PassesChecked() { return checked; }

void ForgetKeptPasses() {
  if (keeping >= 0) return;
  for (KeptPass &p : passes) Drop(p);
  passes.clear();
}
