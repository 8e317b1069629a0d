/*
 * Connects the peak and lift geometry to the ruler, keys, menu and tool bar. A start function
 * builds the new polygons first, and only if it succeeds does StartTool install the handlers and
 * open the ruler, whose callbacks then change the height, cancel or finish. Both tools share one
 * key handler, menu and tool bar, which tell them apart by Peaking.
 */
#include "tools/PeakTool.h"

#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "store/Storage.h"
#include "tools/PeakWalls.h"
#include "tools/Ruler.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"

namespace {

const short RulerStatus[] = {118, 0};

void UpdatePeak(double squares) {
  UpdatePeakHeight(squares);
  RedrawModelWindows();
}

void UpdateLift(double squares) {
  UpdateLiftHeight(squares);
  RedrawModelWindows();
}

void FinishPeak() {
  ToolDispatch.ClearControl();
  EndPeak();
  DirtyModelWindows();
}

// Undo comes first, so that the clean-up in EndPeak, which also deselects the polygons, works on
// the restored object.
void CancelPeak() {
  Undo();
  FinishPeak();
}

void FinishLift() {
  ToolDispatch.ClearControl();
  EndLift();
  DirtyModelWindows();
}

void CancelLift() {
  Undo();
  FinishLift();
}

// ChangeCapping acts on the value CapBottoms holds when it is called, so the check box must have
// stored its new state by then.
void ToggleCapping(int) { ChangeCapping(); }

void PeakLiftToolBar() {
  AddText(8, -23, msg(Peaking ? 120 : 121), 1);
  AddIntCheck(GooeyRight + 16, -27, 0, 1, 0, 122, ToggleCapping, &CapBottoms);
}

void PeakLiftBasics() { BasicButtonChoice(PeakLiftKey); }

MenuEntry PeakMenu[] = {
    {"Peak/Raise", MenuTitle, 0, 0, nullptr, nullptr},
    {"Done", MenuItemThenLine, 1, ' ', nullptr, nullptr},
    {"View", MenuLast, 0, 0, nullptr, nullptr},
};

int PeakLiftRight(View *view) {
  // The view's submenu is fetched anew for each pop-up, so the static table holds no menu until
  // then.
  PeakMenu[2].submenu = ToolDispatch.ViewMenu();
  int id = ToolDispatch.DoPopup(PeakMenu);
  // Done takes the same path as the space bar. Other positive choices belong to the view menu, and
  // zero or less does nothing.
  if (id == 1) {
    PeakLiftKey(view, ' ');
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

// Peaking must be set before this, since the tool bar text depends on it.
void StartTool(void (*update)(double), void (*cancel)(), void (*finish)()) {
  KeyCheckFunc = PeakLiftKey;
  LeftClickFunc = DummyClickFunc;
  RightClickFunc = PeakLiftRight;
  StatusList = RulerStatus;
  GenerateToolBar(PeakLiftToolBar, PeakLiftBasics);
  OpenRulerGizmo(msg(119), update, nullptr, cancel, finish, 1.0);
  DirtyModelWindows();
}

}  // namespace

void PeakPolygons() {
  int skipped = 0;
  if (!StartPeak(OneGridSquare(), &skipped)) return;
  StartTool(UpdatePeak, CancelPeak, FinishPeak);
  // The warning waits until the tool is running: polygons with children were left out, but at
  // least one other was peaked.
  if (skipped) WarnUser(69);
}

void LiftPolygons() {
  if (!StartLift(OneGridSquare())) return;
  StartTool(UpdateLift, CancelLift, FinishLift);
}

int PeakLiftKey(View *, int key) {
  switch (key) {
    // Keys only close the ruler; ending the tool is left to the finish and cancel functions handed
    // to OpenRulerGizmo.
    case ' ': CloseRulerWindow(1); break;
    case 149: CloseRulerWindow(0); break;
    case '?': OpenManual(Peaking ? "R_Peak" : "R_RaiseWalls"); break;
    default: break;
  }
  return 1;
}
