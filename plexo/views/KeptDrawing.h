// While only the view moves, each sub-object's solid pass is drawn again
// from the polygons the graphics layer kept at its first frame of the move:
// the material, texture, texture-mapping and mask changes between them are
// made again in the order the pass made them, the polygons come from the
// kept arrays in model space, under the view of the moment. Nothing is kept
// outside a view move, so whatever else changes the model, its selection or
// its display settings is drawn from the records.
#pragma once

struct SubObject;

// Opens a view move for the lifetime of the object; the kept passes are
// freed when the outermost one closes.
class ViewOnlyMove {
 public:
  ViewOnlyMove();
  ~ViewOnlyMove();
  ViewOnlyMove(const ViewOnlyMove &) = delete;
  ViewOnlyMove &operator=(const ViewOnlyMove &) = delete;
};

// Draws the kept pass of the sub-object in the current window, if one is
// kept for these settings: true when it did.
bool DrawKeptPass(SubObject *subObject, bool texturing);
// Starts keeping the pass about to be drawn when a view move is open and it
// can be kept: true when it did (then FinishKeepingPass ends it).
bool StartKeepingPass(SubObject *subObject, bool texturing);
void FinishKeepingPass();

// A state change of a solid pass: made, and kept in order with the pass
// being kept, if any. `change` is called with `record` and `value` again
// each time the pass is drawn from what was kept.
void PassChange(void (*change)(void *record, long value), void *record = nullptr, long value = 0);

// How many passes are kept now, and how many were drawn from what was kept
// since the program started.
int KeptPasses();
long PassesDrawnFromKept();
