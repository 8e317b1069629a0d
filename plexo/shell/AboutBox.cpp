// The about box: the logo, the version and the makers' credits.
#include <cstdio>

#include "irisgl/gl.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Messages.h"
#include "toolkit/PackedImages.h"
#include "toolkit/ProgramState.h"
#include "shell/Quit.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "views/Board.h"
#include "views/MainWindow.h"

namespace {

// Shows one about box, centred on the screen, and disables the main window while it is open.
// ShowProgramInfo opens it and gives it its drawing and closing functions. InfoWindow is the
// shared state, set on opening and null again after closing, so that PopInfoWindow knows whether
// there is a box to raise.
Window *InfoWindow = nullptr;

void DrawProgramInfo(Gooey *) {
  int h = CurrentWindow->height - 104, w = CurrentWindow->width;
  DrawLogo(w - 375, h);
  char version[128];
  snprintf(version, sizeof version, "%s   %s", msg(0), msg(1));
  cpack(0xffffff);
  SmallCentre(0, h - 17, w, version);
  SmallCentre(0, 40, w, "Polygon modeller for real-time models");
  SmallCentre(0, 22, w, "Built and maintained by the Tarvo suite's team");
  SmallCentre(0, 4, w, "Converters, toolkit and model files of its own");
}

void CloseProgramInfo() {
  InfoWindow = nullptr;
  EnableWindow(MainWindow);
}

}  // namespace

void ShowProgramInfo() {
  fprintf(debug, "Showing program info\n");
  DisableWindow(MainWindow);
  int x = (hres - 395) / 2, y = (vres - 224) / 2;
  // The far edges are inclusive, hence the - 1: on a screen 1280 wide x is 442 and the box spans
  // 442 to 836, which is 395 pixels.
  prefposition(x, x + 395 - 1, y, y + 224 - 1);
  PushWindow();
  InfoWindow = OpenWindow("About...", LoadsOfColours ? WindowDoubleBuffer : 0, 0, nullptr, nullptr,
                          nullptr, CloseProgramInfo, 0, MainWindow);
  AddBackdrop();
  AddGadget(DrawProgramInfo, nullptr, 0);
  PopWindow();
}

void PopInfoWindow() {
  if (!InfoWindow || QuitWindow) return;
  PushToWindow(InfoWindow);
  winpop();
  PopWindow();
}
