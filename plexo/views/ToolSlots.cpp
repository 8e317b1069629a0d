/*
 * Routes presses and keys in a model view to whichever tool has filled a slot. Each handler asks
 * its slots in a fixed order and stops at the first one set; only with none set does the view or
 * ToolDispatch act. The slots are plain globals that are read afresh at every event, so a tool
 * takes over or lets go by assigning them.
 */
#include "views/ToolSlots.h"

#include "store/DisplaySettings.h"
#include "toolkit/ProgramState.h"
#include "views/MainWindow.h"
#include "views/Picking.h"
#include "views/Projection.h"
#include "views/ViewHooks.h"
#include "views/ViewMoves.h"

int EditMode = 0;
ViewFunction LeftCOGFunc = nullptr, RightCOGFunc = nullptr, LeftGridFunc = nullptr,
             MiddleGridFunc = nullptr, RightGridFunc = nullptr, WorkAreaLeftFunc = nullptr,
             WorkAreaRightFunc = nullptr, LeftClickFunc = nullptr, MiddleClickFunc = nullptr,
             RightClickFunc = nullptr;
ViewKeyFunction COGKeyFunc = nullptr, GridKeyFunc = nullptr, WorkAreaKeyFunc = nullptr,
                KeyCheckFunc = nullptr;
const short *StatusList = nullptr;
const short *GridStatus = nullptr;
int WindowsFrozen = 0;
int DirtyOnTextureChange = 0, DirtyOnLightingChange = 0, DirtyOnMaterialChange = 0;
Window *OffsetGizmo = nullptr;
int OffsetVertexIndex = 0;
double OffsetVertex[3];
int HidingVertices = 0;

// In a left or right slot this swallows the press, since the result is ignored there; in
// MiddleClickFunc its 0 lets the view move.
int DummyClickFunc(View *) { return 0; }

namespace {

// The slots of each button, asked in order.
ViewFunction *const LeftSlots[] = {&LeftCOGFunc, &LeftGridFunc, &WorkAreaLeftFunc, &LeftClickFunc};
// The tables hold the slots' addresses, not their values, so later assignments are seen.
ViewFunction *const RightSlots[] = {&RightCOGFunc, &RightGridFunc, &WorkAreaRightFunc, &RightClickFunc};
ViewKeyFunction *const KeySlots[] = {&COGKeyFunc, &GridKeyFunc, &WorkAreaKeyFunc, &KeyCheckFunc};

// Hands the press to the first slot set; false when none is.
bool HandToSlot(ViewFunction *const (&slots)[4], View *view) {
  for (ViewFunction *slot : slots)
    if (*slot) {
      (*slot)(view);
      return true;
    }
  return false;
}

}  // namespace

void StartLeftModel(View *view) {
  if (HandToSlot(LeftSlots, view)) return;
  // WorkMode chooses polygons or vertices while an object is isolated; otherwise whole scene
  // objects are picked.
  SelectThings(view, ObjectIsolated ? WorkMode : 2);
  DirtyModelWindows();
}

void StartMiddleModel(View *view) {
  if (!view->threeDee) {
    // A grid tool keeps the press whatever it returns, unlike MiddleClickFunc below.
    if (MiddleGridFunc) {
      MiddleGridFunc(view);
      return;
    }
    // A tool that declines the press (0) leaves it to the view.
    if (MiddleClickFunc && MiddleClickFunc(view)) return;
  }
  ManipulateView(view);
}

void StartRightModel(View *view) {
  if (!HandToSlot(RightSlots, view)) ToolDispatch.ModelPopup(view);
}

void CheckModelKey(View *view, int key) {
  // Slots and dispatch get letters in lower case, so they cannot tell 'A' from 'a'.
  if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
  for (ViewKeyFunction *slot : KeySlots)
    if (*slot) {
      (*slot)(view, key);
      return;
    }
  ToolDispatch.ModelAction(view, key);
}
