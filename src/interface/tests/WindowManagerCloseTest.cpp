// Every tool window, dialog and gizmo of the modeller closes when the window
// manager asks (WM_DELETE_WINDOW) as it does through its own Close or Cancel,
// and the modeller goes on working.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <X11/Xlib.h>
#include <sys/stat.h>
#include <Xm/ToggleB.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcCameraControl.h"
#include "YqcCommands.h"
#include "YqcFaceBuilder.h"
#include "YqcFileDialogs.h"
#include "YqcLights.h"
#include "YqcMaterialEditor.h"
#include "YqcObjectList.h"
#include "YqcPotter.h"
#include "YqcPreferences.h"
#include "YqcViewerDrawing.h"
#include "YqlMaterialEditor.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqxColorEditor.h"
#include "YqxPalette.h"
#include "YqxViewer.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

// Opens the modeller's windows, sends them the close message of a window manager and checks that
// they go away. Two tables drive the two tests: one lists commands, the other pairs a way to open
// a window with a function that finds its shell. For the commands a timer does the closing, since
// a modal box keeps control in its own event loop and the test could not act; for the second table
// the test waits, closes and waits again, twice per entry. The suite's setup has to run first, as
// it makes the scratch folder and the application context that timers and waits use.
tvtest::ScratchDir* scratch;
XtAppContext app;

// What a window manager sends when the user closes a window from its frame.
void askToClose(Widget shell) {
  // A shell that was never realized has no window to send to, so it is passed over like a null
  // one.
  if (!shell || !XtIsRealized(shell)) return;
  Display* d = XtDisplay(shell);
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = XtWindow(shell);
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  // Format 32 makes the server treat the data as longs, which is why the atom and the time go into
  // data.l.
  event.xclient.format = 32;
  event.xclient.data.l[0] = XInternAtom(d, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // here the modeller itself, whatever events the window has selected.
  XSendEvent(d, XtWindow(shell), False, NoEventMask, &event);
  // Pushes the request out of Xlib's buffer at once; the answer is handled when the event loop
  // next runs.
  XFlush(d);
}

// While a command runs (a modal box runs an event loop of its own), each
// tool window it opens is asked to close once, as a user would through the
// window's frame.
struct Closer {
  // Shells that were open before the command, which are left alone, and shells that have already
  // had their request.
  std::vector<Widget> before, asked;
  int closes = 0;  // the windows asked to close, all told
  XtIntervalId timer = 0;
  void start() {
    // Taken before the command runs, so that a window it opens can be told from the earlier ones.
    before = YqmXt::openShells();
    asked.clear();
    closes = 0;
    timer = XtAppAddTimeOut(app, 10, tick, this);
  }
  // Has to be called before the Closer goes out of scope, because the pending timer holds a
  // pointer to it.
  void stop() {
    if (timer) XtRemoveTimeOut(timer);
    timer = 0;
  }
  static void tick(XtPointer data, XtIntervalId*) {
    Closer* self = (Closer*)data;
    std::vector<Widget> open = YqmXt::openShells();
    // A box shown again after its close (one error after another) is asked
    // again.
    self->asked.erase(std::remove_if(self->asked.begin(), self->asked.end(),
                                     [&](Widget w) { return !std::count(open.begin(), open.end(), w); }),
                      self->asked.end());
    for (Widget shell : open) {
      // A shell that is not realized yet is skipped without being noted as asked, so a later tick
      // picks it up.
      if (std::count(self->before.begin(), self->before.end(), shell) ||
          std::count(self->asked.begin(), self->asked.end(), shell) || !XtIsRealized(shell))
        continue;
      // Only sends a message. The shell is closed later by the event loop, so the list stays valid
      // during this pass.
      askToClose(shell);
      self->asked.push_back(shell);
      self->closes++;
    }
    // An Xt timeout fires once, so the tick registers the next one and stores its id for stop.
    self->timer = XtAppAddTimeOut(app, 10, tick, self);
  }
  // True when every window the command opened was asked and is closed.
  bool allClosed() const {
    // Before a window has opened this is true as well, so the caller first waits until a close has
    // been requested.
    std::vector<Widget> open = YqmXt::openShells();
    for (Widget shell : open)
      if (!std::count(before.begin(), before.end(), shell)) return false;
    return true;
  }
};

YqnTarvoKit* addSheet(const char* name) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  // TRUE makes the kit create the part when it is missing, so the result can be used without a
  // null test.
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  points.setNum(0);
  // The two bits of i are the x and y of a unit square: 0 gives (0,0), 1 gives (1,0), 2 gives
  // (0,1) and 3 gives (1,1). In that order the points form a strip of two triangles.
  for (int i = 0; i < 4; i++) points.set1Value(i, SbVec3f(i & 1, i >> 1, 0));
  SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
  // The -1 ends the strip, which is why five values are stored for four points.
  const int32_t index[] = {0, 1, 2, 3, -1};
  shape->coordIndex.setValues(0, 5, index);
  kit->setPart("shape", shape);
  YQM_MAIN.projectMgr->addObj(kit, name, nullptr);
  return kit;
}

