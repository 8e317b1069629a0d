// New vertices: clicked on the grid, read from a text file, or pasted from
// the vertex clipboard. They wait in NewVertices until Done.
#include <cstdio>
#include <string>

#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/FileSelector.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Messages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/FileOperations.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/CleanUp.h"
#include "tools/DragAroundGrid.h"
#include "tools/PositionController.h"
#include "store/Selection.h"
#include "tools/VertexClipboard.h"
#include "tools/VertexFile.h"
#include "tools/VertexRange.h"
#include "tools/VertexTools.h"
#include "store/DisplaySettings.h"
#include "views/EyeLine.h"
#include "views/GridServices.h"
#include "views/MainWindow.h"
#include "toolkit/Maths.h"
#include "views/Overlays.h"
#include "views/Projection.h"

Window *ReadVertsBase = nullptr;

namespace {

const short CreateStatus[] = {81, 91, 98, 103, 100, 101, 99, 0};

// The reading window's format (exactly one set) and the chosen file.
int twoDee = 1, threeDee = 0;
// The path outlives the selector's callback because the file is opened later, when Ok reaches
// ReadVerticesOk.
std::string vertexFile;

// The button sends the backspace code (8), so button and key share one path and its redraw.
void DeleteLastButton() { CreateVerticesKey(nullptr, 8); }

void CreateControls() {
  AddText(8, -23, msg(72), 1);
  static const int deleteLast[] = {71};
  AddIntButtons(GooeyRight + 16, -31, 0, ButtonsSmall, 1, deleteLast, DeleteLastButton, nullptr, nullptr);
}

// Done, Cancel and Help act as space, Esc and "?".
void CreateButtons() {
  static const int keys[3] = {32, 27, 63};
  if (ButtonChoice >= 0 && ButtonChoice < 3) CreateVerticesKey(nullptr, keys[ButtonChoice]);
}

// CreateVerticesRight fills the View and Settings submenus by index (3 and 4) and tests id 1 for
// Done, so moving an entry or changing that id means changing that function too.
MenuEntry CreateVerticesMenu[] = {
    {"Create vertices", MenuTitle, 0, 0, nullptr, nullptr},
    {"Done", MenuItemThenLine, 1, ' ', nullptr, nullptr},
    {"Grid control", MenuItem, 103, 'G', nullptr, nullptr},
    {"View", MenuItem, 0, 0, nullptr, nullptr},
    {"Settings", MenuLast, 0, 0, nullptr, nullptr},
};

int CreateVerticesRight(View *view) {
  CreateVerticesMenu[3].submenu = ToolDispatch.ViewMenu();
  CreateVerticesMenu[4].submenu = ToolDispatch.MainSettingsMenu();
  int id = ToolDispatch.DoPopup(CreateVerticesMenu);
  if (id == 1) {
    CreateVerticesKey(view, ' ');
  } else if (id > 0) {
    // Ids other than Done go to the shared menu code; an id of 0 or less does nothing.
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

// Moves the waiting vertices into the object. CopyCurrentObject comes first so that the copy holds
// the object without them. The list has its newest vertex at the head, so it is walked from the
// tail through Prev: clicks A, B, C lie as C, B, A and are added as A, B, C.
void EnterNewVertices() {
  CopyCurrentObject();
  Vertex *last = NewVertices;
  while (last && last->Next) last = last->Next;
  for (Vertex *v = last; v; v = v->Prev) AddVertex(v->Coordinate[0], v->Coordinate[1], v->Coordinate[2]);
  *ConnectionsOK() = 0;
}

// Shared end of Done and Cancel. It frees the waiting vertices, so Done has to run
// EnterNewVertices before it.
void EndCreation() {
  ToolDispatch.ClearControl();
  DeleteAllNewVertices();
  LabelLastNewVertex = 0;
}

// The paste's position-controller functions, over the new vertices.
void ApplyPaste(const double *matrix, int) {
  // Each call starts from SavedCoordinate, so matrices don't add up: a shift of 2 followed by a
  // shift of 5 leaves a vertex 5 from its clipboard place, not 7.
  for (Vertex *v = NewVertices; v; v = v->Next) {
    Transform3d(v->SavedCoordinate, matrix, v->Coordinate);
    ChangeObjectRadius(v->Coordinate[0], v->Coordinate[1], v->Coordinate[2]);
  }
}
// The pasted vertices are still outside the object, so freeing the waiting list is enough to
// cancel.
void CancelPaste() {
  DirtyModelWindows();
  DeleteAllNewVertices();
}
void FinishPaste() { CreateVerticesKey(nullptr, ' '); }
void PasteCentre(double centre[3]) { ChainCentre(NewVertices, &Vertex::Next, centre); }
int PasteTouch(const double *plane, double *distance) { return ChainTouch(NewVertices, &Vertex::Next, plane, distance); }

void VertexFileChosen(int, const char *folder, const char *name) { OpenReadVerticesWindow(folder, name); }

void FormatToggle(int user) { ChooseVertexFileFormat(user); }

void ReadButtons() {
  if (ButtonChoice == 0) {
    ReadVerticesOk();
  } else if (ReadVertsBase) {
    CloseWindow(ReadVertsBase);
  }
}

// Clearing the pointer lets the window be opened again; enabling the main window undoes the
// DisableWindow of OpenReadVerticesWindow.
void ReadWindowClosed() {
  ReadVertsBase = nullptr;
  if (MainWindow) EnableWindow(MainWindow);
}

}  // namespace

// Puts the vertex at the head of NewVertices, which is why "last" elsewhere means the head. The
// object itself is unchanged until EnterNewVertices.
Vertex *AddNewVertex(double x, double y, double z) {
  Vertex *v = NewVertex(x, y, z);
  LinkVertexAt(v, &NewVertices);
  return v;
}

void DeleteLastNewVertex() {
  Vertex *head = NewVertices;
  if (!head) return;
  // The head is unlinked before it is freed, and the new head's Prev is cleared because
  // EnterNewVertices walks back until Prev is null.
  NewVertices = head->Next;
  if (NewVertices) NewVertices->Prev = nullptr;
  FreeVertex(head);
}

void DeleteAllNewVertices() {
  while (NewVertices) DeleteLastNewVertex();
}

void CreateVerticesOnGrid() {
  KeyCheckFunc = CreateVerticesKey;
  LeftClickFunc = VertexOnGridLeft;
  MiddleClickFunc = VertexOnGridMiddle;
  RightClickFunc = CreateVerticesRight;
  StatusList = CreateStatus;
  GenerateToolBar(CreateControls, CreateButtons);
  // Vertices still waiting from an earlier tool would otherwise be entered with this one's on
  // Done.
  DeleteAllNewVertices();
  LabelLastNewVertex = 1;
  ShowGrid(1);
  DeselectEverything();
  DisableBadStuff();
  DirtyModelWindows();
}

// Makes a waiting vertex where the grid is hit, or returns nullptr when IntersectGrid finds no
// point. The hit is taken back through the inverse of the view matrix to get the coordinates to
// store. With drag set, the new vertex becomes the one selected waiting vertex and follows the
// left button before the function returns.
Vertex *MakeVertexOnGrid(View *view, int drag) {
  double eye[3], p[3];
  if (!IntersectGrid(view, eye)) return nullptr;
  TransformCoordinate(eye, MatrixInverse(ViewMat(view)), p);
  if (drag)
    for (Vertex *v = NewVertices; v; v = v->Next) v->Selected = 0;
  Vertex *v = AddNewVertex(p[0], p[1], p[2]);
  if (drag) {
    v->Selected = 1;
    DragCoordAroundGrid(view, v->Coordinate, LEFTMOUSE, nullptr);
  }
  DirtyModelWindows();
  return v;
}

int VertexOnGridLeft(View *view) {
  MakeVertexOnGrid(view, 1);
  return 1;
}

int VertexOnGridMiddle(View *view) {
  // The middle button moves the newest vertex, so with none waiting there is nothing to drag and
  // the result is 0.
  if (!NewVertices) return 0;
  DragCoordAroundGrid(view, NewVertices->Coordinate, MIDDLEMOUSE, nullptr);
  return 1;
}

int CreateVerticesKey(View *view, int key) {
  switch (key) {
    case 8:
      DeleteLastNewVertex();
      // The vertex made before the deleted one is now the head and takes over the selection.
      if (NewVertices) NewVertices->Selected = 1;
      DirtyModelWindows();
      break;
    // Esc skips EnterNewVertices, so the object stays as it was.
    case 27: EndCreation(); break;
    case ' ':
      EnterNewVertices();
      EndCreation();
      break;
    case '?': OpenManual("R_VerticesOnGrid"); break;
    default: ToolDispatch.CheckSafeKeys(view, key); break;
  }
  return 1;
}

void ReadVerticesFromFile() {
  DoFileSelector(SelectorOpen, FilePath, nullptr, "", VertexFileChosen, MainWindow);
}

void OpenReadVerticesWindow(const char *folder, const char *name) {
  if (!folder || !name || !*name) return;
  fprintf(debug, "Reading vertices...\n");
  vertexFile = std::string(folder) + "/" + name;
  // With the window already open, a new choice just replaces the path; the format picked there is
  // kept.
  if (ReadVertsBase) return;
  if (MainWindow) DisableWindow(MainWindow);
  PushWindow();
  WindowAroundMouse(400, 150);
  ReadVertsBase = OpenWindow(" Read vertices from file", WindowDoubleBuffer, 0, nullptr, nullptr, nullptr,
                             ReadWindowClosed, 0, MainWindow);
  AddBackdrop();
  AddText(12, 125, "File format:", 1);
  twoDee = 1;
  threeDee = 0;
  AddCheckBox(32, 90, 0, 1, 0, "2D coordinates (XY)", FormatToggle, &twoDee);
  AddCheckBox(32, 60, 0, 1, 1, "3D coordinates (XYZ)", FormatToggle, &threeDee);
  static const char *const buttons[] = {"Ok", "Cancel"};
  AddButtons(0, 8, 400, 0, 2, buttons, ReadButtons, nullptr, nullptr);
  PopWindow();
}

// Any non-zero value counts as 3D. Both flags are set here because each check box shows its own
// variable, and the redraw makes the pair change together.
void ChooseVertexFileFormat(int three) {
  threeDee = three ? 1 : 0;
  twoDee = !threeDee;
  if (ReadVertsBase) DirtyWindow(ReadVertsBase);
}

void ReadVerticesOk() {
  fprintf(debug, "Reading vertices\n");
  int count = 0;
  FILE *f = fopen(vertexFile.c_str(), "r");
  if (f) {
    // These vertices go straight into the current object and don't wait in NewVertices.
    count = ReadVertexFile(f, threeDee);
    fclose(f);
    DirtyModelWindows();
  }
  if (ReadVertsBase) CloseWindow(ReadVertsBase);
  char text[64];
  // A file that can't be opened leaves count at 0 and gets the same message as one with no
  // readable line.
  snprintf(text, sizeof text, "  %d vertices found in file...", count);
  TellUserS(text);
}

void PasteVertices() {
  if (!VertexPaste) {
    TellUser(38);
    return;
  }
  DeselectEverything();
  DeleteAllNewVertices();
  // AddNewVertex reverses the clipboard order and EnterNewVertices reverses it again, so the
  // object receives the vertices in clipboard order. SavedCoordinate must be set here, as
  // ApplyPaste computes positions from it.
  for (Vertex *clip = VertexPaste; clip; clip = clip->Next) {
    Vertex *v = AddNewVertex(clip->Coordinate[0], clip->Coordinate[1], clip->Coordinate[2]);
    for (int i = 0; i < 3; i++) v->SavedCoordinate[i] = clip->Coordinate[i];
    v->Selected = 1;
  }
  OpenOffsetGizmo({ApplyPaste, CancelPaste, FinishPaste, PasteCentre, PasteTouch, 106});
  DirtyModelWindows();
}
