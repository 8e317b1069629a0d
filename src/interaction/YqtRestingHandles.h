// A dragger's handles at rest, drawn and boxed for many manipulators at
// once without traversing their parts each time. The parts are drawn once
// into GL display lists, cut where an anti-squish node sizes what follows it
// for the matrix it meets; each manipulator then calls the lists under its
// own matrix, putting in between what that anti-squish would make of it.
// Their box is likewise each shape's box, measured once, under the
// manipulator's matrix and the anti-squish's sizing. A handle whose knobs
// are too small on the screen for their shapes to show is drawn as a
// sketch of its lines and knobs instead (YqtHandleSketch).
#pragma once

#include "YqtHandleSketch.h"

#include <Inventor/SbBox.h>
#include <Inventor/SbLinear.h>

#include <cstdint>
#include <vector>

class SoAction;
class SoAntiSquish;
class SoCallbackAction;
class SoCallback;
class SoGetBoundingBoxAction;
class SoGLRenderAction;
class SoGroup;
class SoNode;
class SoState;

class YqtRestingHandles {
 public:
  // What the knobs' sizing made of a model matrix, kept by one manipulator
  // for the next traversal: it depends on the matrix's linear part alone,
  // which a move keeps. Each distinct matrix of the cuts once.
  struct Sizing {
    bool known = false;
    float linear[3][3];
    std::vector<SbMatrix> matrices;
    std::vector<uint8_t> matrixOfCut;
    bool boxKnown = false;
    SbBox3f box;  // the handles' box in the model matrix's space
  };

  // The parts as they are now (their switches at rest). `parts` is kept.
  explicit YqtRestingHandles(SoGroup* parts);
  // False where the parts hold something these lists cannot stand for (an
  // anti-squish under another): then the parts are traversed instead.
  bool usable() const { return canServe; }
  // The handles where a traversal of the parts would draw them now, or their
  // sketch where their knobs are under kKnobShowsPixels across on the
  // screen (drawn with the other sketches after the traversal); false if
  // they could not be drawn so.
  bool render(SoGLRenderAction* action, Sizing* sizing = nullptr);
  // The width of the widest knob on the screen, in pixels, for the state's
  // model matrix, view and viewport; 0 if it could not be worked out.
  float knobPixels(SoState* state, Sizing* sizing = nullptr);
  // Below this width a knob's shape does not show: a few pixels of its
  // colour, which the sketch's point of that width draws.
  static constexpr float kKnobShowsPixels = 3.5f;
  // The action's box extended by the handles' box under its matrix now;
  // false if it could not be.
  bool extendBox(SoGetBoundingBoxAction* action, Sizing* sizing = nullptr);
  // The handles' box in the space of the state's model matrix, which the
  // knobs' sizes depend on; false if it could not be worked out.
  bool localBox(SoState* state, SbBox3f& box, Sizing* sizing = nullptr);
  // Takes the names off every node under `node`.
  static void clearNames(SoNode* node);

 private:
  // Where an anti-squish node was: its matrix within the parts, its sizing.
  struct Cut {
    SbMatrix within;
    int sizing;
    SoCallback* at;
  };
  // A shape's box in its own space, and its matrix from the cut it follows
  // (or from the parts' top).
  struct Shape {
    int cut;
    SbMatrix fromCut;
    SbBox3f box;
  };
  // A shape drawn after a cut, sized by it: its radius there.
  struct Knob {
    int cut;
    float radius;
  };
  // The display lists of one GL context.
  struct Lists {
    uint32_t cacheContext;
    void* glContext;
    unsigned first;
  };
  static void cutCB(void* data, SoAction* action);
  static void beginCB(void* data, SoAction* action);
  static void endCB(void* data, SoAction* action);
  void learnShapes();
  void learnSketch(SoCallbackAction& learn);
  void drawSketch(SoGLRenderAction* action, int knobSize);
  void notSketched();
  const Lists* listsFor(SoGLRenderAction* action);
  // Each cut's anti-squish matrix under `model`, the matrix at the parts'
  // top; from `sizing` where it was worked out for the same linear part.
  // True if `sizing` held them.
  bool unsquish(const SbMatrix& model, Sizing* sizing);

  SoGroup* recording;  // the parts with each anti-squish taken out for a cut
  SoAntiSquish* sizer;
  bool canServe;
  std::vector<Cut> cuts;
  std::vector<Shape> shapes;
  std::vector<Lists> lists;
  std::vector<SbMatrix> unsquished;
  std::vector<Knob> knobs;
  // While learning: each shape's knob colour, whether it shows.
  std::vector<SbColor> knobColors;
  std::vector<bool> shown;
  YqtHandleSketch sketch;
  bool canSketch;
  // The sketches an action's traversal has put off, and the handle whose
  // delayed path draws them.
  struct Sketches {
    SoGLRenderAction* action;
    SoNode* first;
    YqtHandleSketch::Batch batch;
  };
  std::vector<Sketches> sketches;
  // A batch drawn, whose room the next one takes.
  YqtHandleSketch::Batch spare;
  // While learning or drawing into lists: the cuts met so far.
  int cutsMet;
  bool compiling;
  unsigned compilingFirst;
};