class WindowManagerClose : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so the display outlives this function and stays up for the tests of the suite.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    // Comes before the start, so that the modeller finds the test installation when it comes up.
    useTestInstallation(*scratch);
    app = startTarvo();
  }
};

struct Command {
  const char* name;
  // Has the shape of an Xt callback, so the modeller's own menu handlers fit in directly; the test
  // passes null for all three arguments.
  void (*run)(Widget, XtPointer, XtPointer);
  // True where the sheet is to be selected when the command runs; with false it runs on an empty
  // selection.
  bool withSelection;
};

// The menu and icon commands that open a tool window or a dialog.
const Command kCommands[] = {
    {"Open", YqcOpen, false},
    {"Save As", YqcSaveAs, false},
    {"Import", YqcLoadFile, false},
    {"Export", YqcSaveFile, false},
    {"Publish", YqcPublishFile, false},
    {"Notes", YqcNotes, false},
    {"Primitives", YqcChiselerPrimitives, false},
    {"Face Builder on a new object", YqcChiselerFaces, false},
    {"Face Builder", YqcChiselerFaces, true},
    {"3D Text", Yqc3DText, false},
    {"2D Text", Yqc2DText, false},
    {"Lines", YqcChiselerLines, false},
    {"Slice", YqcChiselerSlice, true},
    {"Mirror", YqcChiselerMirror, true},
    {"Inline", YqcInline, false},
    {"Display Style", YqcWardrobeDisplayStyle, true},
    {"Material", YqcWardrobeMaterial, true},
    {"Transform", YqcTransform, true},
    {"Statistics", YqcChiselerStatistics, true},
    {"Level of Detail", YqcLevelOfDetail, true},
    {"Anchor", YqcAnchor, true},
    {"Object List", YqcChiselerObjectList, false},
    {"Lights", YqcLights, false},
    {"Environment", YqcEnvironment, false},
    {"Viewpoints", YqcCameraControl, false},
    {"Background Image", YqcTitleBackgroundImage, false},
    {"Render Options", YqcRenderOptions, false},
    {"Render Process Sheet", YqcRenderProcessSheet, false},
    {"Grid", YqcGridControl, false},
    {"Image Utilities", YqcImageUtilities, false},
    {"Paint Options", YqcPaintOptions, false},
    {"Potter", YqcChiselerPotter, false},
    {"Spline Surfer", YqcChiselerSplineSurfer, true},
    {"Mold", YqcChiselerMold, true},
    {"Texture", YqcWardrobeTexture, true},
    {"Preferences", YqcPreferences, false},
    {"Cue Cards", YqcGetHelpOnContext, false},
    {"Help on Topic", YqcGetHelpOnTopic, false},
    {"About Tarvo", YqcAboutTarvo, false},
};

