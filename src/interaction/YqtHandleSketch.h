// Handles drawn as the screen shows them when too small on it for their
// parts to show: their lines as they are, each knob a point at its centre
// whose size is given at each drawing. One GL display list draws it all,
// a few primitives in place of every part's.
#pragma once

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>

#include <vector>

class YqtHandleSketch {
 public:
  void addLine(const SbVec3f& from, const SbVec3f& to, float width, const SbColor& color);
  void addKnob(const SbVec3f& centre, const SbColor& color);
  // Compiles the sketch into display list `list` of the current context.
  // The list sets the line widths and colours and turns lighting and
  // texturing off; it leaves the point size as it finds it.
  void compile(unsigned list) const;

 private:
  struct Line {
    SbVec3f from, to;
    float width;
    SbColor color;
  };
  struct Knob {
    SbVec3f centre;
    SbColor color;
  };
  std::vector<Line> lines;
  std::vector<Knob> knobs;
};
