// Every entry of the main window's menu bars, every key of the views and the
// main window's own controls, each pressed the way the program does (the
// menu bar's dispatch, a view's key dispatch, a click on the control) on a
// small model, and each checked for the window it opens or the change it
// makes. A command that does nothing fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ViewTesting.h"
#include "materials/MaterialPalette.h"
#include "materials/TextureGizmo.h"
#include "objects/DimensionWindow.h"
#include "shell/Actions.h"
#include "shell/Defaults.h"
#include "toolkit/FileSelector.h"
#include "toolkit/Gadgets.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/ProgramState.h"
#include "shell/Quit.h"
#include "solids/Revolve.h"
#include "solids/SphereTool.h"
#include "solids/TextGenerator.h"
#include "solids/VolumeSweeper.h"
#include "store/Accessors.h"
#include "store/FileInfoWindow.h"
#include "objects/MergeWindow.h"
#include "store/SceneClipboard.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "store/Structure.h"
#include "tools/PolygonClipboard.h"
#include "tools/PositionController.h"
#include "tools/Ruler.h"
#include "tools/SubPolygons.h"
#include "tools/Tablet.h"
#include "tools/VertexClipboard.h"
#include "tools/VertexTools.h"
#include "tvtest/ScratchDir.h"
#include "views/GridGizmo.h"
#include "views/MainWindow.h"
#include "views/WorkArea.h"

namespace {

using viewtest::ModelWindow;

// What a command can open or change, read before and after the press.
struct Snap {
  // The names come from the window pointers and the titles carry the prefix "title:", so a name
  // and a title with the same text stay apart.
  std::set<std::string> windows;  // the program's windows by name, and every title
  std::string message, log;       // the open message's text; the diagnostic stream
  std::string manual;             // the manual pages the viewer was asked for
  std::map<std::string, int> settings;
  int vertices = 0, polygons = 0, children = 0, selectedPolygons = 0, selectedVertices = 0;
  int objects = 0, branches = 0, workMode = 0, isolated = 0, viewports = 0, axis = 0;
  int threeDee = 0, hasCOG = 0, attributes = 0, ended = 0, saved = 0, settingWorkArea = 0;
  const void *keyTool = nullptr, *leftTool = nullptr, *cogTool = nullptr;
  int polygonPaste = 0, vertexPaste = 0;  // what the clipboards hold
  const void *scenePaste = nullptr;
  const void *currentObject = nullptr, *selectedBranch = nullptr, *placedObject = nullptr;
  // These are weighted sums over the vertices and the placements, so that a move shows as a change
  // of one number.
  double coordinates = 0, placements = 0;
  std::string beadOrder;
};

// The table holds the addresses of the window pointers, so each snapshot reads what they point to
// at that moment.
const std::pair<const char *, Window **> NamedWindows[] = {
    {"FileSelector", &FileSelector},       {"FileComment", &FileComment},
    {"Merge", &Merge},                     {"Amalgamate", &Amalgamate},
    {"TabletBase", &TabletBase},           {"ReadVertsBase", &ReadVertsBase},
    {"RulerGizmo", &RulerGizmo},           {"OffsetGizmo", &OffsetGizmo},
    {"Sweeper", &Sweeper},                 {"Revolve", &Revolve},
    {"TextGenerator", &TextGenerator},     {"ObjectBrowser", &ObjectBrowser},
    {"StructureEditor", &StructureEditor}, {"DimensionBase", &DimensionBase},
    {"GridGizmo", &GridGizmo},             {"MaterialPalette", &MaterialPalette},
    {"TextureGizmo", &TextureGizmo},       {"SceneBuilder", &SceneBuilder},
    {"Preferences", &Preferences},         {"WorkAreaGizmo", &WorkAreaGizmo},
    {"MessageWindow", &MessageWindow},     {"QuitWindow", &QuitWindow},
};

// Model() resets these before each press, and Toggles() finds them by the name given here, so a
// name must match in both places.
const std::pair<const char *, int *> Settings[] = {
    {"Backface", &Backface},         {"TextureOn", &TextureOn},
    {"SolidView", &SolidView},       {"SelectionsOnTop", &SelectionsOnTop},
    {"OutlinePolygons", &OutlinePolygons}, {"ShowVertices", &ShowVertices},
    {"SelectionsSolid", &SelectionsSolid}, {"SingleWhenStill", &SingleWhenStill},
    {"MoveWire", &MoveWire},         {"MoveTexture", &MoveTexture},
    {"WindowLabels", &WindowLabels}, {"FastUpdates", &FastUpdates},
};

// Siblings are followed through Down and children through Across by recursion. Take() starts at
// the root's Across, so the root itself is not counted.
int CountBranches(Branch *b) {
  int n = 0;
  for (; b; b = b->Down) n += 1 + CountBranches(b->Across);
  return n;
}

double SumPlacements(Branch *b) {
  double sum = 0;
  for (; b; b = b->Down) {
    // Each matrix element has its own weight, 1 for the first up to 16 for the last, so a value
    // that moves to another element changes the sum.
    for (int i = 0; i < 16; ++i) sum += b->Trans[i] * (i + 1);
    sum += SumPlacements(b->Across);
  }
  return sum;
}

// SetUp() assigns through this reference and Take() reads the same string, so both agree on where
// the viewer writes.
std::string &ManualRecord() {
  static std::string path;
  return path;
}

std::string SavedPath() { return std::string(FilePath) + "/" + FileName; }

// Looked up anew at each call, because a press can switch between object and scene mode and with
// it the view that counts.
View *MainViewNow() { return ObjectIsolated ? ObjectView(0) : &SceneView[0]; }

// Reads the globals without changing them. The log and the end flag are passed in, since they come
// from the stream and the event loop that Run() controls.
Snap Take(const std::string &log, int ended) {
  Snap s;
  for (const auto &w : NamedWindows)
    if (*w.second && !(*w.second)->closing) s.windows.insert(w.first);
  for (Window *w = WindowList; w; w = w->next)
    if (!w->closing && w->title) s.windows.insert(std::string("title:") + w->title);
  // Reads the text through the first pointer in the window's data, so this depends on the message
  // text staying the first field there.
  if (MessageWindow && MessageWindow->data && *static_cast<char **>(MessageWindow->data))
    s.message = *static_cast<char **>(MessageWindow->data);
  s.log = log;
  std::ifstream pages(ManualRecord());
  // With a null character as the delimiter, getline takes in all the lines at once. Before the
  // first page is shown there is no file and the text stays empty.
  std::getline(pages, s.manual, '\0');
  for (const auto &f : Settings) s.settings[f.first] = *f.second;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) {
    s.vertices++;
    s.selectedVertices += v->Selected != 0;
    // The weight is the axis (1, 2, 3) times the place in the list, counted from 1. A second
    // vertex at (9, 9, 9) adds 9 * 6 * 2 = 108. Without the weights, moves that cancel each other
    // out would go unseen.
    for (int i = 0; i < 3; ++i) s.coordinates += v->Coordinate[i] * (i + 1) * s.vertices;
  }
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) {
    s.polygons++;
    s.children += p->Parent != nullptr;
    s.selectedPolygons += p->Selected != 0;
  }
  // Lists the corners of each polygon in order, so a reversal shows even though no count or
  // coordinate changes. The vertex address modulo 9973 serves as a short label and means something
  // only within one run.
  for (Polygon *p = *FirstPolygon(); p; p = p->Next, s.beadOrder += "| ")
    for (PolygonBead *b = p->FirstBead; b; b = b->Next)
      s.beadOrder += std::to_string(reinterpret_cast<uintptr_t>(b->Vertex) % 9973) + " ";
  for (Object *o = *FirstObject(); o; o = o->Next) s.objects++;
  // Without a scene root there is nothing to walk, so the scene values fall back to 0 and null.
  s.branches = *Scene() ? CountBranches((*Scene())->Across) : 0;
  s.placements = *Scene() ? SumPlacements((*Scene())->Across) : 0;
  s.placedObject = *Scene() && (*Scene())->Across ? (*Scene())->Across->Obj : nullptr;
  s.selectedBranch = *SelectedBranch();
  s.workMode = WorkMode;
  s.isolated = ObjectIsolated;
  s.viewports = NoViewports;
  View *view = MainViewNow();
  s.axis = view->axis;
  s.threeDee = view->threeDee != 0;
  s.hasCOG = view->hasCOG;
  s.attributes = *ObjectAttributes();
  s.ended = ended;
  s.saved = access(SavedPath().c_str(), F_OK) == 0;
  s.settingWorkArea = SettingWorkArea;
  // Function pointers of different types are turned into plain addresses so that they can be kept
  // and compared in one way.
  s.keyTool = reinterpret_cast<const void *>(KeyCheckFunc);
  s.leftTool = reinterpret_cast<const void *>(LeftClickFunc);
  s.cogTool = reinterpret_cast<const void *>(LeftCOGFunc);
  // The clipboards are lists of their own, apart from the object's polygons and vertices, so a
  // copy shows here while the model's counts stay as they are.
  for (Polygon *p = PolygonPaste; p; p = p->Next) s.polygonPaste++;
  for (Vertex *v = VertexPaste; v; v = v->Next) s.vertexPaste++;
  s.scenePaste = ScenePaste;
  s.currentObject = *CurrentObject();
  return s;
}