TEST_F(WindowManagerClose, EveryWindowClosesThroughTheWindowManagerAndTheModellerGoesOn) {
  // The project dialog that the start opens.
  std::vector<Widget> atStart = YqmXt::openShells();
  EXPECT_FALSE(atStart.empty());
  // Closed before the commands are tried, so that they start with no shell open.
  for (Widget shell : atStart) askToClose(shell);
  EXPECT_TRUE(tvtest::processEventsUntil(app, [] { return YqmXt::openShells().empty(); }));
  YqnTarvoKit* sheet = addSheet("sheet");
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    // Earlier commands may have changed the selection, so it is set anew for each one.
    YQM_MAIN.projectMgr->deselectAll();
    if (command.withSelection) YQM_MAIN.projectMgr->selectObj(sheet);
    Closer closer;
    // Has to come before the command: a modal box does not return from run until it is closed, and
    // only a timer already registered can close it from inside the box's own loop.
    closer.start();
    command.run(nullptr, nullptr, nullptr);
    // The outcome is kept and reported at the end of the round, so that a command that opens
    // nothing still gets its timer stopped.
    bool opened = tvtest::processEventsUntil(app, [&] { return closer.closes > 0; }, 5000);
    // The timer is still running during this wait, so a further box raised by the first close is
    // asked to close too.
    EXPECT_TRUE(tvtest::processEventsUntil(app, [&] { return closer.allClosed(); }))
        << "a window stayed open";
    closer.stop();
    if (!opened) ADD_FAILURE() << "no window opened";
  }
  // The modeller still works on its objects.
  YQM_MAIN.projectMgr->deselectAll();
  YQM_MAIN.projectMgr->selectObj(sheet);
  YqcDuplicate(nullptr, nullptr, nullptr);
  tvtest::processEvents(app, 50);
  YqnTarvoKit* copy = YQM_MAIN.projectMgr->getSelectedObj(-1);
  // The duplicate is expected to be the selection now; getting the sheet itself back would mean
  // that no copy was made.
  EXPECT_TRUE(copy && copy != sheet);
}

}  // namespace

namespace {

bool viewable(Widget shell) {
  if (!shell || !XtIsRealized(shell)) return false;
  XWindowAttributes a;
  // The state is read only if the query succeeded. IsViewable also needs the ancestors to be
  // mapped, so a shell that exists but is not shown does not count.
  return XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &a) && a.map_state == IsViewable;
}

// Xlib ignores the returned value. What matters is that this handler returns, while the default
// one ends the program.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// By the window, which outlives a shell that its close destroys.
bool windowViewable(Display* d, Window w) {
  // Errors of earlier requests are collected first, so they still reach the handler that was
  // installed for them.
  XSync(d, False);
  XErrorHandler previous = XSetErrorHandler(ignoreErrors);
  XWindowAttributes a;
  // Asking about a destroyed window raises an X error and returns 0, which is the ordinary case
  // after a close and counts as not shown.
  bool shown = XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
  // Flushes out late errors while they are still ignored; the handler is process-wide, so the
  // previous one is put back right after.
  XSync(d, False);
  XSetErrorHandler(previous);
  return shown;
}

// A sub-window that greys a control of its owner while it shows.
bool greyedBy(Widget window, Widget control) {
  // Counts as showing while the window is managed or the control is still greyed. A close that
  // hides the window but leaves the control greyed therefore keeps the test waiting until it
  // fails.
  return window && (XtIsManaged(window) || !XtIsSensitive(control));
}

YqxPalette* materialPalette() {
  YqlMaterialEditor* tool = YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL);
  // Null before the Material tool exists, which the callers take to mean that no dialog is open.
  return tool ? tool->getPalette() : nullptr;
}

// A palette menu's dialog, open while its entry is greyed.
Widget paletteDialog(Widget YqxPalette::*dialog, Widget YqxPalette::*entry) {
  // The two member pointers choose which dialog and which menu entry of the palette are looked at,
  // so one function serves the four palette dialogs in the table.
  YqxPalette* palette = materialPalette();
  if (!palette) return nullptr;
  if (palette->*dialog) return palette->*dialog;
  // With the dialog gone but its entry still greyed, the entry itself is returned. Being non-null,
  // it tells the test that the close is not complete.
  return XtIsSensitive(palette->*entry) ? nullptr : palette->*entry;
}

