// The spline manipulator's highlight: red markers where each spline begins,
// the curve split into one polyline per piece, and the green rubber line
// that shows where the next point would go.
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoPickStyle.h>

#include <algorithm>

#include "YqnSplineKit.h"
#include "YqnSplineSetKit.h"
#include "YqnUtil.h"
#include "YqtBoxManip.h"
#include "YqtSplineManip.h"

// lineKit and boxManip must exist by now, because hltBuildMarkers uses both.
SoSeparator* YqtSplineManip::hltBuildScene() {
  highlight = new SoSeparator;
  // The highlight must not catch the picks meant for the curve under it.
  SoPickStyle* unpickable = new SoPickStyle;
  unpickable->style = SoPickStyle::UNPICKABLE;
  highlight->addChild(unpickable);

  startMarkers = new SoShapeKit;
  SoIndexedLineSet* starts = new SoIndexedLineSet;
  // The field starts with one index by default, which would mark a point before any spline is
  // known.
  starts->coordIndex.setNum(0);
  startMarkers->setPart("shape", starts);
  // The control points' own node is shared, so the markers follow every move and need only the
  // indices of the splines' first points.
  startMarkers->setPart("coordinate3", set->getPart("ctrlCoordinate3", TRUE));
  startMarkers->set("drawStyle { style POINTS } material { diffuseColor 1.0 0.0 0.0 }");
  highlight->addChild(startMarkers);

  rubberLine = new SoShapeKit;
  SoLineSet* rubber = new SoLineSet;
  // -1 takes all the coordinates there are, so filling or emptying the point field shows or hides
  // the line.
  rubber->numVertices.setValue(-1);
  rubberLine->setPart("shape", rubber);
  rubberLine->set("material { diffuseColor 0.0 1.0 0.0 }");
  ((SoCoordinate3*)rubberLine->getPart("coordinate3", TRUE))->point.setNum(0);
  highlight->addChild(rubberLine);

  if (bigMarkers) {
    startMarkers->set("drawStyle { pointSize 5. }");
    hltBuildMarkers();
  }
  return highlight;
}

// Needs a tessellated set, since the runs come from each spline's startTessPts; dataChanged
// tessellates first for this reason.
void YqtSplineManip::hltBuildMarkers() {
  if (bigMarkers && startMarkers) {
    SoMFInt32& index = ((SoIndexedLineSet*)startMarkers->getPart("shape", TRUE))->coordIndex;
    int count = set->getNumSplines();
    index.setNum(count);
    for (int i = 0; i < count; i++) index.set1Value(i, set->getSpline(i)->startCtrlPts.getValue());

    SoMFInt32& runs = ((SoLineSet*)lineKit->getPart("shape", TRUE))->numVertices;
    runs.setNum(0);
    // Each run is the distance between two piece starts, and the closing -1 takes the rest. Pieces
    // starting at tessellated points 0, 21 and 31 give 21, 10, -1.
    int previous = 0;
    for (int i = 1; i < count; i++) {
      YqnSplineKit* spline = set->getSpline(i);
      if (!spline->isStartNew.getValue()) continue;
      runs.set1Value(runs.getNum(), spline->startTessPts.getValue() - previous);
      previous = spline->startTessPts.getValue();
    }
    runs.set1Value(runs.getNum(), -1);
  }
  boxManip->buildMarkers();
}

void YqtSplineManip::hltClear() {
  // The box manipulator is given its callbacks before the rubber line is built, hence the test.
  if (rubberLine) ((SoCoordinate3*)rubberLine->getPart("coordinate3", TRUE))->point.setNum(0);
}

// Relies on whichPart having just set insertIndex and lineTessIndex for this event.
void YqtSplineManip::hltLocate(SoHandleEventAction*, int part) {
  SoMFVec3f& rubber = ((SoCoordinate3*)rubberLine->getPart("coordinate3", TRUE))->point;
  int n = set->getCtrl().getNum();
  if (part == YqnUtil::POINT) {
    hltClear();
  } else if (part == YqnUtil::LINE) {
    if (!allowAdd || !below(n)) return;
    SoMFVec3f& tess = getCoords()->point;
    // The index names the far end of the segment under the cursor, so both it and the point before
    // it must exist.
    if (lineTessIndex < 1 || lineTessIndex >= tess.getNum()) return;
    rubber.setNum(2);
    rubber.set1Value(0, tess[lineTessIndex - 1]);
    rubber.set1Value(1, tess[lineTessIndex]);
  } else if (insertIndex != -1 && allowAddEnds() && below(n) && n > 0) {
    // The line runs from the end that would be extended: of five points, insertIndex 5 starts it
    // at point 4 and insertIndex 0 at point 0.
    int from = insertIndex == 0 ? 0 : std::min(insertIndex - 1, n - 1);
    rubber.setNum(2);
    rubber.set1Value(0, set->getCtrl()[from]);
    rubber.set1Value(1, cursorPoint);
  } else {
    hltClear();
  }
}