// What changed between two snapshots, for the failure message.
std::string Difference(const Snap &a, const Snap &b) {
  std::ostringstream out;
  for (const auto &w : b.windows)
    if (!a.windows.count(w)) out << " opened " << w << ";";
  for (const auto &w : a.windows)
    if (!b.windows.count(w)) out << " closed " << w << ";";
  if (a.message != b.message) out << " message \"" << b.message << "\";";
  if (a.log != b.log) out << " log \"" << b.log << "\";";
  if (a.manual != b.manual) out << " manual \"" << b.manual << "\";";
  for (const auto &f : b.settings)
    if (a.settings.at(f.first) != f.second) out << " " << f.first << " " << f.second << ";";
// Prints a field's name and its new value if the two snapshots differ. A field added to Snap needs
// an entry below as well, or its change will be missing from the failure text.
#define TV_FIELD(f) \
  if (a.f != b.f) out << " " #f " " << b.f << ";";
  TV_FIELD(vertices) TV_FIELD(polygons) TV_FIELD(children) TV_FIELD(selectedPolygons)
  TV_FIELD(selectedVertices) TV_FIELD(objects) TV_FIELD(branches) TV_FIELD(workMode)
  TV_FIELD(isolated) TV_FIELD(viewports) TV_FIELD(axis) TV_FIELD(threeDee) TV_FIELD(hasCOG)
  TV_FIELD(attributes) TV_FIELD(ended) TV_FIELD(saved) TV_FIELD(settingWorkArea)
  TV_FIELD(keyTool) TV_FIELD(leftTool) TV_FIELD(cogTool) TV_FIELD(polygonPaste)
  TV_FIELD(vertexPaste) TV_FIELD(scenePaste) TV_FIELD(currentObject) TV_FIELD(selectedBranch)
  TV_FIELD(placedObject) TV_FIELD(coordinates) TV_FIELD(placements) TV_FIELD(beadOrder)
#undef TV_FIELD
  std::string text = out.str();
  // Run() takes an empty string as success, so a press that changed nothing must still give some
  // text. Otherwise the very commands that do nothing would pass.
  return text.empty() ? " nothing" : text;
}

// An expected outcome: holds(before, after).
using Expect = std::function<bool(const Snap &, const Snap &)>;

