// The tool bar: while a tool runs, the main window's menus and mode controls
// give way to the tool's own controls and a row of Done, Cancel and Help.
#include <cstdio>

#include "irisgl/gl.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Messages.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "views/MainWindow.h"

namespace {

int toolBarUp = 0;
Gooey *savedGadgets = nullptr;
int toolBarKind = 0;              // 0 Done, Cancel, Help; 1 Cancel, Help; 2 Done, Help
void (*toolBarButtons)() = nullptr;

void DrawBackdrop(Gooey *node) {
  // The main window's backdrop stays first, so the viewports and the status
  // line are laid out as before.
  Gooey *first = savedGadgets;
  if (first && first->drawFunction) first->drawFunction(node);
}

void BuildToolBar(int kind, void (*addControls)(), void (*buttons)()) {
  if (toolBarUp) {
    fprintf(stderr, "Toolbar already in use!\a\n");
    return;
  }
  if (!MainWindow) return;
  toolBarUp = 1;
  toolBarKind = kind;
  toolBarButtons = buttons;
  PushToWindow(MainWindow);
  savedGadgets = MainWindow->gadgets;
  MainWindow->gadgets = nullptr;
  CreateEntry(0)->drawFunction = DrawBackdrop;
  if (addControls) {
    addControls();
  } else {
    GooeyRight = 0;
  }
  if (buttons) {
    static const int rows[3][3] = {{6, 5, 78}, {5, 78, 0}, {6, 78, 0}};
    static const int base[3] = {123, 80, 75};
    int count = kind == 0 ? 3 : 2;
    int width = base[kind];
    for (int i = 0; i < count; ++i) width += SmallWidth(msg(rows[kind][i]));
    // Controls too wide to leave the row its room get buttons padded only
    // a little round their labels, so that all of them stay in the window.
    int flags = ButtonsSmall;
    if (GooeyRight + 16 > MainWindow->width - width) {
      flags |= ButtonsNarrow;
      width -= count * (ButtonPadding - NarrowButtonPadding);
    }
    const int layout[] = {GooeyRight + 16};
    AddIntButtons(-width, -31, 0, flags, count, rows[kind], buttons, nullptr, layout);
  }
  DirtyWindow(MainWindow);
  PopWindow();
}

}  // namespace

int ToolBarUp() { return toolBarUp; }

void GenerateToolBar(void (*addControls)(), void (*buttons)()) { BuildToolBar(0, addControls, buttons); }
void GenerateCancelToolBar(void (*addControls)(), void (*buttons)()) {
  BuildToolBar(1, addControls, buttons);
}
void GenerateDoneToolBar(void (*addControls)(), void (*buttons)()) {
  BuildToolBar(2, addControls, buttons);
}

void ClearToolBar() { qenter(SpecialEventNumber, 0); }

void DoToolClear() {
  if (!toolBarUp || !MainWindow) return;
  toolBarUp = 0;
  toolBarButtons = nullptr;
  FreeGooeyList(MainWindow->gadgets);
  MainWindow->gadgets = savedGadgets;
  savedGadgets = nullptr;
  DirtyWindow(MainWindow);
}

int PressToolBarCancel() {
  if (!toolBarUp || !toolBarButtons || toolBarKind == 2 || !MainWindow) return 0;
  PushToWindow(MainWindow);
  ButtonChoice = toolBarKind == 0 ? 1 : 0;
  toolBarButtons();
  PopWindow();
  return 1;
}

void BasicButtonChoice(int (*keyHandler)(View *view, int key)) {
  static const int keys[3] = {32, 149, 63};
  if (ButtonChoice >= 0 && ButtonChoice < 3) keyHandler(nullptr, keys[ButtonChoice]);
}
