/*
 * Lists the open file's objects in a scrolling window and makes the clicked one current. The draw
 * callback records where the first row lies, and the click handler steps down from there to find
 * the object. Popup choices are turned into key codes, so the menu and the keyboard share
 * BrowserKey. Commands that need a name or a confirmation open a dialogue and return at once; the
 * work is done later in the Entered and Confirmed callbacks, which act on whichever object is
 * current by then.
 */
#include "objects/ObjectBrowser.h"

#include <cstdio>

#include "irisgl/gl.h"
#include "objects/ObjectOperations.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"
#include "views/GridGizmo.h"
#include "views/GridServices.h"
#include "views/WorkArea.h"

int ObjectBrowserOpened = 0, ObjectBrowserX = 0, ObjectBrowserY = 0, ObjectBrowserH = 0;

namespace {

// Checked when the window is opened or raised; DisableObjectBrowser and EnableObjectBrowser switch
// it.
int enabled = 1;
int firstRowY = 0;
Gooey *listGadget = nullptr;
// Names of at most 127 characters; a longer stored name is offered cut.
char nameBuffer[128];

int CountObjects() {
  int n = 0;
  for (Object *o = *FirstObject(); o; o = o->Next) ++n;
  return n;
}

uint32_t Background() {
  return CurrentWindow->background ? CurrentWindow->background : DefaultWindowBackground;
}

void ConfigureObjectBrowser(Gooey *node) {
  ConfigureScroll(node, 0, 0, CurrentWindow->width, CurrentWindow->height, 0,
                  CountObjects() * 24 + 2);
}

void DrawObjectBrowser(int x, int y, int width, int height, int, int yOffset) {
  // Baseline of the first row, kept for BrowserClick. With y 0, height 122 and no scrolling it is
  // 102, and the next row is at 78.
  firstRowY = y + height + yOffset - 20;
  Object *current = *CurrentObject();
  int row = firstRowY;
  for (Object *o = *FirstObject(); o; o = o->Next, row -= 24) {
    // Rows well outside the pane are not drawn, but the loop header still steps the baseline for
    // them.
    if (row < y - 22 || row > y + height + 22) continue;
    const char *name = o->Name ? o->Name : "";
    if (o == current) {
      SetColour(0xffffff);
      DrawBox(x, row - 4, width, 21, 15);
      DrawText(x + 4, row, name, Background());
    } else {
      DrawText(x + 4, row, name, 0xffffff);
    }
  }
}

void NameTakenNotice(WindowFunctionPair *retry) {
  DoNotifier("An object of that name already exists!", retry, MainWindow);
}

// A taken name shows the notice and hands it the retry pair. Any other result, an unchanged name
// included, closes the dialogue.
void RenameObjectEntered(WindowFunctionPair *close, WindowFunctionPair *retry) {
  if (RenameCurrentObject(nameBuffer) == NameTaken) {
    NameTakenNotice(retry);
  } else {
    WindowCall(close);
  }
}

void CopyObjectEntered(WindowFunctionPair *close, WindowFunctionPair *retry) {
  if (CopyCurrentObjectAs(nameBuffer) == NameTaken) {
    NameTakenNotice(retry);
  } else {
    DirtyAllWindows();
    WindowCall(close);
  }
}

void DeleteObjectConfirmed(int ok) {
  if (ok) DeleteCurrentObject();
}

void DeleteAllButConfirmed(int ok) {
  if (!ok) return;
  DeleteAllButCurrentObject();
  ChangeWindowTitle();
  DirtyAllWindows();
}

const int I = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine;
MenuEntry Popup[] = {{"Objects", T, 0, 0, nullptr, nullptr},
                     {"New object", I, 1, 0, nullptr, nullptr},
                     {"Delete object", I, 2, 0, nullptr, nullptr},
                     {"Rename object", S, 3, 0, nullptr, nullptr},
                     {"Help", L, 4, '?', nullptr, nullptr}};

void BrowserKey(int key) {
  switch (key) {
    case '?': OpenManual("R_ObjectBrowser"); break;
    case 'n': RenameObject(); break;
    case 127: ChuckObjectAway(); break;
    case 144: CreateNewObject(); break;
    default: break;
  }
}

void BrowserClick() {
  fprintf(debug, "Checking object list\n");
  int row = firstRowY;
  for (Object *o = *FirstObject(); o; o = o->Next, row -= 24) {
    // Rows are 24 apart but only 20 high here, so a click in the gap between two rows selects
    // nothing. The rightmost 20 pixels are left out too.
    if (!MouseInBox(0, row - 4, CurrentWindow->width - 20, 20)) continue;
    fprintf(debug, "Clicked on %s\n", o->Name ? o->Name : "");
    CurrentFile->CurrentObject = o;
    DirtyCurrentWindow();
    if (ObjectIsolated) DirtyModelWindows();
    if (WorkAreaWindow) RedrawWindow(WorkAreaWindow);
    if (GridGizmo) DirtyWindow(GridGizmo);
    if (StructureEditor) DirtyWindow(StructureEditor);
    return;
  }
}

void CheckObjectBrowser(int device, short value) {
  if (device == LEFTMOUSE && value) {
    BrowserClick();
  } else if (device == RIGHTMOUSE && value) {
    // Indexed by the item numbers in Popup, with a filler at 0: choice 3, "Rename object", gives
    // 'n' and so RenameObject. A change to one table needs the same change in the other.
    static const int keys[] = {0, 144, 127, 'n', '?'};
    int choice = DoPopupMenu(Popup, RIGHTMOUSE);
    if (choice >= 1 && choice <= 4) BrowserKey(keys[choice]);
  } else if (device == KEYBD && value) {
    BrowserKey(value);
  }
}

// Keeps the place and height for the next opening; the width is fixed and needs no saving.
void FreeObjectBrowser() {
  ObjectBrowserX = CurrentWindow->originX;
  ObjectBrowserY = CurrentWindow->originY;
  ObjectBrowserH = CurrentWindow->height;
  ObjectBrowserOpened = 1;
  ObjectBrowser = nullptr;
  listGadget = nullptr;
}

}  // namespace