// The window must be absent before the press, so one that was open already does not count as
// opened.
Expect Opens(std::string name) {
  return [name](const Snap &a, const Snap &b) { return b.windows.count(name) && !a.windows.count(name); };
}
// Uses the prefix that Take() puts before titles: "Input" is looked up as "title:Input".
Expect OpensTitled(std::string title) { return Opens("title:" + title); }
Expect Asks(std::string text) {
  return [text](const Snap &a, const Snap &b) { return b.message == text && a.message != text; };
}
// The logical not gives 0 or 1, so a setting must go from 0 to 1, or from a nonzero value to 0.
Expect Toggles(std::string setting) {
  return [setting](const Snap &a, const Snap &b) { return b.settings.at(setting) == !a.settings.at(setting); };
}
// The record is only appended to, across all rows of the test, so the search starts where the
// earlier text ended and an old request for the same page is not taken for a new one. The closing
// newline keeps a longer page name from matching.
Expect ShowsPage(std::string page) {
  return [page](const Snap &a, const Snap &b) {
    return b.manual.size() > a.manual.size() && b.manual.find("/manual/" + page + "\n", a.manual.size()) != std::string::npos;
  };
}
// Only the later log is searched, since Run() clears the buffer before each press.
Expect Logs(std::string text) {
  return [text](const Snap &, const Snap &b) { return b.log.find(text) != std::string::npos; };
}
// The value must also have been different before, so a row's set-up has to put the model in the
// opposite state first. T is deduced from both arguments, so their types must match exactly.
template <class T>
Expect Becomes(T Snap::*field, T value) {
  return [field, value](const Snap &a, const Snap &b) { return b.*field == value && a.*field != value; };
}
// Looks at the later state alone, for a value that may have held already, such as axis 0. By
// itself it would pass for a command that does nothing, so the rows pair it with a condition that
// needs a change.
template <class T>
Expect Is(T Snap::*field, T value) {
  return [field, value](const Snap &, const Snap &b) { return b.*field == value; };
}
// Wants the exact difference, after minus before: -1 for one polygon deleted, 1 for one restored.
Expect Delta(int Snap::*field, int change) {
  return [field, change](const Snap &a, const Snap &b) { return b.*field - a.*field == change; };
}
// This and More() serve rows where the direction of the change matters and the exact number is
// left open.
Expect Fewer(int Snap::*field) {
  return [field](const Snap &a, const Snap &b) { return b.*field < a.*field; };
}
Expect More(int Snap::*field) {
  return [field](const Snap &a, const Snap &b) { return b.*field > a.*field; };
}
template <class T>
Expect Changes(T Snap::*field) {
  return [field](const Snap &a, const Snap &b) { return b.*field != a.*field; };
}
// Starting a tool shows as its function arriving in one of the handler slots, which must have held
// something else before.
Expect Tool(const void *Snap::*slot, const void *function) { return Becomes(slot, function); }
// Both conditions are tested on the same pair of snapshots, so they must hold together after a
// single press.
Expect Both(Expect x, Expect y) {
  return [x, y](const Snap &a, const Snap &b) { return x(a, b) && y(a, b); };
}
// The two overloads accept an object pointer or a function pointer and give back the one type that
// the tool slots in Snap have, as the type deduction in Becomes() requires.
const void *F(const void *p) { return p; }
template <class R, class... A>
const void *F(R (*p)(A...)) {
  return reinterpret_cast<const void *>(p);
}

enum Mode { PolygonMode, VertexMode, SceneMode };

// A row with both a menu id and a key is run twice, each time on a fresh model, and both presses
// must meet the same expectation.
struct Row {
  const char *what;
  int menu;  // the menu id, or 0
  int key;   // the key that does the same in a view, or 0
  Mode mode;
  Expect expect;
  // Runs after the model is built and before the first snapshot, so what it does is not credited
  // to the command.
  void (*setup)() = nullptr;
};

// ---- Set-ups of single rows ----
Polygon *squareA = nullptr, *squareB = nullptr;
// The action is over before the first snapshot, so the row sees only the undo, which has to bring
// one polygon back.
void DeleteThenUndoable() { DoModelAction(277); }
// Model() empties the clipboards, so the rows that paste must fill them first.
void CopyPolygonsFirst() { CopyPolygons(); }
void CopyVerticesFirst() { CopyVertices(); }
// The row for the 3d view wants the view to change to 3d, so it has to start from a flat one.
void FromTheTop() { SetDefaultObjectView(MainViewNow(), 0); }
void ThreeViews() { ChangeNoViewports(); }
// Without a centre set beforehand, resetting it would leave hasCOG at 0 and look like a command
// that does nothing.
void CentreSet() { MainViewNow()->hasCOG = 1; }
void SquareAcrossTheGrid() {
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) p->Selected = 0;
  // The square stands upright in the plane y = 0 and runs from z = -1 to 1, whereas the model's
  // own squares lie flat at z = 2.
  Polygon *p = MakePolygon({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
  p->Selected = 1;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
}
void SubPolygonSelected() {
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) p->Selected = 0;
  // A small triangle around (-3, -3) at z = 2, which puts it within square B, its parent. The row
  // then expects one polygon fewer with a parent.
  Polygon *child = MakePolygon({{-3.2, -3.2, 2}, {-2.8, -3.2, 2}, {-2.8, -2.8, 2}}, squareB);
  child->Selected = 1;
  *PolygonSelectionChanged() = 1;
  CleanUpObject();
}
void ObjectInTheScene() {
  // Model() places the object only in scene mode, and this row runs in polygon mode, so the
  // placement is added here.
  Branch *b = AddBranch(*Scene(), 0);
  b->Obj = *CurrentObject();
}
// The placed object is also the current one, so replacing it would change nothing. Another object
// is added to make the swap visible.
void SecondObjectCurrent() { AddObject("Second", 1, 0); }
void SceneUndoable() {
  // The copy for undo is taken before the branch is added, so undoing removes just that branch and
  // the count falls by one.
  CopySceneForUndo();
  AddBranch(*Scene(), 0)->Obj = *CurrentObject();
}
void SceneCopied() {
  // The copy is made while the placed branch is still selected. Selecting the root comes
  // afterwards, so that the paste is made there.
  CopyScene(0);
  SelectScene(*Scene());
}
void SceneShownFromTheTop() { SetDefaultSceneView(&SceneView[0], 0); }

