// The Lines operation: makes and edits Lines objects, polylines and spline
// curves drawn as lines, through a spline manipulator on the object's curve,
// and keeps the line settings: steps, width, dash pattern and point markers.
#pragma once

#include "YqmOperation.h"
#include "YqsSettings.h"

class YqnSplineSetKit;
class YqtSplineManip;

class YqsLine : public YqmOperation {
 public:
  explicit YqsLine(SoSelection* selection);
  ~YqsLine() override;

  SoSeparatorKit* canEditObject(SoNode* node, int ask) override;
  int selectionCallback(SoPath* path) override;
  void activateOp(SoNode* node) override;
  void deactivateOp(int keep) override;

  void deleteRegion();
  void subdivide();
  // The cap flags are kept for the settings' sake only: lines are drawn
  // without caps.
  void setStartCap(int on) { startCap = on; }
  void setEndCap(int on) { endCap = on; }
  void setJoinEnds(int on);
  void setSteps(int steps);
  void setWidth(int pixels);
  void setPattern(int index);
  void setMarkers(int on);
  YqnSplineSetKit* getSpline();

  int getStartCap() const { return startCap; }
  int getEndCap() const { return endCap; }
  int getJoinEnds() const { return joinEnds; }
  int getSteps() const { return steps; }
  int getWidth() const { return width; }
  int getPattern() const { return pattern; }
  int getMarkers() const { return markers; }
  YqtSplineManip* getSplineManip() { return (YqtSplineManip*)manip; }
  // The 16-bit line pattern of a pattern index (0 solid to 3 dash-dotted).
  static unsigned short patternValue(int index);

 protected:
  int startCap, endCap, joinEnds, width, pattern, steps, markers;
  YqsSetting settings[4];
};
