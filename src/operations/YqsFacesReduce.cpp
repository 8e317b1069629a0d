// The Face Builder's polygon reduction: passes of vertex decimation at a
// growing threshold until the object meets the wanted triangle count. The run
// stays inside the caller (the dialog's Start button); progress reports let
// the interface process its events, so Stop and Abort arrive as flags.
#include <Inventor/SbTime.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>

#include <algorithm>

#include "YqcFaceBuilder.h"
#include "YqmError.h"
#include "YqmXt.h"
#include "YqnFacesUtil.h"
#include "YqnFacesVertexArr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsFaces.h"
#include "YqtFacesManip.h"
#include "YqtUndo.h"

namespace {

// The operation whose reduction is running (progress reports are static).
YqsFaces* running = nullptr;
SoSeparatorKit* runningObject = nullptr;
int startedActive = 0;
SbTime lastFlush;

SoMFInt32& indexOf(SoSeparatorKit* kit) {
  return ((SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE))->coordIndex;
}

}  // namespace

int YqsFaces::reduceSetThreshold(int value, int percent) {
  reduceTarget = percent ? int(value * 0.01 * getNumTriangles(nullptr) + 0.5) : value;
  return reduceTarget;
}

int YqsFaces::reduceStop() {
  stopRequested = 1;
  reduceState = 1;
  return 1;
}

int YqsFaces::reduceAbort() {
  reduceStop();
  abortRequested = 1;
  return 1;
}

int YqsFaces::classifyFresh(SoSeparatorKit* kit, SoMFInt32* selection, int region) {
  delete reduceArr;
  reduceArr = new YqnFacesVertexArr((SoShapeKit*)kit);
  return reduceArr->classify(-1.0f, selection, region);
}

int YqsFaces::reduceStart() {
  SoSeparatorKit* kit = object;
  if (!kit || reducing || !kit->getPart("shape", FALSE) ||
      !kit->getPart("shape", FALSE)->isOfType(SoIndexedTriangleStripSet::getClassTypeId()))
    return 0;
  if (YqnTarvoKit::hasMultipleMaterials(kit)) {
    static const char* answers[] = {"Ok", "Cancel"};
    if (YqmError::userConfirm(2, answers, "Reducing faces will set a single overall material. Ok?") != 0) return 0;
    setMaterialBinding((SoShapeKit*)kit, SoMaterialBinding::OVERALL);
  }
  stopRequested = abortRequested = 0;
  reduceState = 0;
  setUndo("Reduce Faces");
  YqtUndoData* step = YqtUndo::getData(1, -1);
  SoMFInt32 chosen;
  SoMFInt32* selection = nullptr;
  YqtFacesManip* m = getFacesManip();
  if (m && m->getSelCoordsIx() && reduceType != REDUCE_ALL) {
    chosen.copyFrom(*m->getSelCoordsIx());
    selection = &chosen;
  }
  int region = reduceType == REDUCE_UNSELECTED ? 0 : 1;
  if (reduceType == REDUCE_DELETE && !selection) return 0;

  kit->ref();
  reducing = 1;
  running = this;
  runningObject = kit;
  startedActive = active;
  lastFlush = SbTime::zero();
  if (classifyFresh(kit, selection, region)) {
    if (reduceType == REDUCE_DELETE)
      reduceArr->reduce(100.0f, preserveEdges, selection, region, nullptr, reduceCB, 1);
    else
      reduceSearch(selection, region);
  }
  reduceFinish(kit);
  if (abortRequested && YqtUndo::getData(1, -1) == step) YqtUndo::undo(1);
  running = nullptr;
  runningObject = nullptr;
  reducing = 0;
  kit->unref();
  return 1;
}

