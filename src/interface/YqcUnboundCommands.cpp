// Commands that no control of the main window fires: entry points with the
// callback form for other windows, settings and scripts.
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <string>

#include "YqcCommands.h"
#include "YqcDialogFrame.h"
#include "YqcDialogHelpers.h"
#include "YqcDisplayStyle.h"
#include "YqlDisplayStyle.h"
#include "YqlPaintOptions.h"
#include "YqmHelp.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YquSystem.h"
#include "YqxViewer.h"

namespace {

// Provides command entry points that turn a callback's widget and call data into calls on the
// tools, project manager, viewer, project and help object held by YQM_MAIN. isSet reads a toggle's
// state for the commands that switch something, and tool fetches the editing tools. The commands
// test for a missing object and then do nothing, and the longer ones show the busy cursor while
// they work.
int isSet(Widget w, XtPointer callData) {
  // Motif's call data carries the state at the time of the event, so it takes precedence over
  // asking the widget. Any nonzero value counts as set.
  if (callData) return ((XmToggleButtonCallbackStruct*)callData)->set ? 1 : 0;
  // Without call data the widget itself is asked, so w must then be a toggle button; a null widget
  // reads as 0.
  return w && XmToggleButtonGetState(w) ? 1 : 0;
}

// Null when there is no tool manager, so callers test the result. They also cast it to the
// concrete class, so the type passed here must match that cast.
YqmTool* tool(YqmToolMgr::ToolType type) {
  return YQM_MAIN.toolMgr ? YQM_MAIN.toolMgr->getTool(type, 1) : nullptr;
}

// The selection's draw style: 0 shaded, 1 wireframe, 2 points, 3 bounding
// box; an open Display Style window shows it.
void drawStyle(Widget w, int style) {
  if (!YqcHelpModeRule("DisplayStyle")) return;
  YqlDisplayStyle* display = (YqlDisplayStyle*)tool(YqmToolMgr::DISPLAY_STYLE);
  if (!display) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  display->setDrawStyle(style, 1);
  // The radio buttons are touched only when the dialog exists. They are listed in the order of the
  // style numbers: style 2 belongs to yqiDisplayDrawPoints, the third button after 0 and 1.
  if (YqcDisplayStyleGetDialog())
    YqcSetRadio(style, yqiDisplayDrawShaded, yqiDisplayDrawWireframe, yqiDisplayDrawPoints,
                yqiDisplayDrawBoundingBox);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

}  // namespace

void YqcWardrobeDisplayShaded(Widget w, XtPointer, XtPointer) { drawStyle(w, 0); }
void YqcWardrobeDisplayWireframe(Widget w, XtPointer, XtPointer) { drawStyle(w, 1); }
void YqcWardrobeDisplayPoints(Widget w, XtPointer, XtPointer) { drawStyle(w, 2); }
void YqcWardrobeDisplayBoundingBox(Widget w, XtPointer, XtPointer) { drawStyle(w, 3); }

void YqcAutoSave(Widget w, XtPointer, XtPointer callData) {
  if (!YqcHelpModeRule("Preferences") || !YQM_MAIN.projectMgr) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  // A toggle event with set equal to 1 gives AUTO_AFTER_OPERATION; a null widget without call data
  // gives AUTO_OFF.
  YQM_MAIN.projectMgr->setAutoSave(isSet(w, callData) ? YqmProjectMgr::AUTO_AFTER_OPERATION
                                                      : YqmProjectMgr::AUTO_OFF);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcPaint(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("Paint")) return;
  YqlPaintOptions* paint = (YqlPaintOptions*)tool(YqmToolMgr::PAINT_OPTIONS);
  if (!paint) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  paint->paint(nullptr);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// The image browser on the installation's pictures, started without a shell;
// the modeller waits for it.
void YqcBrowseImages(Widget w, XtPointer, XtPointer) {
  if (!YqcHelpModeRule("BrowseImages")) return;
  const char* value = getenv("VADADEVIZ");
  // An empty variable is treated like an unset one. Both give ".", so the program becomes
  // "./bin/pixroam", relative to the working directory.
  std::string root = value && *value ? value : ".";
  std::string program = root + "/bin/pixroam", pictures = root + "/subsystems/pictures";
  // The array borrows its pointers from program and pictures, so both strings must stay alive and
  // unchanged until run returns. The null ends the list.
  const char* argv[] = {program.c_str(), "-n", pictures.c_str(), nullptr};
  YqmXt::setCursor(YqmXt::BUSY, w);
  YquSystem::run(argv, 0);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

void YqcShowLogo(Widget w, XtPointer, XtPointer callData) {
  YqxViewer* viewer = YQM_MAIN.mainWindow ? YQM_MAIN.mainWindow->getViewer() : nullptr;
  if (viewer) viewer->showLogo(isSet(w, callData));
}

void YqcCancelTitleBar(Widget, XtPointer, XtPointer) {
  YqmProject* project = YQM_MAIN.projectMgr ? YQM_MAIN.projectMgr->getProject() : nullptr;
  // Passes 1, as YqmMain::exit does for YQM_EXIT_COMMAND, but ignores the result and neither
  // closes the project nor ends the process.
  if (project) project->done(1);
}

void YqcHelpPlainText(Widget w, XtPointer, XtPointer callData) {
  // A toggle also calls back when it is switched off; testing the state keeps that event from
  // changing the help type.
  if (isSet(w, callData) && YQM_MAIN.help) YQM_MAIN.help->setHelpType(YqmHelp::TEXT);
}

void YqcHelpShowcase(Widget w, XtPointer, XtPointer callData) {
  // Checked before the cursor changes, so switching the toggle off has no visible effect.
  if (!isSet(w, callData) || !YQM_MAIN.help) return;
  YqmXt::setCursor(YqmXt::BUSY, w);
  YQM_MAIN.help->setHelpType(YqmHelp::HTML);
  YqmXt::setCursor(YqmXt::NORMAL, w);
}

// Entry points of tools this modeller has not: they do nothing.
void YqcChiselerAssembly(Widget, XtPointer, XtPointer) {}
void YqcChiselerBend(Widget, XtPointer, XtPointer) {}
void YqcChiselerBranch(Widget, XtPointer, XtPointer) {}
void YqcChiselerManips(Widget, XtPointer, XtPointer) {}
void YqcController(Widget, XtPointer, XtPointer) {}
void YqcTitleShading(Widget, XtPointer, XtPointer) {}
void YqcSettingsSelectBrowser(Widget, XtPointer, XtPointer) {}
void YqcLine(Widget, XtPointer, XtPointer) {}
void YqcStatistics(Widget, XtPointer, XtPointer) {}
