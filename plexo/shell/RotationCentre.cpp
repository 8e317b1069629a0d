// The rotation-centre tool: a click on the model in a 3D view makes the
// clicked point the centre that the view turns about.
#include "shell/RotationCentre.h"

#include <cstring>

#include "irisgl/gl.h"
#include "shell/Actions.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "views/EyeLine.h"
#include "views/MainWindow.h"
#include "views/ViewMoves.h"
#include "store/ViewRecord.h"

namespace {

const short RotationCentreStatus[] = {200, 98, 101, 0};
Gooey *keptControls = nullptr;
const short *keptStatus = nullptr;
int toolRunning = 0;

// Six flashes of a white circle at the point in the overlay planes, drawn
// and cleared in turn, ten ticks apart.
void FlashAt(double x, double y) {
  VanillaView();
  drawmode(OVERDRAW);
  mapcolor(1, 255, 255, 255);
  for (int i = 0; i < 6; ++i) {
    color(Colorindex(i % 2 == 0 ? 1 : 0));
    circ(float(x), float(y), 8);
    gflush();
    WaitTicks(10);
  }
  drawmode(NORMALDRAW);
}

}  // namespace

void SetRotationCentre(View *) {
  if (toolRunning) return;
  LeftCOGFunc = PickRotationCentre;
  RightCOGFunc = RotationCentreMenu;
  COGKeyFunc = RotationCentreKey;
  for (Window *v : Viewport)
    if (v) v->disabled = -1;
  DisableWindow(MainWindow);
  keptControls = ShowMainText("Click on database for new centre of rotation:");
  keptStatus = StatusList;
  toolRunning = 1;
  StatusList = RotationCentreStatus;
  DirtyModelWindows();
}

int PickRotationCentre(View *view) {
  if (!view->threeDee) {
    TellUser(188);
    return 1;
  }
  double eye[3], model[3], screen[3];
  if (!ClickSomewhere(view, eye, model, 0)) {
    TellUser(201);
    return 1;
  }
  if (Calc2dOf(view, model, screen)) FlashAt(screen[0], screen[1]);
  view->hasCOG = 1;
  memcpy(view->cog, model, sizeof view->cog);
  RotationCentreKey(view, 27);
  return 1;
}

int RotationCentreMenu(View *view) {
  static const MenuEntry menu[] = {{"Set rotation centre", MenuTitle, 0, 0, nullptr, nullptr},
                                   {"Cancel", MenuItem, 1, 27, nullptr, nullptr},
                                   {"Read manual", MenuLast, 2, '?', nullptr, nullptr}};
  int id = DoPopup(menu);
  if (id == 1) RotationCentreKey(view, 27);
  if (id == 2) RotationCentreKey(view, '?');
  return 1;
}

int RotationCentreKey(View *, int key) {
  if (key == '?') {
    // The reference page lists the view keys, the rotation centre's among them.
    OpenManual("ReferenceIndex");
    return 1;
  }
  if (key != 27 || !toolRunning) return 1;
  LeftCOGFunc = RightCOGFunc = nullptr;
  COGKeyFunc = nullptr;
  StatusList = keptStatus;
  EnableWindow(MainWindow);
  RestoreMainControls(keptControls);
  keptControls = nullptr;
  toolRunning = 0;
  DirtyModelWindows();
  return 1;
}

void ResetRotationCentre(View *view) {
  if (view) view->hasCOG = 0;
  DirtyModelWindows();
}
