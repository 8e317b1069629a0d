// The "Make sub polygon" tool: the selected polygons go under the polygon
// the user clicks.
#include "irisgl/gl.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/Messages.h"
#include "toolkit/Toolkit.h"
#include "store/CleanUp.h"
#include "views/Picking.h"
#include "tools/PolygonCreation.h"
#include "tools/SubPolygons.h"
#include "views/MainWindow.h"

namespace {

// The hooks call each other by name: clicks, keys, the menu and the tool bar all end the tool
// through EndPush.
const short PushStatus[] = {126, 0};

void AddPushTools() { AddText(8, -23, msg(125), 1); }

void EndPush() { ToolDispatch.ClearControl(); }

// The help button is passed on as the key '?', whose branch in PushKey never uses the view, so
// null will do here.
void PushButton() {
  if (ButtonChoice == 0) {
    EndPush();
  } else if (ButtonChoice == 1) {
    PushKey(nullptr, '?');
  }
}

MenuEntry PushMenu[] = {
    {"Push polygon", MenuTitle, 0, 0, nullptr, nullptr},
    {"Cancel", MenuLast, 1, 27, nullptr, nullptr},
};

// Only positive ids act: 1 is the Cancel entry above, and any other goes to the shared popup
// handling.
int PushRight(View *view) {
  int id = ToolDispatch.DoPopup(PushMenu);
  if (id == 1) {
    EndPush();
  } else if (id > 0) {
    ToolDispatch.DealWithPopup(view, id);
  }
  return 1;
}

}  // namespace

// With no polygon selected it returns before a hook is set, so the tool in force stays.
void PushPolygon() {
  CleanUpIfStale();
  if (!SomePolygonsSelected()) return;
  KeyCheckFunc = PushKey;
  LeftClickFunc = PushClick;
  RightClickFunc = PushRight;
  StatusList = PushStatus;
  GenerateCancelToolBar(AddPushTools, PushButton);
  DirtyModelWindows();
  DisableBadStuff();
}

int PushClick(View *view) {
  Polygon *target = SelectSinglePolygon(view);
  if (!PushSelectedOnto(target)) {
    // A refused push leaves the hooks in place, so the user can click another polygon.
    RingBell();
    return 1;
  }
  EndPush();
  return 1;
}

int PushKey(View *view, int key) {
  // Space leaves the tool without pushing anything.
  if (key == ' ') {
    EndPush();
  } else if (key == '?') {
    OpenManual("R_SubPolygons");
  } else {
    ToolDispatch.CheckSafeKeys(view, key);
  }
  return 1;
}