void OpenObjectBrowser() {
  // While disabled, a request does not even raise a window that is already open.
  if (!enabled) return;
  if (ObjectBrowser) {
    PushToWindow(ObjectBrowser);
    winpop();
    PopWindow();
    return;
  }
  if (ObjectBrowserOpened) {
    prefposition(ObjectBrowserX, ObjectBrowserX + 299, ObjectBrowserY,
                 ObjectBrowserY + ObjectBrowserH - 1);
  } else {
    prefsize(300, 122);
  }
  PushWindow();
  ObjectBrowser = OpenWindow(" Object browser", WindowDoubleBuffer, 0, nullptr, nullptr,
                             CheckObjectBrowser, FreeObjectBrowser, 0, MainWindow);
  minsize(300, 50);
  // The same minimum and maximum width leaves only the height adjustable.
  maxsize(300, 900);
  winconstraints();
  AddBackdrop();
  listGadget = AddScrollWindow(0, 0, 300, ObjectBrowser->height, ScrollYBar | ScrollBordered, 0,
                               0, 1, 1, ConfigureObjectBrowser, DrawObjectBrowser);
  PopWindow();
}

void DisableObjectBrowser() {
  enabled = 0;
  if (ObjectBrowser) DisableWindow(ObjectBrowser);
}

void EnableObjectBrowser() {
  enabled = 1;
  if (ObjectBrowser) EnableWindow(ObjectBrowser);
}

void ChuckObjectAway() {
  char text[200];
  snprintf(text, sizeof text, "Delete object \"%s\" with no undo possible?",
           *ObjectName() ? *ObjectName() : "");
  DoOkCancel(text, DeleteObjectConfirmed);
}

void RenameObject() {
  // Rename and copy share nameBuffer, which must outlive this call because the callback reads the
  // typed name from it.
  CopyBounded(nameBuffer, *ObjectName() ? *ObjectName() : "", sizeof nameBuffer);
  DoTextInput("Enter new name for object:", nameBuffer, sizeof nameBuffer, RenameObjectEntered,
              MainWindow);
}

void MakeCopyOfObject() {
  // Accepting the offered name as it stands is refused when it is the source's full name, since
  // the source already holds it.
  CopyBounded(nameBuffer, *ObjectName() ? *ObjectName() : "", sizeof nameBuffer);
  DoTextInput("Enter name for new object:", nameBuffer, sizeof nameBuffer, CopyObjectEntered,
              MainWindow);
}

void DeleteAllButObject() {
  DoOkCancel("Delete everything except this object with no undo possible?", DeleteAllButConfirmed);
}
