// Handles drawn as the screen shows them when too small on it for their
// parts to show: their lines as they are, each knob a point at its centre
// of a size given for each handle. The sketches of many handles are put
// into one batch in world space and drawn together, a few primitives a
// frame in place of a few for every handle.
#pragma once

#include <Inventor/SbColor.h>
#include <Inventor/SbLinear.h>

#include <vector>

class YqtHandleSketch {
 public:
  // Points of sizes 1 to kLargestKnob pixels across draw the knobs.
  static constexpr int kLargestKnob = 3;

  // The vertices of sketches in world space, by the primitive they go in.
  struct Batch {
    std::vector<std::vector<float>> lines;
    std::vector<std::vector<float>> knobs;
    bool empty() const;
    void clear();
  };

  // A line or a knob in the handles' space; a line drawn already is not
  // drawn again.
  void addLine(const SbVec3f& from, const SbVec3f& to, float width, const SbColor& color);
  void addKnob(const SbVec3f& centre, const SbColor& color);
  // The sketch taken into world space by `model`, its knobs `knobPixels`
  // across (1 to kLargestKnob), added to `batch`.
  void addTo(Batch& batch, const SbMatrix& model, int knobPixels) const;
  // Draws `batch` under the viewing matrix `viewing`, putting back the GL
  // state it changes.
  void draw(const Batch& batch, const SbMatrix& viewing) const;

 private:
  // The lines of one width and colour; the knobs of one colour.
  struct LineRun {
    float width;
    SbColor color;
    std::vector<SbVec3f> ends;
  };
  struct KnobRun {
    SbColor color;
    std::vector<SbVec3f> centres;
  };
  std::vector<LineRun> lineRuns;
  std::vector<KnobRun> knobRuns;
};