// The main window's controls: the mode buttons and "Edit scene".
Gooey *MainWindowEntry(int index) {
  int i = 0;
  for (Gooey *e = MainWindow->gadgets; e; e = e->nextEntry, ++i)
    if (i == index) return e;
  return nullptr;
}
void ClickGadget(Gooey *entry, int x, int y, int width, int height) {
  SetWindow(MainWindow);
  int H = MainWindow->height;
  // A negative y is measured from the top edge. In a window 600 high, y = -30 with a height of 20
  // gives -30 + 600 + 10 = 580, the middle of the control.
  int cy = (y < 0 ? y + H : y) + height / 2, cx = x + width / 2;
  shelltest::PointAt(cx, cy);
  int32_t ox = 0, oy = 0;
  getorigin(&ox, &oy);
  // The pointer is placed in window coordinates, but the release is queued in screen coordinates,
  // hence the added origin. It is queued before the click function runs, so that it is already
  // waiting if the function tracks the button.
  shelltest::QueueLeftRelease(ox + cx, oy + cy);
  entry->clickFunction(entry);
}
void PressModeButton(const char *label) {
  Gooey *row = MainWindowEntry(7);
  // The buttons hang on the row as a chain of nodes, but the click goes to the row's own function,
  // which has to find the button from the pointer's position. If no label matches, nothing is
  // pressed and the row of the table fails.
  for (Gooey *n = row->nextNode; n; n = n->nextNode) {
    Button *b = static_cast<Button *>(n->data);
    if (strcmp(b->label, label) == 0) ClickGadget(row, b->x, b->y, b->width, b->height);
  }
}
void PressVertexButton() { PressModeButton("Vertex"); }
void PressPolygonButton() { PressModeButton("Polygon"); }
void PressEditScene() {
  Gooey *entry = MainWindowEntry(8);
  CheckBox *box = static_cast<CheckBox *>(entry->data);
  // The box is square, so its size serves as both width and height.
  ClickGadget(entry, box->x, box->y, box->size, box->size);
}

// Short names that keep the table below to one line per command.
const Mode P = PolygonMode, V = VertexMode, S = SceneMode;
// The codes run on from 154 in alphabetical order: J is nine letters after A, so 154 + 9 = 163,
// and Z is 154 + 25 = 179.
const int AltA = 154, AltC = 156, AltE = 158, AltF = 159, AltJ = 163, AltN = 167, AltO = 168,
          AltP = 169, AltS = 172, AltT = 173, AltV = 175, AltW = 176, AltX = 177, AltZ = 179;

