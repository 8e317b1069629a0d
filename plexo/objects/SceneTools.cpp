/*
 * Runs three tools in the model views: planting copies of the current object, reading out a
 * vertex's coordinates, and identifying an object. Starting a tool installs its key, click and
 * menu functions, its status list and its tool bar, and the menus and buttons mostly feed key
 * codes back to the tool's key function. Space therefore is the common way out, where the view
 * state a tool has changed is put back. Clicks leave their result in shared variables, which the
 * tool bar text and DrawQueryHighlight read on the next redraw.
 */
#include "objects/SceneTools.h"

#include <cstdio>

#include "irisgl/gl.h"
#include "objects/Planting.h"
#include "objects/SceneOperations.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/Messages.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "store/CleanUp.h"
#include "views/Picking.h"
#include "tools/PositionController.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/ModelDrawing.h"

namespace {

const short PlantStatus[] = {162, 99, 0};
const short VertexStatus[] = {165, 99, 0};
const short ObjectStatus[] = {167, 99, 0};
// The user's vertex setting, held while the vertex query forces it on and put back on Done.
int savedShowVertices = 0;
// Remains set after the query ends, so QueriedObject still returns the last object picked. It is
// highlight that says whether a pick is on show.
Object *queried = nullptr;
int highlight = 0;
float highlightMatrix[16];
double highlightMin[3], highlightMax[3];
// Null while the object query is not running, so it must be tested before use.
Gooey *editButton = nullptr;

// ---- Planting

void FinishPlanting() { ToolDispatch.ClearControl(); }

// Escape takes back one plant and stays in the tool. Code 149 restores the copy saved when the
// tool started, which removes all the plants of this use, and then leaves.
int PlantKey(View *, int key) {
  switch (key) {
    case 27: RemoveLastPlant(); break;
    case ' ': FinishPlanting(); break;
    case '?': OpenManual("R_PlantObject"); break;
    case 149:
      UndoScene();
      FinishPlanting();
      break;
    default: ToolDispatch.CheckSafeKeys(nullptr, key); break;
  }
  return 1;
}

int PlantClick(View *view) {
  double eye[3], point[3];
  // A click that yields no point plants nothing but is still reported as handled.
  if (!ClickSomewhere(view, eye, point, 1)) return 1;
  PlantAt(point);
  FreeSceneSelectPoly();
  return 1;
}

int PlantMenu(View *view) {
  static MenuEntry menu[] = {{"Plant object", MenuTitle, 0, 0, nullptr, nullptr},
                             {"Done", MenuItemThenLine, 1, ' ', nullptr, nullptr},
                             {"View", MenuItem, 0, 0, ToolDispatch.ViewMenu(), nullptr},
                             {"Settings", MenuLast, 0, 0, nullptr, nullptr}};
  // The menu is static, so its initialiser runs once. The settings submenu is fetched again here
  // for each popup.
  menu[3].submenu = ToolDispatch.MainSettingsMenu();
  int id = DoPopupMenu(menu, RIGHTMOUSE);
  if (id == 1) {
    PlantKey(view, ' ');
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

void DeleteLastPressed() { RemoveLastPlant(); }

void PlantToolBar() {
  AddText(8, -23, msg(161), 1);
  static const int deleteLast[] = {71};
  AddIntButtons(GooeyRight, -31, 0, ButtonsSmall, 1, deleteLast, DeleteLastPressed, nullptr,
                nullptr);
  // The box writes straight to RandomTwist, so a change takes effect from the next plant.
  AddCheckBox(GooeyRight + 16, -27, 0, 1, 0, "Random twist", nullptr, &RandomTwist);
}

void PlantButton() { BasicButtonChoice(PlantKey); }

// ---- Vertex query

int QueryVertexKey(View *, int key) {
  if (key == ' ') {
    ToolDispatch.ClearControl();
    // Clears the picked vertex and restores the setting saved by QuerySceneVertices. Leaving
    // without this would keep vertices switched on.
    OffsetVertexIndex = 0;
    ShowVertices = savedShowVertices;
    DirtyModelWindows();
  } else if (key != '?') {
    ToolDispatch.CheckSafeKeys(nullptr, key);
  }
  return 1;
}

int QueryVertexClick(View *view) {
  Vertex *vertex = SelectSingleVertex(view);
  if (!vertex) return 1;
  // The coordinates are copied, so the readout does not depend on the vertex afterwards. They are
  // the object's own, without the placement applied.
  for (int i = 0; i < 3; ++i) OffsetVertex[i] = vertex->Coordinate[i];
  OffsetVertexIndex = 1;
  DirtyModelWindows();
  return 1;
}

// Shared by both queries. The menu is rebuilt for each call because the title differs, and choices
// are passed to the tool as key codes.
int QueryMenu(const char *title, View *view, int (*key)(View *, int)) {
  MenuEntry menu[] = {{title, MenuTitle, 0, 0, nullptr, nullptr},
                      {"Done", MenuItem, 1, ' ', nullptr, nullptr},
                      {"Help", MenuLast, 2, '?', nullptr, nullptr}};
  int id = DoPopupMenu(menu, RIGHTMOUSE);
  if (id == 1) key(view, ' ');
  if (id == 2) key(view, '?');
  return 1;
}

int QueryVertexMenu(View *view) { return QueryMenu("Query Vertices", view, QueryVertexKey); }

void DrawVertexQuery(Gooey *) {
  char text[200];
  if (OffsetVertexIndex == 1) {
    snprintf(text, sizeof text, "Vertex (x,y,z) = (  %.2f   %.2f   %.2f  )", OffsetVertex[0],
             OffsetVertex[1], OffsetVertex[2]);
  } else {
    snprintf(text, sizeof text, "%s", msg(166));
  }
  SmallText(8, CurrentWindow->height - 23, text, 0xffffff);
}

void QueryVertexToolBar() {
  // Reserves the width of the prompt text, so that the gadgets which follow start to the right of
  // it.
  GooeyRight = SmallWidth(msg(166)) + 8;
  AddGadget(DrawVertexQuery, nullptr, 0);
}

void QueryTwoButtons(int (*key)(View *, int)) {
  if (ButtonChoice == 0) key(nullptr, ' ');
  if (ButtonChoice == 1) key(nullptr, '?');
}
void QueryVertexButton() { QueryTwoButtons(QueryVertexKey); }

// ---- Object query

int QueryObjectKey(View *, int key) {
  if (key == ' ') {
    ToolDispatch.ClearControl();
    highlight = 0;
    // The button goes with the tool bar, so the pointer is dropped to keep a later click from
    // using it.
    editButton = nullptr;
    DirtyModelWindows();
  } else if (key != '?') {
    ToolDispatch.CheckSafeKeys(nullptr, key);
  }
  return 1;
}

int QueryObjectClick(View *view) {
  Object *object = SelectSingleObject(view);
  if (!object) return 1;
  queried = object;
  highlight = 1;
  if (editButton) editButton->active = 1;
  // Min and Max are in the object's own coordinates. The matrix of the clicked branch is what puts
  // the box around the copy that was picked when the same object is placed more than once.
  CopyMatrixf(highlightMatrix, ClickedBranchMatrix);
  for (int i = 0; i < 3; ++i) {
    highlightMax[i] = object->Max[i];
    highlightMin[i] = object->Min[i];
  }
  DirtyModelWindows();
  return 1;
}

int QueryObjectMenu(View *view) { return QueryMenu("Query Objects", view, QueryObjectKey); }

void DrawObjectQuery(Gooey *) {
  char text[200];
  if (highlight && queried) {
    // The name is cut to 150 characters. With the 9 before it and the terminator that makes at
    // most 160, inside the buffer of 200.
    snprintf(text, sizeof text, "Object = %.150s", queried->Name ? queried->Name : "");
  } else {
    snprintf(text, sizeof text, "%s", msg(168));
  }
  SmallText(8, CurrentWindow->height - 23, text, 0xffffff);
}

// Ends the query through the same path as Done before the isolation changes, so that the highlight
// is off by then. The object is held in a local across that call.
void EditQueriedObject() {
  Object *object = queried;
  QueryObjectKey(nullptr, ' ');
  if (!object) return;
  CurrentFile->CurrentObject = object;
  ToolDispatch.ChangeObjectIsolation();
}

void QueryObjectToolBar() {
  GooeyRight = SmallWidth(msg(168)) + 8;
  AddGadget(DrawObjectQuery, nullptr, 0);
  static const int edit[] = {169};
  editButton = AddIntButtons(-500, -31, 0, ButtonsSmall, 1, edit, EditQueriedObject, nullptr,
                             nullptr);
  // There is nothing to edit until QueryObjectClick has picked an object and made the button
  // active.
  editButton->active = 0;
}

void QueryObjectButton() { QueryTwoButtons(QueryObjectKey); }

}  // namespace

void PlantObject() {
  if (!AnyObjectsInBranch(*Scene())) {
    TellUser(163);
    return;
  }
  // The parent is the branch selected before the tool started.
  StartPlanting();
  // One copy serves the whole session, which is what lets code 149 take back every plant at once.
  CopySceneForUndo();
  KeyCheckFunc = PlantKey;
  LeftClickFunc = PlantClick;
  RightClickFunc = PlantMenu;
  StatusList = PlantStatus;
  GenerateToolBar(PlantToolBar, PlantButton);
  DisableBadStuff();
  DirtyModelWindows();
}

void QuerySceneVertices() {
  if (ObjectIsolated) return;
  SelectScene(nullptr);
  if (!AnyObjectsInBranch(*Scene())) {
    TellUser(164);
    return;
  }
  // Saved after the refusals, so a query that does not start leaves the user's setting untouched.
  savedShowVertices = ShowVertices;
  ShowVertices = 1;
  DirtyModelWindows();
  KeyCheckFunc = QueryVertexKey;
  LeftClickFunc = QueryVertexClick;
  RightClickFunc = QueryVertexMenu;
  StatusList = VertexStatus;
  GenerateDoneToolBar(QueryVertexToolBar, QueryVertexButton);
  DisableBadStuff();
}

void QuerySceneObjects() {
  if (ObjectIsolated) return;
  SelectScene(nullptr);
  DirtyModelWindows();
  if (!AnyObjectsInBranch(*Scene())) {
    TellUser(164);
    return;
  }
  // Forgets the pick of an earlier query, so the tool bar opens with its prompt and not an old
  // name.
  highlight = 0;
  queried = nullptr;
  KeyCheckFunc = QueryObjectKey;
  LeftClickFunc = QueryObjectClick;
  RightClickFunc = QueryObjectMenu;
  StatusList = ObjectStatus;
  GenerateDoneToolBar(QueryObjectToolBar, QueryObjectButton);
  DisableBadStuff();
}

// Draws the box of the picked object in its placement. The matrix is pushed and popped around it
// so that later drawing is unaffected.
void DrawQueryHighlight() {
  if (!highlight) return;
  cpack(0xff0000ff);
  zbuffer(TRUE);
  pushmatrix();
  Matrix m;
  // Unpacks the flat array four to a row: element 6 goes to m[1][2].
  for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = highlightMatrix[i];
  multmatrix(m);
  DrawBoundry(highlightMin, highlightMax);
  popmatrix();
}

// Null until something is picked, and again from the start of a new query.
Object *QueriedObject() { return queried; }