void openPaletteDialog(Widget YqxPalette::*entry) {
  // With a personal palette folder the Material window asks nothing first.
  std::string folder = std::string(getenv("HOME")) + "/.Tarvo2.0";
  // Two calls, as mkdir makes one level at a time; on later calls the folders exist and the
  // failures are ignored.
  mkdir(folder.c_str(), 0755);
  mkdir((folder + "/materials").c_str(), 0755);
  // Comes before the palette is asked for, since the palette belongs to the tool of this window.
  YqcWardrobeMaterial(nullptr, nullptr, nullptr);
  if (YqxPalette* palette = materialPalette()) XtCallCallbacks(palette->*entry, XmNactivateCallback, nullptr);
}

struct Gizmo {
  const char* name;
  void (*open)();
  // Gives the shell while the window shows and null once it is closed; the test waits for both
  // states through it.
  Widget (*shell)();
  // Entries that leave this out run with the sheet selected.
  bool withSelection = true;
};

// Sub-dialogs, the scene toolkit's components and the colour editor: each is
// closed by the window manager, opened again, and closed again.
const Gizmo kGizmos[] = {
    {"Polygon Reduction", [] { YqcChiselerFaces(nullptr, nullptr, nullptr); YqcFacesReduceFace(nullptr, nullptr, nullptr); },
     [] { return yqiFacesReduction && XtIsManaged(yqiFacesReduction) ? yqiFacesReductionShell : (Widget) nullptr; }},
    {"Clipboard", [] { YqcShowClipboard(nullptr, nullptr, nullptr); }, YqcClipboardGetDialog},
    {"Colour editor", [] { YqcWardrobeColor(nullptr, nullptr, nullptr); }, YqcColorGetDialog},
    {"Print", [] { YqcPrint(nullptr, nullptr, nullptr); }, YqcPrintGetDialog},
    // The Potter makes a new object: with the sheet selected it would say
    // that it cannot edit it.
    {"Load Spline", [] { YqcChiselerPotter(nullptr, nullptr, nullptr); YqcLoadSplineInit(0); }, YqcLoadSplineGetDialog,
     false},
    {"Load Settings", [] { YqcLoadSettingsInit(); }, YqcLoadSettingsGetDialog},
    {"New palette", [] { openPaletteDialog(&YqxPalette::paletteNewButton); },
     [] { return paletteDialog(&YqxPalette::newDialog, &YqxPalette::paletteNewButton); }},
    {"Load palette", [] { openPaletteDialog(&YqxPalette::paletteLoadButton); },
     [] { return paletteDialog(&YqxPalette::loadDialog, &YqxPalette::paletteLoadButton); }},
    {"Load material", [] { openPaletteDialog(&YqxPalette::itemLoad); },
     [] { return paletteDialog(&YqxPalette::loadItemDialog, &YqxPalette::itemLoad); }},
    {"Save material", [] { openPaletteDialog(&YqxPalette::itemSave); },
     [] { return paletteDialog(&YqxPalette::saveDialog, &YqxPalette::itemSave); }},
    {"Command", [] { YqcCommandInit(nullptr); }, YqcCommandGetDialog},
    {"Object Rename", [] { YqcObjectRename(nullptr, nullptr, nullptr); }, YqcObjectRenameGetDialog},
    {"Antialiasing", [] { YqcAntialiasing(nullptr, (XtPointer)YQM_MAIN.mainWindow->getViewer(), nullptr); },
     YqcAntialiasingGetDialog},
    {"Transparency", [] { YqcTransparency(nullptr, (XtPointer)YQM_MAIN.mainWindow->getViewer(), nullptr); },
     YqcTransparencyGetDialog},
    {"Background colour", [] { YQM_MAIN.mainWindow->getViewer()->editColor(1); },
     [] {
       // The editor object may exist while its window is hidden, so its visibility is tested
       // before its shell is given.
       YqxColorEditor* editor = YQM_MAIN.mainWindow->getViewer()->getColorEditor();
       return editor && editor->isVisible() ? editor->getShellWidget() : (Widget) nullptr;
     }},
    // Windows that grey their owner while they show: closed, they give it
    // back as their Cancel does (the selector's Cancel closes Load Settings).
    {"Load Settings file selector",
     [] {
       YqcLoadSettingsInit();
       // The second True makes Motif run the toggle's value-changed callbacks, as a click would;
       // without it only the look of the button would change.
       XmToggleButtonSetState(yqiLoadSettingsFromFile, True, True);
     },
     [] { return YqcLoadSettingsGetDialog() ? yqiLoadSettingsSelectorShell : (Widget) nullptr; }},
    {"Folder selector",
     [] {
       YqcPreferencesInit();
       XmToggleButtonSetState(yqiTextureFolderToggle, True, True);
     },
     [] { return greyedBy(yqiFolderSelector, yqiFolderSettingsFrame) ? yqiFolderSelectorShell : (Widget) nullptr; }},
    {"Spot light options",
     [] {
       // The options belong to the Lights window and grey a control in it, so that window is
       // opened first.
       YqcLights(nullptr, nullptr, nullptr);
       YqcSpotLightAttr(nullptr, nullptr, nullptr);
     },
     [] {
       return greyedBy(yqiLightSpotlightOptions, yqiLightSpotLightAttr) ? yqiLightSpotlightOptionsShell
                                                                        : (Widget) nullptr;
     }},
    {"Camera viewpoint name",
     [] {
       YqcCameraControl(nullptr, nullptr, nullptr);
       YqcCameraVantageCreate(nullptr, nullptr, nullptr);
     },
     [] { return greyedBy(yqiCameraNameDialog, yqiCameraCreate) ? yqiCameraNameDialogShell : (Widget) nullptr; }},
};