// A new command in a menu needs a row here, or the coverage check in the test fails. An
// expectation should name the one effect that proves the command worked, and it has to be false
// before the press.
std::vector<Row> MenuAndKeyRows() {
  // The exact numbers follow from Model(): two squares and two unused vertices make 2 polygons and
  // 4 + 4 + 2 = 10 vertices. Deleting the unused vertices therefore takes away 2, merging
  // duplicates takes away 1, and deleting a polygon while leaving its vertices keeps all 10.
  return {
      // File
      {"File > Open", 11, AltO, P, Opens("FileSelector")},
      {"File > Save", 12, AltS, P, Becomes(&Snap::saved, 1)},
      {"File > Save as", 13, 0, P, Opens("FileSelector")},
      {"File > New", 14, 0, P, Becomes(&Snap::polygons, 0)},
      {"File > Merge", 15, 0, P, Opens("FileSelector")},
      {"File > About this file...", 16, 0, P, Opens("FileComment")},
      {"File > Quit", 18, 0, P, Becomes(&Snap::ended, 1)},
      // Edit, in both object modes and in scene mode
      {"Edit > Undo", 19, AltZ, P, Delta(&Snap::polygons, 1), DeleteThenUndoable},
      {"Edit > Cut", 20, AltX, P, Both(Delta(&Snap::polygons, -1), Changes(&Snap::polygonPaste))},
      {"Edit > Cut (vertices)", 20, AltX, V, Both(Fewer(&Snap::vertices), Changes(&Snap::vertexPaste))},
      {"Edit > Copy", 21, AltC, P, Changes(&Snap::polygonPaste)},
      {"Edit > Copy (vertices)", 21, AltC, V, Changes(&Snap::vertexPaste)},
      {"Edit > Paste", 22, AltV, P, Both(More(&Snap::polygons), Opens("OffsetGizmo")), CopyPolygonsFirst},
      {"Edit > Paste (vertices)", 22, AltV, V, Opens("OffsetGizmo"), CopyVerticesFirst},
      {"Edit > Move selection", 23, 'x', P, Opens("OffsetGizmo")},
      {"Edit > Move selection (vertices)", 23, 'x', V, Opens("OffsetGizmo")},
      {"Edit > Select all", 24, AltA, P, Becomes(&Snap::selectedPolygons, 2)},
      {"Edit > Select all (vertices)", 24, AltA, V, More(&Snap::selectedVertices)},
      {"Edit > Undo (scene)", 19, AltZ, S, Delta(&Snap::branches, -1), SceneUndoable},
      {"Edit > Cut (scene)", 20, AltX, S, Both(Fewer(&Snap::branches), Changes(&Snap::scenePaste))},
      {"Edit > Copy (scene)", 21, AltC, S, Changes(&Snap::scenePaste)},
      {"Edit > Paste (scene)", 22, AltV, S, More(&Snap::branches), SceneCopied},
      {"Edit > Move selection (scene)", 23, 'x', S, Opens("OffsetGizmo")},
      {"Edit > Select all (scene)", 24, AltA, S, Changes(&Snap::selectedBranch)},
      // View
      {"View > 2d > Top", 25, 't', P, Both(Becomes(&Snap::threeDee, 0), Is(&Snap::axis, 0))},
      {"View > 2d > Front", 26, 'f', P, Both(Becomes(&Snap::threeDee, 0), Is(&Snap::axis, 4))},
      {"View > 2d > Left", 27, 'l', P, Both(Becomes(&Snap::threeDee, 0), Is(&Snap::axis, 2))},
      {"View > 2d > Under", 28, 'u', P, Both(Becomes(&Snap::threeDee, 0), Is(&Snap::axis, 1))},
      {"View > 2d > Back", 29, 'b', P, Both(Becomes(&Snap::threeDee, 0), Is(&Snap::axis, 5))},
      {"View > 2d > Right", 30, 'r', P, Both(Becomes(&Snap::threeDee, 0), Is(&Snap::axis, 3))},
      {"View > 2d > Top (scene)", 25, 't', S, Both(Becomes(&Snap::threeDee, 0), Is(&Snap::axis, 0))},
      {"View > 3d", 31, '3', P, Becomes(&Snap::threeDee, 1), FromTheTop},
      {"View > 3d (scene)", 31, '3', S, Becomes(&Snap::threeDee, 1), SceneShownFromTheTop},
      {"View > Swap views", 32, 'w', P, Becomes(&Snap::threeDee, 0), ThreeViews},
      {"View > Three views", 33, '.', P, Becomes(&Snap::viewports, 3)},
      {"View > Set working area", 34, ',', P, Becomes(&Snap::settingWorkArea, 1)},
      {"View > Set rotation centre", 35, 0, P, Changes(&Snap::cogTool)},
      {"View > Reset rotation centre", 36, 148, P, Becomes(&Snap::hasCOG, 0), CentreSet},
      // Vertex
      {"Vertex > Create freehand", 37, 0, V, Tool(&Snap::keyTool, F(CreateVerticesKey))},
      {"Vertex > Create with digitising tablet", 38, 0, V, Opens("TabletBase")},
      {"Vertex > Read coordinates from text file", 39, 0, V, Opens("FileSelector")},
      {"Vertex > Delete unused vertices", 40, 0, V, Delta(&Snap::vertices, -2)},
      {"Vertex > Query vertices", 41, 0, V, Tool(&Snap::leftTool, F(QueryVertexClick))},
      {"Vertex > Stick vertices to grid", 42, 0, V, Changes(&Snap::coordinates)},
      {"Vertex > Join > Join selected vertices", 43, AltJ, V, Fewer(&Snap::vertices)},
      {"Vertex > Join > Amalgamate object", 44, 0, V, Opens("Amalgamate")},
      {"Vertex > Join > Delete duplicate vertices", 45, 0, V, Delta(&Snap::vertices, -1)},
      // Polygon
      {"Polygon > Connect vertices to make polygons", 46, 0, P, Changes(&Snap::keyTool)},
      {"Polygon > Create freehand", 47, AltF, P, Changes(&Snap::keyTool)},
      {"Polygon > Create n-gons", 48, AltN, P, Changes(&Snap::keyTool)},
      {"Polygon > Volume sweep", 62, AltE, P, Opens("Sweeper")},
      {"Polygon > Mirror > X", 55, 0, P, More(&Snap::polygons)},
      {"Polygon > Mirror > Y", 56, 0, P, More(&Snap::polygons)},
      {"Polygon > Mirror > Z", 57, 0, P, More(&Snap::polygons)},
      {"Polygon > Mirror > Input grid", 58, 0, P, More(&Snap::polygons)},
      {"Polygon > Solids > Sphere", 59, 0, P, Tool(&Snap::keyTool, F(SolidCreateKey))},
      {"Polygon > Solids > Solid of revolution", 60, 0, P, Opens("Revolve")},
      {"Polygon > Solids > Text", 61, 0, P, Opens("TextGenerator")},
      {"Polygon > Delete (leave vertices)", 49, 8, P, Both(Delta(&Snap::polygons, -1), Is(&Snap::vertices, 10))},
      {"Backspace in vertex mode", 0, 8, V, Delta(&Snap::vertices, -2)},
      {"Polygon > Align > Centralise", 63, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > Centralise +Z", 64, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > +X", 65, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > Centre in X", 66, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > -X", 67, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > +Y", 68, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > Centre in Y", 69, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > -Y", 70, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > +Z", 71, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > Centre in Z", 72, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Align > -Z", 73, 0, P, Changes(&Snap::coordinates)},
      {"Polygon > Reversal > Reverse polygons", 74, 0, P, Changes(&Snap::beadOrder)},
      {"Polygon > Reversal > Make double sided", 75, 0, P, Delta(&Snap::polygons, 1)},
      {"Polygon > Peak centre", 50, 0, P, Opens("RulerGizmo")},
      {"Polygon > Raise walls", 51, 0, P, Opens("RulerGizmo")},
      {"Polygon > Slice with grid", 52, 0, P, More(&Snap::polygons), SquareAcrossTheGrid},
      {"Polygon > Make subpolygon", 53, 146, P, Tool(&Snap::keyTool, F(PushKey))},
      {"Polygon > Return to normal", 54, 145, P, Delta(&Snap::children, -1), SubPolygonSelected},
      // Object
      {"Object > Object browser", 76, 'o', P, Opens("ObjectBrowser")},
      {"Object > Object structure (LOD switching)", 77, 'k', P, Opens("StructureEditor")},
      {"Object > New object", 79, 0, P, Both(More(&Snap::objects), Changes(&Snap::currentObject)),
       ObjectInTheScene},
      {"Object > Rename object", 80, 0, P, Both(OpensTitled("Input"), Is(&Snap::message, std::string("Thing")))},
      {"Object > Delete object", 78, 0, P, Asks("Delete object \"Thing\" with no undo possible?")},
      {"Object > Make a copy of this object", 81, 0, P,
       Both(OpensTitled("Input"), Is(&Snap::message, std::string("Thing")))},
      {"Object > Delete everything except this object", 82, 0, P,
       Asks("Delete everything except this object with no undo possible?")},
      {"Object > Object dimensions", 83, 0, P, Opens("DimensionBase")},
      {"Object > Object attributes > Billboard", 91, 0, P, Changes(&Snap::attributes)},
      {"Object > Align object > Centralise", 92, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > Centralise +Z", 93, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > +X", 94, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > Centre in X", 95, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > -X", 96, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > +Y", 97, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > Centre in Y", 98, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > -Y", 99, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > +Z", 100, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > Centre in Z", 101, 0, P, Changes(&Snap::coordinates)},
      {"Object > Align object > -Z", 102, 0, P, Changes(&Snap::coordinates)},
      // Gizmos
      {"Gizmos > Grid control", 103, 'g', P, Opens("GridGizmo")},
      {"Gizmos > Material palette", 104, 'm', P, Opens("MaterialPalette")},
      {"Gizmos > Texture palette", 105, 'e', P, Opens("TextureGizmo")},
      {"Gizmos > Object browser (scene)", 76, 'o', S, Opens("ObjectBrowser")},
      {"Gizmos > Grid control (scene)", 103, 'g', S, Opens("GridGizmo")},
      {"Gizmos > Scene builder", 106, 'c', S, Opens("SceneBuilder")},
      // Scene and Query
      {"Scene > Add object on grid", 84, 0, S, More(&Snap::branches)},
      {"Enter in scene mode", 0, 13, S, More(&Snap::branches)},
      {"Scene > Plant current object", 85, AltP, S, Changes(&Snap::keyTool)},
      {"Scene > Replace object in scene", 86, 0, S, Changes(&Snap::placedObject), SecondObjectCurrent},
      {"Scene > New scene", 87, 0, S, Becomes(&Snap::branches, 0)},
      {"Scene > Centralise scene", 88, 0, S, Changes(&Snap::placements)},
      {"Query > Query objects", 90, 'q', S, Changes(&Snap::keyTool)},
      {"Query > Query vertices", 89, 0, S, Changes(&Snap::keyTool)},
      // Settings
      {"Settings > Backface", 107, 9, P, Toggles("Backface")},
      {"Settings > Texture", 108, AltT, P, Toggles("TextureOn")},
      {"Settings > Wireframe", 109, AltW, P, Toggles("SolidView")},
      {"Settings > Outline polygons", 111, 0, P, Toggles("OutlinePolygons")},
      {"Settings > Show all vertices", 112, 0, P, Toggles("ShowVertices")},
      {"Settings > Selected things on top", 110, 0, P, Toggles("SelectionsOnTop")},
      {"Settings > Selected things solid", 113, 0, P, Toggles("SelectionsSolid")},
      {"Settings > Singlebuffer when still", 114, 0, P, Toggles("SingleWhenStill")},
      {"Settings > Wireframe when moving", 115, 0, P, Toggles("MoveWire")},
      {"Settings > Texture when moving", 116, 0, P, Toggles("MoveTexture")},
      {"Settings > Window labels", 117, 0, P, Toggles("WindowLabels")},
      {"Settings > Fast updates", 118, 0, P, Toggles("FastUpdates")},
      {"Settings > User preferences", 119, 0, P, Opens("Preferences")},
      // Help
      {"Help > Tutorials", 120, 0, P, ShowsPage("TutorIndex")},
      {"Help > Reference section", 121, 0, P, ShowsPage("ReferenceIndex")},
      {"Help > What's new in this version?", 123, 0, P, ShowsPage("WhatsNew")},
      {"Help > Last minute additions...", 124, 0, P, ShowsPage("LastMinute")},
      {"Help > About...", 125, 0, P, OpensTitled("About...")},
      // Keys without a menu entry
      {"i: object information", 0, 'i', P, Logs("Object has 10 vertices")},
      {"p: polygon mode", 0, 'p', V, Becomes(&Snap::workMode, 0)},
      {"v: vertex mode", 0, 'v', P, Becomes(&Snap::workMode, 1)},
      {"s: scene mode", 0, 's', P, Becomes(&Snap::isolated, 0)},
      {"s: object mode", 0, 's', S, Becomes(&Snap::isolated, 1)},
      {"T acts as t", 0, 'T', P, Both(Becomes(&Snap::threeDee, 0), Is(&Snap::axis, 0))},
      {"?: the manual", 0, '?', P, ShowsPage("TutorIndex")},
  };
}

// These commands have neither a menu id nor a key, so each row comes with the function that
// presses its control.
std::vector<std::pair<Row, void (*)()>> ControlRows() {
  return {
      {{"Mode button Vertex", 0, 0, P, Becomes(&Snap::workMode, 1)}, PressVertexButton},
      {{"Mode button Polygon", 0, 0, V, Becomes(&Snap::workMode, 0)}, PressPolygonButton},
      {{"Check box Edit scene", 0, 0, P, Becomes(&Snap::isolated, 0)}, PressEditScene},
      {{"Check box Edit scene (back)", 0, 0, S, Becomes(&Snap::isolated, 1)}, PressEditScene},
  };
}

// The buttons of the tool bar that lie past the main window's right edge,
// or "" (nor when no tool bar is up).
std::string ToolBarButtonsCut() {
  if (!ToolBarUp()) return "";
  // The window is drawn before the buttons are measured, so that their places are those of the
  // tool bar now up.
  RedrawWindow(MainWindow);
  Gooey *row = MainWindow->gadgets;
  while (row && row->nextEntry) row = row->nextEntry;  // the Done, Cancel, Help row comes last
  std::string cut;
  for (Gooey *n = row ? row->nextNode : nullptr; n; n = n->nextNode) {
    const Button *b = static_cast<const Button *>(n->data);
    // A button may end exactly at the edge. One at x = 600 with a width of 80 in a window 640 wide
    // ends at 680 and is reported.
    if (b->x + b->width > MainWindow->width)
      cut += std::string(" ") + b->label + " ends at " + std::to_string(b->x + b->width) + ";";
  }
  return cut;
}

class EveryCommand : public ModelWindow {
 protected:
  tvtest::ScratchDir scratch;

  // The viewer, its found flag and the defaults path are globals that outlive the fixture, so
  // their old values are kept here for TearDown().
  const char *keptViewer = nullptr;
  int keptFound = 0;
  char keptDefaults[PathBufferSize] = {};

  // The manual viewer records the pages it is asked for.
  void SetUp() override {
    ModelWindow::SetUp();
    ManualRecord() = scratch.file("pages");
    // The script appends its second argument, the page asked for, as one line to the record.
    // ShowsPage() relies on that newline.
    std::string viewer = scratch.write("viewer", "#!/bin/sh\necho \"$2\" >> '" + ManualRecord() + "'\n");
    // The script is started as a program, so it needs the execute permission.
    chmod(viewer.c_str(), 0755);
    // ManualViewer keeps only a pointer to the characters, so the string must outlive this
    // function.
    static std::string viewerPath;
    viewerPath = viewer;
    keptViewer = ManualViewer;
    keptFound = ManualFound;
    ManualViewer = viewerPath.c_str();
    CopyBounded(PlexoDir, "/p", PathBufferSize);
    ManualFound = 1;
    // The old path is saved before it is overwritten. The new one lies in the scratch directory,
    // so a command that writes the defaults leaves the user's own file alone.
    snprintf(keptDefaults, sizeof keptDefaults, "%s", DefaultFile);
    snprintf(DefaultFile, sizeof DefaultFile, "%s", scratch.file("plexorc").c_str());
  }
  void TearDown() override {
    // Windows and tools are closed first, while the viewer, the paths and the model they may use
    // are still in place.
    CloseOthers();
    ManualViewer = keptViewer;
    ManualFound = keptFound;
    snprintf(DefaultFile, sizeof DefaultFile, "%s", keptDefaults);
    ModelWindow::TearDown();
    // The mode flags are globals, and a row may have left them in scene or vertex mode, so the
    // next test gets them back as object and polygon mode.
    ObjectIsolated = 1;
    WorkMode = EditMode = 0;
  }

  // A fresh model: square A at (3, 3, 2) selected (its vertices too in
  // vertex mode), square B at (-3, -3, 2), two unused vertices at one place,
  // and in scene mode the object placed once, selected.
  void Model(Mode mode) {
    // Everything is built from nothing for each press, so no row depends on what an earlier one
    // did. The clipboards are emptied separately.
    InitialiseStorage();
    FreePolygonPaste();
    FreeVertexPaste();
    FirstLod();
    MakeDefaultMaterials();
    // The name is a heap string owned by the object, so the old one is freed and replaced by a
    // copy. The rows that rename, copy or delete the object expect "Thing" in the message.
    free(*ObjectName());
    *ObjectName() = CopyOfString("Thing");
    squareA = MakeSquareAt(3, 3);
    squareB = MakeSquareAt(-3, -3);
    // Only the squares exist at this point, so the unused vertices added next keep their own
    // height. At z = 2 the squares are off the origin, which gives the align commands something to
    // move.
    for (Vertex *v = *FirstVertex(); v; v = v->Next) v->Coordinate[2] = 2;
    AddVertex(9, 9, 9);
    AddVertex(9, 9, 9);
    Refresh();
    squareA->Selected = 1;
    if (mode == VertexMode)
      for (PolygonBead *b = squareA->FirstBead; b; b = b->Next) b->Vertex->Selected = 1;
    *PolygonSelectionChanged() = *VertexSelectionChanged() = 1;
    // Comes after all changes to the model and the selection, so that the derived lists are right
    // before any command reads them.
    CleanUpObject();
    ObjectIsolated = mode != SceneMode;
    // Both flags are 1 only in vertex mode; scene mode uses 0 just as polygon mode does.
    WorkMode = EditMode = mode == VertexMode;
    if (mode == SceneMode) {
      Branch *b = AddBranch(*Scene(), 0);
      b->Name = CopyOfString("Placed");
      b->Obj = *CurrentObject();
      // Placed away from the origin, so that centralising the scene has to change the matrix.
      CopyMatrix(b->Trans, TranslationMatrix(5, 1, 0));
      SelectScene(b);
      SceneChangedSize = 1;
    }
    DevalidateSceneViews();
    ViewportView(0);  // the views as shown, made anew
    // SolidView is in this table too, so it must be set after the loop. Its toggle then goes from
    // 1 to 0 and the others go from 0 to 1.
    for (const auto &f : Settings) *f.second = 0;
    SolidView = 1;
    // The rows for New and Quit expect an immediate effect, so the model is marked as having no
    // changes to ask about.
    WorkSaved = 1;
    snprintf(FilePath, sizeof FilePath, "%s", scratch.path().c_str());
    snprintf(FileName, sizeof FileName, "model.plexo");
    // A file left by an earlier save would make the Save row fail, since it wants the file to
    // appear.
    unlink(SavedPath().c_str());
    SwitchMainMenuBar();
    Drain();
  }

  // Event passes until one finds nothing to do: 1 when the program would
  // have ended.
  static int Drain() {
    int ended = 0;
    // The limit of 20 passes keeps a command that goes on producing work from hanging the test. A
    // result of -1 is remembered and the passes go on, while 0 ends them.
    for (int i = 0; i < 20; ++i) {
      int result = CheckEvents();
      if (result == -1) ended = 1;
      if (result == 0) break;
    }
    return ended;
  }

  // Closes every window but the main one and its views, and ends any tool.
  static void CloseOthers() {
    // Cleared before the windows are shut, so that the hook is not called while they go.
    setpollhook(nullptr);
    // Shutting a window can change the list, so the search starts again from the head after each
    // one. It ends when a whole pass finds nothing left to shut.
    for (bool again = true; again;) {
      again = false;
      for (Window *w = WindowList; w; w = w->next) {
        if (w == MainWindow || w->closing || w == Viewport[0] || w == Viewport[1] || w == Viewport[2])
          continue;
        ShutWindow(w);
        again = true;
        break;
      }
    }
    Drain();
    View *view = MainViewNow();
    // Key 27 is Escape, given to whichever tool is active. The handlers are null when no tool is
    // running, so each is tested before the call.
    if (SettingWorkArea) WorkAreaKey(view, 27);
    if (COGKeyFunc) COGKeyFunc(view, 27);
    if (KeyCheckFunc) KeyCheckFunc(view, 27);
    ClearControl();
    ClearGridControl();
    // Returns to a single view, in case the row or its set-up switched to three.
    if (NoViewports != 1) ChangeNoViewports();
    Drain();
    DoToolClear();
    // A modifier left down would change the meaning of the next key press.
    LeftShift = RightShift = LeftAlt = RightAlt = LeftCtrl = RightCtrl = 0;
  }

  // Runs one press and returns what it failed to do, or "".
  std::string Run(const Row &row, void (*press)()) {
    Model(row.mode);
    if (row.setup) row.setup();
    // Events caused by the model and the set-up are used up before the first snapshot, so they are
    // not taken for effects of the press.
    Drain();
    static char log[8192];
    // Clearing the whole buffer removes the last row's text and leaves a terminated, empty string
    // for the first snapshot.
    memset(log, 0, sizeof log);
    Snap before = Take(log, 0);
    FILE *kept = debug;
    // Diagnostics are caught in memory from here until the second snapshot, so the log holds what
    // the press and its events wrote.
    debug = fmemopen(log, sizeof log, "w");
    press();
    // Many effects come only when the events are handled, so the second snapshot has to wait for
    // this.
    int ended = Drain();
    // Measured while the tool is still running, since CloseOthers() takes its bar down.
    std::string cut = ToolBarButtonsCut();
    // The stream may still hold the text in its own buffer. Without the flush the snapshot could
    // miss it and Logs() would fail.
    fflush(debug);
    Snap after = Take(log, ended);
    fclose(debug);
    // Restored before the tools are closed, because the memory stream is gone by then and closing
    // may write diagnostics too.
    debug = kept;
    std::string failure = row.expect(before, after) ? "" : Difference(before, after);
    // A cut-off button fails the row even when the command did what was expected.
    if (!cut.empty()) failure += " the tool bar cuts" + cut + " in a window " + std::to_string(MainWindow->width) + " wide;";
    CloseOthers();
    return failure;
  }

  // Run() takes a plain function pointer, which cannot carry a row with it, so the two press
  // functions find theirs here. It must be set before each of them is used.
  static const Row *current;
  static void PressMenu() {
    SetWindow(MainWindow);
    DealWithPulldown(current->menu);
  }
  static void PressKey() {
    // A key belongs to the view in the first viewport, so that window is made current, whereas a
    // menu choice is made with the main window current.
    SetWindow(Viewport[0]);
    CheckModelKey(MainViewNow(), current->key);
  }
};

const Row *EveryCommand::current = nullptr;

// The ids of the items shown in a menu tree.
void CollectIds(MenuItemRec *items, std::set<int> *ids) {
  for (MenuItemRec *r = items; r; r = r->next) {
    // Entries without a positive id are left out, but their submenus are still searched, so
    // commands at any depth are found. An empty submenu ends the recursion.
    if (r->id > 0) ids->insert(r->id);
    CollectIds(r->submenu, ids);
  }
}

TEST_F(EveryCommand, EachMenuEntryKeyAndControlOpensItsWindowOrChangesTheModel) {
  // The table covers every item both menu bars of the main window show
  // (the gadgets drawn as the object mode's bar is).
  std::set<int> shown, covered;
  // The menu bars are recognised by their drawing function, taken from entry 5, so the casts below
  // are applied only to gadgets that hold a menu bar.
  auto drawBar = MainWindowEntry(5)->drawFunction;
  for (Gooey *e = MainWindow->gadgets; e; e = e->nextEntry)
    if (e->drawFunction == drawBar)
      for (MenuHeader *h = static_cast<MenuBar *>(e->data)->headers; h; h = h->next) CollectIds(h->items, &shown);
  // Rows without a menu entry add a 0 here, which does not matter because the collected ids are
  // above 0.
  for (const Row &row : MenuAndKeyRows()) covered.insert(row.menu);
  // If no menu bar were found, the check below would pass with nothing to compare, so a plausible
  // number of items is demanded first.
  EXPECT_GT(shown.size(), 100u);
  for (int id : shown) EXPECT_TRUE(covered.count(id)) << "no row for menu id " << id;
  for (const Row &row : MenuAndKeyRows()) {
    // The pointer refers to an element of the temporary table, which lives until this loop ends,
    // so it must not be used after the loop.
    current = &row;
    if (row.menu) {
      std::string failure = Run(row, PressMenu);
      EXPECT_EQ(failure, "") << row.what << " (menu id " << row.menu << ") changed:" << failure;
    }
    if (row.key) {
      std::string failure = Run(row, PressKey);
      EXPECT_EQ(failure, "") << row.what << " (key " << row.key << ") changed:" << failure;
    }
  }
  for (const auto &control : ControlRows()) {
    // The controls go through the same Run() as the menus and keys, so the fresh model, the tool
    // bar check and the closing afterwards apply to them as well.
    std::string failure = Run(control.first, control.second);
    EXPECT_EQ(failure, "") << control.first.what << " changed:" << failure;
  }
}

}  // namespace
