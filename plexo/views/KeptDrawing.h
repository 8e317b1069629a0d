// Each sub-object's solid pass is drawn again from the polygons the graphics
// layer kept, as long as it would draw the same: the material, texture,
// texture-mapping and mask changes between them are made again in the order
// the pass made them, the polygons come from the kept arrays in model space,
// under the view of the moment.
//
// Whether it would draw the same is known from the pass's fingerprint: a
// hash of everything it emits (each state change with its record and value,
// each polygon's lighting, colour, normals, texture coordinates and corners),
// taken as it is drawn from the records and again, without drawing, before
// a kept pass is used. An edit, an undo or a change of material that the
// pass draws thus changes the fingerprint, and the pass is drawn from the
// records. Outside a view move a pass is kept once two drawings from the
// records in a row had the same fingerprint, so that a run of edits pays
// nothing for keeping; in a view move it is kept at once, and checked once a
// move, since only the view changes.
//
// The walk that takes the fingerprint again is left out while nothing was
// written to the record blocks since the pass was last found the same
// (store/RecordWatch), its sub-object starts at the same polygon and the
// colours it read from materials hold.
#pragma once

#include <cstdint>
#include <cstring>

struct SubObject;

// Opens a view move for the lifetime of the object.
class ViewOnlyMove {
 public:
  ViewOnlyMove();
  ~ViewOnlyMove();
  ViewOnlyMove(const ViewOnlyMove &) = delete;
  ViewOnlyMove &operator=(const ViewOnlyMove &) = delete;
};

// A frame of a model window: within it a kept pass is checked once, for the
// records do not change between the placements of one frame.
void BeginModelFrame();
void EndModelFrame();

// Draws the sub-object's solid pass in the current window through `draw`:
// from what was kept when it would draw the same, else from the records
// (keeping it when it may be drawn again).
void DrawPass(SubObject *subObject, bool texturing, void (*draw)(SubObject *));

// While a pass is fingerprinted, what it emits is added (AddToFingerprint);
// while it is only checked, nothing is drawn.
extern bool FingerprintingPass, CheckingPass;
// The fingerprint in four lanes, so that the three coordinates of a corner
// go into chains of their own.
extern uint64_t PassFingerprint[4];
inline uint64_t FingerprintMix(uint64_t hash, uint64_t word) { return (hash ^ word) * 0x9e3779b97f4a7c15ull; }
inline void AddToFingerprint(uint64_t word) { PassFingerprint[3] = FingerprintMix(PassFingerprint[3], word); }
// Three floats (two lanes) or doubles (three lanes) into `lanes`.
template <typename T>
inline void FingerprintMix(uint64_t *lanes, const T (&values)[3]) {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8, "three floats or doubles");
  uint64_t words[3] = {};
  std::memcpy(words, values, sizeof values);
  for (int i = 0; i < (sizeof(T) == 8 ? 3 : 2); ++i) lanes[i] = FingerprintMix(lanes[i], words[i]);
}

// An unlit polygon's colour, read from a material (outside the record
// blocks) as the pass is fingerprinted: the pass is good only while it holds.
void PassReadsColour(const int *pack);

// A state change of a solid pass: made, added to the fingerprint and kept in
// order with the pass being kept, if any. `change` is called with `record`
// and `value` again each time the pass is drawn from what was kept.
void PassChange(void (*change)(void *record, long value), void *record = nullptr, long value = 0);

// How many passes are kept now, and how many were drawn from what was kept
// since the program started.
int KeptPasses();
long PassesDrawnFromKept();
// How many times a kept pass was checked by walking its records.
long PassesChecked();
// Lets go of every kept pass: the next drawings come from the records.
void ForgetKeptPasses();
