/*
 * Runs the line editing session: activateOp takes the given object or makes a new one, lays a
 * spline manipulator over its curve and hands that manipulator the line set to edit. The setters
 * pass a value to the drawing style or the manipulator when there is one and keep it in a field
 * either way, so they also work between sessions. Those fields are what the settings table points
 * at, and a new object starts from them.
 */
#include "YqsLine.h"

#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstring>

#include "YqcLines.h"
#include "YqlDisplayStyle.h"
#include "YqmError.h"
#include "YqmXYZText.h"
#include "YqnLineSetKit.h"
#include "YqnSplineSetKit.h"
#include "YqnTarvoKit.h"
#include "YqtSplineManip.h"

namespace {
const unsigned short kPatterns[4] = {0xFFFF, 0x0FF0, 0x0303, 0x0FF1};

SoDrawStyle* drawStyleOf(SoSeparatorKit* kit) { return (SoDrawStyle*)kit->getPart("drawStyle", TRUE); }
}  // namespace

// The table stores the addresses of this object's fields, so the destructor has to take the same
// four entries out again before the fields go.
YqsLine::YqsLine(SoSelection* sel)
    : YqmOperation(sel, 0),
      startCap(0), endCap(0), joinEnds(0), width(1), pattern(0), steps(4), markers(1),
      settings{{"Line.splineSteps", &steps, 0}, {"Line.width", &width, 0}, {"Line.pattern", &pattern, 0},
               {"Line.markers", &markers, 1}} {
  cancelCB = YqcLineCancel;
  strcpy(baseName, "Lines");
  YqsRegisterSettings(settings, 4);
}

// A running session is ended here, while virtual calls still reach this class; from the base
// destructor they no longer would.
YqsLine::~YqsLine() {
  if (active) deactivate(0);
  YqsRemoveSettings(settings, 4);
}

unsigned short YqsLine::patternValue(int index) { return kPatterns[index >= 0 && index < 4 ? index : 0]; }

SoSeparatorKit* YqsLine::canEditObject(SoNode* node, int ask) {
  // Without a node the answer only has to be non-zero: a new Lines object
  // can be made.
  if (!node) return (SoSeparatorKit*)1;
  if (YqnTarvoKit::getType(node) == YqnTarvoKit::LINES && node->isOfType(YqnLineSetKit::getClassTypeId()))
    return (SoSeparatorKit*)node;
  if (ask) YqmError::userError("Selected object is not of type \"Lines\"");
  return nullptr;
}

int YqsLine::selectionCallback(SoPath* path) {
  if (!YqmOperation::selectionCallback(path)) return 0;
  YqcLineNew(nullptr, nullptr, nullptr);
  return 1;
}

void YqsLine::activateOp(SoNode* node) {
  YqmOperation::activateOp(node);
  bool isNew = node == nullptr;
  if (node) {
    object = (SoSeparatorKit*)node;
    select(object);
  } else {
    YqnLineSetKit* kit = YqnLineSetKit::newDefault();
    YqlDisplayStyle::setDefaultParts(kit);
    object = kit;
    create("Lines", kit, 1);
  }
  YqnSplineSetKit* spline = getSpline();
  YqtSplineManip* lines = new YqtSplineManip(selection, spline, (SoTransform*)object->getPart("transform", TRUE),
                                             1, 1, 1, 1, 1, 1, 1, -1, nullptr, nullptr, 1, 0,
                                             getXYZText(0, "Line Points"));
  manip = lines;
  lines->setLineSet((SoShapeKit*)object);
  // A new object takes the kept width, pattern and steps, and setWidth brings the markers up to
  // date as well. An existing object keeps its own look, and just the markers are set.
  if (isNew) {
    setWidth(width);
    setPattern(pattern);
    setSteps(steps);
  } else {
    setMarkers(markers);
  }
  YqcLineUpdateUI();
}

void YqsLine::deactivateOp(int) {
  if (YqtSplineManip* lines = getSplineManip()) {
    if (object) lines->getLineSet((SoShapeKit*)object);
    if (object) YqnTarvoKit::geomChanged(object);
  }
}

YqnSplineSetKit* YqsLine::getSpline() { return object ? (YqnSplineSetKit*)object->getPart("spline", TRUE) : nullptr; }

void YqsLine::deleteRegion() {
  if (YqtSplineManip* lines = getSplineManip()) lines->delVerts(nullptr, 0);
}

void YqsLine::subdivide() {
  if (YqtSplineManip* lines = getSplineManip()) lines->subdivide(nullptr);
}

void YqsLine::setJoinEnds(int on) {
  if (YqtSplineManip* lines = getSplineManip()) lines->joinEnds(on, 1);
  joinEnds = on;
}

void YqsLine::setSteps(int n) {
  if (YqtSplineManip* lines = getSplineManip()) lines->setNumSteps(n);
  steps = n;
}

void YqsLine::setWidth(int pixels) {
  if (object) drawStyleOf(object)->lineWidth = (float)pixels;
  width = pixels;
  // The marker size is derived from the width, so it has to follow: width 3 gives markers of size
  // 7 while they are on, and 0 while they are off.
  setMarkers(markers);
}

void YqsLine::setPattern(int index) {
  // An index outside 0 to 3 is ignored and the old pattern stays, whereas patternValue answers
  // such an index with pattern 0.
  if (index < 0 || index > 3) return;
  if (object) drawStyleOf(object)->linePattern = kPatterns[index];
  pattern = index;
}

void YqsLine::setMarkers(int on) {
  if (YqtSplineManip* lines = getSplineManip()) lines->setMarkerSize(on ? width + 4.0f : 0.0f);
  markers = on;
}
