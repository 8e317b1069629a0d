// Changing existing vertices in the views: the move with the position
// controller, sticking to the grid, the query tool and the amalgamate
// window.
#include <cmath>
#include <cstdio>

#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/CleanUp.h"
#include "views/Picking.h"
#include "tools/PositionController.h"
#include "store/Selection.h"
#include "tools/VertexEdits.h"
#include "tools/VertexTools.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/Overlays.h"

Window *Amalgamate = nullptr;
// The place of the last closed window, used for the next opening once AmalgamateOpened is 1.
int AmalgamateOpened = 0, AmalgamateX = 0, AmalgamateY = 0;

namespace {

// ---- Query and adjust

const short QueryStatus[] = {165, 98, 100, 99, 0};
// The vertex being edited, null when none is picked. pickedAt keeps its coordinates from the click
// in full precision, so Esc restores the exact values and not the four decimals shown.
Vertex *queried = nullptr;
double pickedAt[3];
char queryTexts[3][50];
Gooey *prompt = nullptr, *queryInputs[3] = {nullptr, nullptr, nullptr};

// The input's callback takes no argument, so each axis needs a function of its own.
void QueryXReturn() { QueryReturn(0); }
void QueryYReturn() { QueryReturn(1); }
void QueryZReturn() { QueryReturn(2); }

void QueryControls() {
  prompt = AddText(8, -23, msg(166), 1);
  static void (*const returns[3])() = {QueryXReturn, QueryYReturn, QueryZReturn};
  static const char *const labels[3] = {"X = ", "Y = ", "Z = "};
  int x = 16;
  for (int i = 0; i < 3; i++) {
    queryTexts[i][0] = 0;
    // Three of them, the prompt's place and the tool's buttons fit in the
    // main window at its first size.
    queryInputs[i] = AddTextInput(x, -34, 160, InputSmall | InputDoneOnDeactivate, labels[i], "", 50, FPFilter,
                                  queryTexts[i], returns[i]);
    // The inputs stay inactive until QueryVertexClick finds a vertex; until then the prompt shows
    // in their place.
    queryInputs[i]->active = 0;
    x = GooeyRight + 8;
  }
}

void QueryButtons() {
  static const int keys[3] = {32, 27, 63};
  if (ButtonChoice >= 0 && ButtonChoice < 3) QueryVertexKey(nullptr, keys[ButtonChoice]);
}

// QueryRight fills entries 2 and 3 by index and treats id 1 as Done.
MenuEntry QueryMenu[] = {
    {"Query vertices", MenuTitle, 0, 0, nullptr, nullptr},
    {"Done", MenuItemThenLine, 1, ' ', nullptr, nullptr},
    {"View", MenuItem, 0, 0, nullptr, nullptr},
    {"Settings", MenuLast, 0, 0, nullptr, nullptr},
};

int QueryRight(View *view) {
  QueryMenu[2].submenu = ToolDispatch.ViewMenu();
  QueryMenu[3].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(QueryMenu);
  if (id == 1) {
    QueryVertexKey(view, ' ');
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

// ---- Amalgamate

const short AmalgamateStatus[] = {63, 0};
Amalgamation amalgamation;
char gapText[10] = "1.0";
int amalgamateChoice = -1;

// Takes vertices out of the marked groups before "Do it"; DoAmalgamation notes which are
// deselected and leaves them unmerged.
int AmalgamateLeft(View *view) {
  DeselectVertices(view);
  DirtyModelWindows();
  return 1;
}

int AmalgamateKey(View *, int key) {
  if (key == '?') OpenManual("R_JoiningVertices");
  return 1;
}

int GapFilter(int *key, int cursor, const char *text) {
  // The help key is caught before FPFilter and answered with 0.
  if (*key == '?') {
    OpenManual("R_JoiningVertices");
    return 0;
  }
  return FPFilter(key, cursor, text);
}

void AmalgamateText(Gooey *) { WindowWrite(msg(64)); }

void AmalgamateButtons() {
  if (ButtonChoice == 0) {
    AmalgamateDoIt();
  } else if (Amalgamate) {
    CloseWindow(Amalgamate);
  }
}

void CheckAmalgamate(int device, short value) {
  if (device == RIGHTMOUSE && value) DoManualPage(0, "Amalgamate", "R_JoiningVertices");
}

// Runs when the window closes, by either button. It keeps the origin for the next opening and
// frees the groups; when the program is quitting it stops there and leaves the tool and selection
// alone.
void FreeAmalgamate() {
  int32_t x = 0, y = 0;
  getorigin(&x, &y);
  AmalgamateX = x;
  AmalgamateY = y;
  AmalgamateOpened = 1;
  Amalgamate = nullptr;
  FreeAmalgamation(&amalgamation);
  if (Quitting) return;
  ToolDispatch.ClearControl();
  DeselectAllVertices();
}

}  // namespace

void MoveVertices() {
  // StartVertexMove saves the positions that ApplyVertexMove and CancelVertexMove read, so it must
  // succeed before the controller opens.
  if (!StartVertexMove()) return;
  OpenOffsetGizmo({ApplyVertexMove, CancelVertexMove, FinishVertexMove, SelectedVerticesCentre,
                   SelectedVerticesTouch, 110});
  DirtyModelWindows();
}

void StickVerticesToGrid(View *view) {
  double plane[4];
  GetPlaneFromTransformation(view->gridMatrix, plane);
  StickVerticesToPlane(plane);
}

// Starts the tool with nothing queried. The vertex display and labels turned on here are turned
// off again by QueryVertexKey on space or Esc.
void Query_AdjustVertices() {
  KeyCheckFunc = QueryVertexKey;
  LeftClickFunc = QueryVertexClick;
  RightClickFunc = QueryRight;
  StatusList = QueryStatus;
  ShowVertices = 1;
  LabelSelectedVertices = 1;
  queried = nullptr;
  GenerateToolBar(QueryControls, QueryButtons);
  DeselectEverything();
  DisableBadStuff();
  DirtyModelWindows();
}

// Picks the vertex to edit. A miss sets queried to null, which hides the inputs, brings back the
// prompt and makes QueryReturn ignore typed text. A hit fills the inputs, so 1.23456 shows as
// 1.2346, and puts the cursor in X.
int QueryVertexClick(View *view) {
  DeselectAllVertices();
  Vertex *v = SelectSingleVertex(view);
  queried = v;
  if (prompt) prompt->active = !v;
  for (int i = 0; i < 3; i++) {
    if (!queryInputs[i]) continue;
    queryInputs[i]->active = v != nullptr;
    if (v) {
      char text[64];
      snprintf(text, sizeof text, "%.4f", v->Coordinate[i]);
      snprintf(queryTexts[i], sizeof queryTexts[i], "%s", text);
    }
  }
  if (v) {
    v->Selected = 1;
    // Taken anew at each hit, so Esc goes back to the state at the latest pick.
    for (int i = 0; i < 3; i++) pickedAt[i] = v->Coordinate[i];
    if (queryInputs[0]) {
      PushToWindow(MainWindow);
      // The main window is made current for this call, since the inputs belong to it and the click
      // came from a view.
      ActivateText(queryInputs[0], 0);
      PopWindow();
    }
  }
  *VertexSelectionChanged() = 1;
  if (MainWindow) DirtyWindow(MainWindow);
  DirtyModelWindows();
  return 1;
}

// Applies one typed coordinate at once, without waiting for Done. Text that doesn't start with a
// number is ignored and the other two axes are untouched.
void QueryReturn(int axis) {
  double value = 0;
  // A typed value that is not finite changes nothing.
  if (!queried || sscanf(queryTexts[axis], "%lf", &value) != 1 || !std::isfinite(value)) return;
  queried->Coordinate[axis] = value;
  *ConnectionsOK() = 0;
  DirtyModelWindows();
}

char *QueryText(int axis) { return queryTexts[axis]; }
Vertex *QueriedVertex() { return queried; }

int QueryVertexKey(View *view, int key) {
  switch (key) {
    case 27:
      // Esc puts the coordinates back and then falls through to the same closing steps as Done.
      if (queried) {
        for (int i = 0; i < 3; i++) queried->Coordinate[i] = pickedAt[i];
        *ConnectionsOK() = 0;
      }
      [[fallthrough]];
    case ' ':
      ToolDispatch.ClearControl();
      DeselectAllVertices();
      ShowVertices = 0;
      LabelSelectedVertices = 0;
      queried = nullptr;
      prompt = nullptr;
      // The tool bar's gadgets are given up with the tool; null pointers make QueryVertexClick
      // skip them.
      for (Gooey *&g : queryInputs) g = nullptr;
      break;
    case '?': OpenManual("R_VertexAdjust"); break;
    default: ToolDispatch.CheckSafeKeys(view, key); break;
  }
  return 1;
}

void AmalgamateVertices() {
  if (Amalgamate) return;
  if (!StartAmalgamation(&amalgamation)) return;
  PushWindow();
  if (AmalgamateOpened) {
    // The limits are inclusive, so 399 and 179 keep the 400 by 180 size: an X of 100 gives 100 to
    // 499.
    prefposition(AmalgamateX, AmalgamateX + 399, AmalgamateY, AmalgamateY + 179);
  } else {
    prefsize(400, 180);
  }
  Amalgamate = OpenWindow("Amalgamate vertices", WindowDoubleBuffer, 0, nullptr, nullptr, CheckAmalgamate,
                          FreeAmalgamate, 0, MainWindow);
  AddBackdrop();
  AddGadget(AmalgamateText, nullptr, 0);
  snprintf(gapText, sizeof gapText, "1.0");
  Gooey *input = AddTextInput(8, 54, 200, InputSmall, "Minimum gap:", gapText, 10, GapFilter, gapText,
                              AmalgamateGapReturn);
  ActivateText(input, 0);
  static const char *const buttons[] = {"Do it", "Cancel"};
  amalgamateChoice = -1;
  AddButtons(0, 8, 400, 0, 2, buttons, AmalgamateButtons, &amalgamateChoice, nullptr);
  PopWindow();
  LeftClickFunc = AmalgamateLeft;
  RightClickFunc = AmalgamateReselect;
  KeyCheckFunc = AmalgamateKey;
  StatusList = AmalgamateStatus;
  ShowVertices = 0;
  // Has to come before MarkAmalgamation, whose selection is the preview of what will be merged.
  // The gap of 1.0 matches the text set above.
  DeselectEverything();
  amalgamation.gap = 1.0;
  MarkAmalgamation(&amalgamation);
  DisableBadStuff();
}

void AmalgamateDoIt() {
  // Merging comes before closing, because FreeAmalgamate releases the groups and drops the
  // selection that DoAmalgamation reads.
  DoAmalgamation(&amalgamation);
  if (Amalgamate) CloseWindow(Amalgamate);
}

char *AmalgamateGapText() { return gapText; }

// A new gap marks the groups afresh, so the views show its effect before anything is merged. Text
// that is no finite number leaves the old gap in force.
void AmalgamateGapReturn() {
  double gap = 0;
  if (sscanf(gapText, "%lf", &gap) != 1 || !std::isfinite(gap)) return;
  fprintf(debug, "Tolerance set to:%f\n", gap);
  amalgamation.gap = gap;
  MarkAmalgamation(&amalgamation);
}

// Marks with the present gap again, which brings back vertices the user had deselected.
int AmalgamateReselect(View *) {
  MarkAmalgamation(&amalgamation);
  return 1;
}