// Passes with a threshold that starts at 0 (flat and straight-edged
// vertices only) and then grows from a fine start: vertices that change the
// surface least go first everywhere, and the pass that meets the target
// stops there (the progress report ends it), so the count lands on the
// target instead of past it. The passes work on a copy of the object's face
// list, since events processed meanwhile may draw or change the object, and
// the vertex array keeps its classification current from pass to pass. The
// copy replaces the object's list at the end, also after a stop.
void YqsFaces::reduceSearch(SoMFInt32* selection, int region) {
  static SoMFInt32 candidate;
  const float first = 0.01f, growth = 1.25f, last = 100.0f;
  SoMFInt32& index = indexOf(runningObject);
  YqnFacesUtil::setList(candidate, index.getValues(0), index.getNum());
  for (float t = 0.0f;; t = t == 0.0f ? first : t * growth) {
    reduceState = 0;
    int n = reduceArr->reduce(std::min(t, last), preserveEdges, selection, region, &candidate, reduceCB, 0);
    if (abortRequested) break;
    if (n <= reduceTarget || reduceState != 0 || stopRequested || t >= last) {
      YqnFacesUtil::setList(index, candidate.getValues(0), candidate.getNum());
      break;
    }
  }
  candidate.setNum(0);
}

void YqsFaces::reduceFinish(SoSeparatorKit* kit) {
  YqtFacesManip* m = active && object == kit ? getFacesManip() : nullptr;
  if (m) m->deselectFaces(1);
  delete reduceArr;
  reduceArr = nullptr;
  YqnFacesUtil::clean(((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point, indexOf(kit));
  // The faces go through the strip form and back. An object marked packed
  // only unpacks, which works out its normals and texture coordinates: they
  // are not worked out before as well.
  if (kit->getTypeId() == YqnTarvoKit::getClassTypeId() && ((YqnTarvoKit*)kit)->isPacked()) {
    ((YqnTarvoKit*)kit)->pack(0);
    countChanged(kit);
  } else {
    geomChanged(kit);
    if (kit->isOfType(YqnTarvoKit::getClassTypeId())) {
      ((YqnTarvoKit*)kit)->pack(1);
      ((YqnTarvoKit*)kit)->pack(0);
    }
  }
  if (m) m->reselect();
}

// Pending events are processed at most twenty times a second: often enough
// for Stop to answer, rarely enough not to slow a large reduction down.
int YqsFaces::reduceCB(YqnFacesVertexArr* array, int count) {
  YqsFaces* self = running;
  if (!self) return 1;
  // The search's passes end at the target; deleting a region takes it all.
  if (self->reduceType != REDUCE_DELETE && count <= self->reduceTarget) self->reduceState = 1;
  // The clock is read every sixteenth removal: a few microseconds apart.
  static unsigned removals = 0;
  SbTime now = self->progress && ++removals % 16 == 0 ? SbTime::getTimeOfDay() : lastFlush;
  if (self->progress && (now - lastFlush).getValue() >= 0.05) {
    lastFlush = now;
    YqcFacesReduceThresInit(count, 0);
    YqmXt::flushEvents();
    // Something run meanwhile may have ended the operation's hold on the
    // object: the run stops and keeps what it has.
    if (startedActive && (!self->active || self->object != runningObject)) self->stopRequested = 1;
  }
  return self->reduceState == 0 && !self->stopRequested && !self->abortRequested;
}

int YqsFaces::changeComplexity(YqnTarvoKit* kit, float complexity) {
  if (!kit || complexity > 1.0f - 1e-6f) return 0;
  reduceTarget = int(YqnUtil::getNumTriangles(kit) * complexity);
  int packed = kit->isPacked();
  if (packed) kit->pack(0);
  if (active && kit == object) {
    if (YqtFacesManip* m = getFacesManip()) m->deselectFaces(1);
    YqcFacesReduceFace(nullptr, nullptr, nullptr);
    YqcFacesReduceStart(nullptr, nullptr, nullptr);
  } else {
    SoSeparatorKit* former = object;
    object = kit;
    reduceStart();
    object = former;
  }
  if (packed) kit->pack(1);
  return 1;
}