TEST_F(WindowManagerClose, SubDialogsAndComponentsCloseAndOpenAgain) {
  YqnTarvoKit* sheet = addSheet("gizmoSheet");
  for (const Gizmo& gizmo : kGizmos) {
    SCOPED_TRACE(gizmo.name);
    // The second round shows that the first close left the modeller able to open the window again,
    // for example with no menu entry still greyed.
    for (int round = 0; round < 2; round++) {
      YQM_MAIN.projectMgr->deselectAll();
      if (gizmo.withSelection) YQM_MAIN.projectMgr->selectObj(sheet);
      gizmo.open();
      bool shown = tvtest::processEventsUntil(app, [&] { return viewable(gizmo.shell()); });
      EXPECT_TRUE(shown) << "round " << round;
      // Goes on to the next entry, since there may be no shell to take a display and window from.
      if (!shown) break;
      Widget shell = gizmo.shell();
      // Display and window id are noted before the request, because the close may destroy the
      // shell and make the widget unusable.
      Display* d = XtDisplay(shell);
      Window w = XtWindow(shell);
      askToClose(shell);
      // Both conditions count: the window has to leave the screen, and the modeller's own record
      // of it, the greyed control included, has to be cleared.
      EXPECT_TRUE(tvtest::processEventsUntil(app, [&] { return !windowViewable(d, w) && !gizmo.shell(); }))
          << "round " << round;
    }
  }
  // The sub-windows are closed, but the windows that own them were opened along the way and are
  // closed here through their own cancel functions.
  YqcChiselCancelFaces(nullptr, nullptr, nullptr);
  YqcCancelMaterialEditor(nullptr, nullptr, nullptr);
  YqcChiselCancelPotter(nullptr, nullptr, nullptr);
  YqcCancelLightEditor(nullptr, nullptr, nullptr);
  YqcCancelCameraControl(nullptr, nullptr, nullptr);
  YqcPreferencesCancel(nullptr, nullptr, nullptr);
}

}  // namespace

