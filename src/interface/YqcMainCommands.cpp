// The main window's own commands: exit, showing the information line and the
// icon bar, the icon-name display and new viewer windows.
#include <Xm/ToggleB.h>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcFaceBuilder.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqiTitleBar.h"
#include "YqmXt.h"
#include "YqxViewer.h"

namespace {

int toggleState(Widget w, XtPointer callData) {
  if (callData) return ((XmToggleButtonCallbackStruct*)callData)->set ? 1 : 0;
  return w ? (XmToggleButtonGetState(w) ? 1 : 0) : 1;
}

// 1: the next "Hide All Tools" hides the tool windows; 0: it shows them.
int hideAll = 1;

void newViewer(int kind) {
  if (!YqcHelpModeRule("Viewer") || !YQM_MAIN.mainWindow) return;
  YqmXt::setCursor(YqmXt::BUSY, nullptr);
  YQM_MAIN.mainWindow->addViewer(nullptr, kind);
  YqmXt::setCursor(YqmXt::NORMAL, nullptr);
}

}  // namespace

void YqcExit(Widget, XtPointer clientData, XtPointer) {
  if (!YqcHelpModeRule("Exit")) return;
  // A reduction runs inside the Face Builder's Start button, on the objects
  // an exit would free: it is stopped, and the next close exits.
  if (YqcFacesStopReduction()) return;
  YqmMain::exit(nullptr, clientData ? YQM_EXIT_WINDOW_CLOSE : YQM_EXIT_COMMAND, 0);
}

void YqcHideShowTools(Widget, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("HideTools")) return;
  if (YqmXt::hideShow(hideAll)) {
    hideAll = !hideAll;
  } else if (!hideAll) {
    // Every window it hid was opened or closed meanwhile: nothing is left
    // to show, so the item hides again.
    hideAll = 1;
  } else {
    return;
  }
  YqcLabelSetString(yqiIconize, hideAll ? "Hide all Tools" : "Show all Tools");
}

void YqcHideShowToolsReset() {
  if (hideAll) return;
  hideAll = 1;
  YqcLabelSetString(yqiIconize, "Hide all Tools");
}

void YqcShowInfo(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("ShowInfo") || !YQM_MAIN.info) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  YQM_MAIN.info->showWindow(toggleState(w, callData));
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcShowIconMenu(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("ShowIcons") || !YQM_MAIN.iconMenu) return;
  YQM_MAIN.iconMenu->showWindow(toggleState(w, callData));
}

void YqcIconGetHelp(Widget w, XtPointer clientData, XtPointer) {
  if (YQM_MAIN.iconMenu) YQM_MAIN.iconMenu->printHelp(w, clientData ? 1 : 0);
}

void YqcCreateTitleBar(Widget, XtPointer, XtPointer) {}

void Yqc2DViewerFront(Widget, XtPointer, XtPointer) { newViewer(YqxViewer::FRONT); }
void Yqc2DViewerRight(Widget, XtPointer, XtPointer) { newViewer(YqxViewer::RIGHT); }
void Yqc2DViewerTop(Widget, XtPointer, XtPointer) { newViewer(YqxViewer::TOP); }
void Yqc2DViewerBack(Widget, XtPointer, XtPointer) { newViewer(YqxViewer::BACK); }
void Yqc2DViewerLeft(Widget, XtPointer, XtPointer) { newViewer(YqxViewer::LEFT); }
void Yqc2DViewerBottom(Widget, XtPointer, XtPointer) { newViewer(YqxViewer::BOTTOM); }
void Yqc3dViewerExaminer(Widget, XtPointer, XtPointer) { newViewer(YqxViewer::EXAMINER); }
void Yqc3DViewerWalk(Widget, XtPointer, XtPointer) { newViewer(YqxViewer::WALK); }
void Yqc3DViewerFly(Widget, XtPointer, XtPointer) { newViewer(YqxViewer::FLY); }
