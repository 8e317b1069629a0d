/*
 * Runs the interactive tools that make polygons, and installs their mouse and key functions in the
 * tool slots. Clicks and drags collect corners in `entries`, which DrawNewPolygon previews;
 * CompleteNewPolygon turns them into a polygon of the object and empties the list. Polygons
 * finished since the tool started are kept in `made`, so that backspace can take them out again.
 * One undo copy, taken before the first polygon is added, serves the whole session and is what
 * Cancel goes back to.
 */
#include "tools/PolygonCreation.h"

#include <cmath>
#include <vector>

#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/Settings.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/MaterialServices.h"
#include "store/ObjectServices.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "views/Picking.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"
#include "views/Projection.h"

// Chosen when a tool starts; it decides the status messages and the manual page of the shared key
// function.
int CreatingPolyFreehand = 0;

namespace {

// One clicked vertex of the polygon being entered; a new one is a
// temporary vertex of this tool until the polygon is made.
struct Entry {
  Vertex *vertex;
  // 1 when the entry owns the vertex and must delete it; 0 when the vertex belongs to the object
  // and is just referred to.
  int isNew;
};
std::vector<Entry> entries;
// Newest last, so repeated backspaces remove polygons in reverse order. The polygons belong to the
// object.
std::vector<Polygon *> made;
// 1 from the start of a tool until its undo copy is taken.
int undoPending = 0;
// 1 when the preview joins the last corner to the first, as for n-gons, whose corners are all
// there from the press.
int closePreview = 0;

const short ConnectStatus[] = {83, 90, 98, 0};
const short ConnectReadyStatus[] = {83, 90, 98, 104, 0};
const short FreehandStatus[] = {127, 90, 98, 0};
const short FreehandReadyStatus[] = {127, 90, 98, 104, 0};
const short CircleStatus[] = {80, 90, 98, 0};

const int CancelKey = 153;

// The vertex is not part of the object; the entry that takes it owns it until DropLastEntry.
Vertex *NewTemporaryVertex(const double *at) {
  Vertex *v = new Vertex{};
  for (int i = 0; i < 3; ++i) v->Coordinate[i] = at[i];
  return v;
}

void DropLastEntry() {
  if (entries.empty()) return;
  if (entries.back().isNew) delete entries.back().vertex;
  entries.pop_back();
  DirtyModelWindows();
}

void DropAllEntries() {
  while (!entries.empty()) DropLastEntry();
}

void ShowNewPolygonStatus() {
  bool ready = entries.size() >= 3;
  if (CreatingPolyFreehand) {
    StatusList = ready ? FreehandReadyStatus : FreehandStatus;
  } else {
    StatusList = ready ? ConnectReadyStatus : ConnectStatus;
  }
  if (MainWindow) DirtyWindow(MainWindow);
}

void StartNewPolygons() {
  made.clear();
  undoPending = 1;
}

// One or two entries give a message and none gives silence; either way they stay in the list, and
// the callers drop them.
void CompleteNewPolygon() {
  if (entries.size() < 3) {
    if (!entries.empty()) TellUser(42);
    return;
  }
  // Taken as late as possible: a tool that makes nothing leaves the undo copy alone.
  if (undoPending) {
    CopyCurrentObject();
    undoPending = 0;
  }
  DeselectAllVertices();
  PolygonBead *beads = nullptr;
  for (const Entry &e : entries) {
    // Temporary vertices are replaced by real ones at the same place, while picked vertices are
    // used as they are, so the polygon shares them with its neighbours.
    Vertex *v = e.isNew ? AddVertex(e.vertex->Coordinate[0], e.vertex->Coordinate[1],
                                    e.vertex->Coordinate[2])
                        : e.vertex;
    AddPolygonBead(&beads, v);
  }
  Polygon *polygon = AddPolygon(beads, nullptr);
  *ConnectionsOK() = 0;
  *NormalsOK() = 0;
  // The normals must be worked out before BackfaceCheck can judge which way the new polygon faces.
  CleanUpObject();
  // A polygon entered clockwise as the user sees it is turned to face them.
  if (Viewport[0]) {
    BackfaceCheck(polygon);
    if (polygon->Flag) {
      ReversePolygon(polygon);
      *NormalsOK() = 0;
      // Reversing the corners turns the normal round, so it is worked out a second time.
      CleanUpObject();
    }
  }
  DropAllEntries();
  CheckIntegrity();
  made.push_back(polygon);
  DirtyModelWindows();
}

// Leaves undoPending alone: even with the list empty again, Cancel still goes back to the copy
// taken before the first polygon.
void DeleteLastNewPolygon() {
  if (made.empty()) return;
  DeletePolygon(made.back(), 1);
  made.pop_back();
  *ConnectionsOK() = 0;
  DirtyModelWindows();
}

// HideVertices is the lasting setting; HidingVertices is what applies while the tool runs, and
// EndTool clears it without touching the setting.
void ToggleHiding(int) {
  HidingVertices = HideVertices;
  DirtyModelWindows();
}

void DeleteLastButton() {
  // Sent through the slot as a backspace, so the same button works with the key function of
  // whichever tool is running.
  if (KeyCheckFunc) KeyCheckFunc(nullptr, 8);
}

void ToolBarText(int message) {
  // In the small font: with the button and the check box beside it the
  // tool bar fits in the main window at its first size.
  AddText(8, -23, msg(message), 0);
  static const int deleteLast[] = {71};
  AddIntButtons(GooeyRight, -31, 0, ButtonsSmall, 1, deleteLast, DeleteLastButton, nullptr, nullptr);
}

void ConnectControls() {
  ToolBarText(113);
  AddIntCheck(GooeyRight, -27, 0, 1, 0, 114, ToggleHiding, &HideVertices);
}

void FreehandControls() {
  ToolBarText(115);
  AddIntCheck(GooeyRight, -27, 0, 1, 0, 114, ToggleHiding, &HideVertices);
}

void SidesChanged(int, int) { ChangeCircleSides(); }

void CircleControls() {
  AddText(8, -23, msg(116), 1);
  // A negative y places the box's top edge below the window's top.
  AddIncDec(GooeyRight, -5, 100, 0, nullptr, SidesChanged, &CircleSides);
  static const int deleteLast[] = {71};
  AddIntButtons(GooeyRight + 32, -31, 0, ButtonsSmall, 1, deleteLast, DeleteLastButton, nullptr,
                nullptr);
}

// Done, Cancel and Help of the creation tools: space, 153 and "?".
void CreationButtons() {
  static const int keys[3] = {32, CancelKey, 63};
  if (ButtonChoice >= 0 && ButtonChoice < 3 && KeyCheckFunc) KeyCheckFunc(nullptr, keys[ButtonChoice]);
}

int PolyConMenuCheck() { return entries.size() < 3; }

MenuEntry CreateMenu[] = {
    {"Create polygons", MenuTitle, 0, 0, nullptr, nullptr},
    {"Complete polygon", MenuItem, 1, 13, nullptr, PolyConMenuCheck},
    {"Done", MenuItemThenLine, 2, 32, nullptr, nullptr},
    {"Grid control", MenuItem, 103, 'G', nullptr, nullptr},
    {"Materials", MenuItemThenLine, 104, 'M', nullptr, nullptr},
    {"View", MenuItem, 0, 0, nullptr, nullptr},
    {"Settings", MenuLast, 0, 0, nullptr, nullptr},
};

MenuEntry CircleMenu[] = {
    {"Create n-gons", MenuTitle, 0, 0, nullptr, nullptr},
    {"Done", MenuItemThenLine, 1, 32, nullptr, nullptr},
    {"Grid control", MenuItem, 103, 'G', nullptr, nullptr},
    {"Materials", MenuItemThenLine, 104, 'M', nullptr, nullptr},
    {"View", MenuItem, 0, 0, nullptr, nullptr},
    {"Settings", MenuLast, 0, 0, nullptr, nullptr},
};

int PolyConMenu(View *view) {
  // 5 and 6 are the positions of the View and Settings rows in CreateMenu, so rows added or moved
  // above them change these numbers.
  CreateMenu[5].submenu = ToolDispatch.ViewMenu();
  CreateMenu[6].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(CreateMenu);
  if (id == 1) {
    NewPolygonKey(view, 13);
  } else if (id == 2) {
    NewPolygonKey(view, 32);
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

void StartCreationTool(int freehand) {
  // Refused before any slot is changed, so a tool already running stays whole.
  if (!PolygonCreationAllowed()) return;
  CreatingPolyFreehand = freehand;
  LeftClickFunc = freehand ? PolyCreator : ConnectClick;
  RightClickFunc = PolyConMenu;
  KeyCheckFunc = NewPolygonKey;
  GenerateToolBar(freehand ? FreehandControls : ConnectControls, CreationButtons);
  StartNewPolygons();
  DeselectEverything();
  ShowVertices = 1;
  closePreview = 0;
  HidingVertices = HideVertices;
  DisableBadStuff();
  DirtyModelWindows();
  ShowNewPolygonStatus();
}

void EndTool() {
  // Corners not yet completed are thrown away, on Done as well as on Cancel.
  DropAllEntries();
  ToolDispatch.ClearControl();
  DeselectAllVertices();
  ShowVertices = 0;
  HidingVertices = 0;
}

// Grid space of a view: the point under the mouse, or false.
bool GridPoint(View *view, double out[3]) {
  double eye[3];
  if (!IntersectGrid(view, eye)) return false;
  TransformCoordinate(eye, MatrixInverse(GridMat(view)), out);
  return true;
}

}  // namespace

int NewPolygonEntries() { return int(entries.size()); }

void CreatePolysByConnecting() { StartCreationTool(0); }
void CreatePolysFreehand() { StartCreationTool(1); }

void CreateCircularPolys() {
  if (!PolygonCreationAllowed()) return;
  LeftClickFunc = PolyCircleCreator;
  RightClickFunc = PolyCircleRight;
  KeyCheckFunc = PolyCircleKey;
  StatusList = CircleStatus;
  GenerateToolBar(CircleControls, CreationButtons);
  StartNewPolygons();
  DeselectEverything();
  ShowVertices = 0;
  closePreview = 1;
  DisableBadStuff();
  DirtyModelWindows();
}

void ChangeCircleSides() {
  // Both ends are held, so 2 becomes 3 and 300 becomes 256; fewer than three corners would make no
  // polygon.
  if (CircleSides < 3) CircleSides = 3;
  if (CircleSides > 256) CircleSides = 256;
}

void FreePolyEnterList() {
  made.clear();
  made.shrink_to_fit();
}

int ConnectClick(View *view) {
  Vertex *v = SelectSingleVertex(view);
  if (!v) {
    RingBell();
    return 0;
  }
  if (entries.empty()) {
    entries.push_back({v, 0});
    // A first corner is taken without comparison, since there is nothing yet to close or repeat.
    DirtyCurrentWindow();
  } else if (entries.front().vertex == v) {
    // Clicking the first corner again closes the polygon. With fewer than three corners this gives
    // the message and drops them.
    NewPolygonKey(view, 13);
  } else {
    bool there = false;
    // A vertex already in the list is ignored, so no corner occurs twice.
    for (const Entry &e : entries) there = there || e.vertex == v;
    if (!there) {
      entries.push_back({v, 0});
      DirtyModelWindows();
    }
  }
  ShowNewPolygonStatus();
  return 1;
}

int PolyCreator(View *view) {
  if (Vertex *v = SelectSingleVertex(view)) {
    (void)v;
    // A hit on an existing vertex is handled as in the connecting tool, including closing on the
    // first corner.
    return ConnectClick(view);
  }
  double eye[3], model[3];
  if (!IntersectGrid(view, eye)) return 0;
  TransformCoordinate(eye, MatrixInverse(ViewMat(view)), model);
  Vertex *v = NewTemporaryVertex(model);
  entries.push_back({v, 1});
  // The new vertex follows the pointer over the grid until the release.
  Window *w = CurrentWindow;
  StartMove();
  // The loop ends at the release, or when the button is up and no event is left in the queue.
  while (!ButtonReleased(LEFTMOUSE) && (getbutton(LEFTMOUSE) || qtest())) {
    SetWindow(w);
    ReadMousePos();
    // Off the grid the vertex keeps its last position.
    if (!IntersectGrid(view, eye)) continue;
    TransformCoordinate(eye, MatrixInverse(ViewMat(view)), v->Coordinate);
    RedrawModelWindows();
  }
  SetWindow(w);
  StopMove();
  DirtyModelWindows();
  ShowNewPolygonStatus();
  return 1;
}

int NewPolygonKey(View *view, int key) {
  switch (key) {
    case 8:
      // Backspace first takes back corners of the unfinished polygon, and when there are none the
      // last finished polygon.
      if (!entries.empty()) {
        DropLastEntry();
      } else {
        DeleteLastNewPolygon();
      }
      break;
    case 13:
      CompleteNewPolygon();
      // Needed after a refusal, where CompleteNewPolygon leaves the corners in the list.
      DropAllEntries();
      ShowNewPolygonStatus();
      break;
    case 32:
      DropAllEntries();
      EndTool();
      break;
    case 63:
      OpenManual(CreatingPolyFreehand ? "R_PolysFreehand" : "R_PolysFromVertices");
      break;
    case 'h':
      HideVertices = !HideVertices;
      HidingVertices = HideVertices;
      DirtyModelWindows();
      break;
    case CancelKey:
      EndTool();
      // With the copy still pending this tool has changed nothing, and Undo would take back
      // earlier work instead.
      if (!undoPending) Undo();
      DirtyModelWindows();
      break;
    default:
      ToolDispatch.CheckSafeKeys(view, key);
  }
  return 1;
}

int PolyCircleCreator(View *view) {
  double c[3];
  if (!GridPoint(view, c)) return 0;
  int n = CircleSides;
  // All corners start at the centre. The count is fixed at the press, so the loop below can rely
  // on n entries.
  for (int k = 0; k < n; ++k) entries.push_back({NewTemporaryVertex(c), 1});
  Window *w = CurrentWindow;
  StartMove();
  int pressX = MouseX, pressY = MouseY;
  int device = 0;
  short value = 0;
  int got = KeepQueueHappy(&device, &value);
  double r = 0, a = 0;
  double grid[16];
  CopyMatrix(grid, view->gridMatrix);
  for (;;) {
    SetWindow(w);
    // A button event carries the pointer where it happened.
    if (!(got > 0 && device == LEFTMOUSE)) ReadMousePos();
    int dx = MouseX - pressX, dy = MouseY - pressY;
    double p[3];
    // Within about three pixels of the press the radius stays 0: (3, 0) gives 9 and is still, (3,
    // 1) gives 10 and counts as a drag.
    if (dx * dx + dy * dy < 10) {
      r = a = 0;
    } else if (GridPoint(view, p)) {
      r = std::hypot(p[0] - c[0], p[1] - c[1]);
      a = std::atan2(p[1] - c[1], p[0] - c[0]);
    }
    for (int k = 0; k < n; ++k) {
      // Corner 0 lies under the pointer and the others follow at equal angles. With n = 4, r = 2
      // and a = 0 they are at (2, 0), (0, 2), (-2, 0) and (0, -2) from the centre, then go from
      // grid to model space.
      double corner[3] = {c[0] + r * std::cos(a + 2 * M_PI * k / n),
                          c[1] + r * std::sin(a + 2 * M_PI * k / n), 0};
      TransformCoordinate(corner, grid, entries[entries.size() - n + k].vertex->Coordinate);
    }
    RedrawModelWindows();
    // A button event ends the drag only with a radius above 0, so a click without movement does
    // not make a polygon of no size.
    if (got > 0 && device == LEFTMOUSE && r > 0) break;
    if (got < 0) break;
    // Released without moving, it follows the pointer until the next click.
    got = KeepQueueHappy(&device, &value);
  }
  StopMove();
  CompleteNewPolygon();
  DropAllEntries();
  return 1;
}

int PolyCircleKey(View *view, int key) {
  switch (key) {
    // No corners wait between clicks in this tool, so backspace goes straight to the finished
    // polygons.
    case 8: DeleteLastNewPolygon(); break;
    case 32: EndTool(); break;
    case 63: OpenManual("R_CreateN-Gons"); break;
    case CancelKey:
      EndTool();
      if (!undoPending) Undo();
      DirtyModelWindows();
      break;
    default: ToolDispatch.CheckSafeKeys(view, key);
  }
  return 1;
}

int PolyCircleRight(View *view) {
  CircleMenu[4].submenu = ToolDispatch.ViewMenu();
  CircleMenu[5].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(CircleMenu);
  if (id == 1) {
    PolyCircleKey(view, 32);
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

void DrawNewPolygon(View *) {
  // Kept out of selection drawing, so the preview cannot be picked.
  if (entries.empty() || DoingSelect) return;
  cpack(0xffffff);
  if (entries.size() == 1) {
    linewidth(2);
    bgnpoint();
    v3d(entries[0].vertex->Coordinate);
    endpoint();
    linewidth(1);
    return;
  }
  linewidth(2);
  if (closePreview) {
    bgnclosedline();
  } else {
    bgnline();
  }
  for (const Entry &e : entries) v3d(e.vertex->Coordinate);
  if (closePreview) {
    endclosedline();
  } else {
    endline();
  }
  linewidth(1);
}
