// Every entry of the main window's menus, every icon and every key, from one
// table: each press opens its window or changes the scene, checked after
// the press (and not before it); in help mode each shows its topic and
// changes nothing. A command that does nothing fails its row, and an entry
// or icon missing from the table fails too.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SceneTestSetup.h"
#include "SceneTestWindow.h"
#include "WindowClose.h"
#include "YqiMessageBoxes.h"
#include "YqiTitleBar.h"
#include "YqlRenderOptions.h"
#include "YqmHelp.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmMainWindow.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqmXt.h"
#include "YqnTarvoKit.h"
#include "YqxGrid.h"
#include "tvtest/MotifText.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/XEvents.h"

using namespace scenetest;

namespace {

// ---- what the tests look at --------------------------------------------------------------

// A viewable top-level window whose title begins with `prefix`.
bool shown(const std::string& prefix) {
  // The X server is asked, not the toolkit, so windows of other processes such as raypaint count
  // as well. Only direct children of the root are looked at, and the title must be on that child
  // itself.
  Display* d = XtDisplay(YQM_MAIN.shell);
  // Errors of earlier requests arrive here, while the usual handler is still in place to report
  // them.
  XSync(d, False);
  // A window that goes while it is looked at is not an error of ours.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window root, parent, *list = nullptr;
  unsigned n = 0;
  bool found = false;
  XQueryTree(d, DefaultRootWindow(d), &root, &parent, &list, &n);
  for (unsigned i = 0; i < n && !found; i++) {
    XWindowAttributes a;
    // A window destroyed since the query gives 0 here and is passed over. IsViewable leaves out
    // windows that are created but not mapped, so a dialog that exists but is closed does not
    // count.
    if (!XGetWindowAttributes(d, list[i], &a) || a.map_state != IsViewable) continue;
    char* name = nullptr;
    // rfind with position 0 tries the start of the name alone, so "About" is found for a window
    // titled "About Tarvo", but "Tarvo" is not.
    found = XFetchName(d, list[i], &name) && name && std::string(name).rfind(prefix, 0) == 0;
    if (name) XFree(name);
  }
  // The list belongs to the caller of XQueryTree and is null when the root has no children.
  if (list) XFree(list);
  // Xlib reports errors late. This round trip brings in those of the loop while the silent handler
  // is still set; without it they could reach the previous handler, which by default ends the
  // program.
  XSync(d, False);
  XSetErrorHandler(previous);
  return found;
}

int topLevelObjects() {
  int n = 0;
  // The traversal keeps its position in the manager, so it has to be started afresh for each
  // count. Objects with a parent are left out: "a" and "b" grouped under "g" count as 1, not 3.
  manager()->initTraverse();
  while (SoSeparatorKit* kit = manager()->traverseObjects())
    if (!manager()->getParent(kit, nullptr)) n++;
  return n;
}

// The rows read a null result as "no such object", as after Cut or Delete. The cast is not
// checked.
YqnTarvoKit* object(const char* name) { return (YqnTarvoKit*)manager()->getObj(name); }
// A missing object counts as not hidden, so !hidden("b") alone does not prove that "b" still
// exists.
bool hidden(const char* name) { return object(name) && object(name)->isHidden.getValue(); }
YqmTransform* transformTool() { return YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM); }

std::string labelOf(Widget w) { return tvtest::labelText(w); }

// A program of the test installation that notes that it ran.
std::string recorder(const char* program) {
  std::string record = scratch->file(std::string(program) + ".ran");
  // Several rows share a program, as both homepage and manual run netscape. A record left by the
  // earlier row would make the effect seem to be there before the press.
  unlink(record.c_str());
  std::string script = root + "/bin/" + program;
  // The script does nothing but create the empty record file, whose existence is the whole
  // evidence. The quotes keep a path with spaces in one piece.
  tvtest::writeFile(script, "#!/bin/sh\n: > '" + record + "'\n");
  chmod(script.c_str(), 0755);
  return record;
}

// ---- the table -----------------------------------------------------------------------------

struct Row {
  // Compared with XtName of the pressed widget. Icons reach their row through kIconEntries.
  const char* entry;               // the widget's name
  // May be empty, which scene() checks before the call.
  std::function<void()> prepare;   // what the command needs, after the common scene
  // Must be set in every row, since it is called unchecked. It is polled after the press, so it
  // should only look and change nothing.
  std::function<bool()> acted;     // its effect, false before the press
  // A null topic makes the help-mode test skip the row.
  const char* topic;               // its help topic; none: it follows no help-mode rule
  // Run by check() after the wait, whether or not the effect came. The empty default lets most
  // rows leave it out.
  std::function<void()> undo = {}; // puts back what outlasts the next scene
};

std::function<bool()> opens(const char* title) {
  // Only the pointer is captured, so the title has to outlive the table; the rows pass string
  // literals.
  return [title] { return shown(title); };
}
std::function<bool()> ran(const char* program) {
  // The path is worked out when the row is built and must match the one recorder() writes:
  // "netscape" gives netscape.ran in both.
  std::string record = scratch->file(std::string(program) + ".ran");
  return [record] { return tvtest::fileExists(record); };
}
std::function<void()> makeRecorder(const char* program) {
  // Putting the call off until the row is prepared removes the old record just before each press,
  // not once when the table is built.
  return [program] { recorder(program); };
}
std::function<void()> closes(const char* title) {
  return [title] {
    // The window may never have opened if the press failed, and then there is nothing to close.
    if (shown(title)) closeWindowTitled(title, 10);
  };
}
YqlRenderOptions* renderOptions() {
  return YqmToolMgr::toolOf<YqlRenderOptions>(YqmToolMgr::RENDER_OPTIONS);
}
// Shared by the Render row's set-up, which chooses a new name, and its effect, which reads the
// name at each poll.
std::string renderImage;  // the image file the render writes

void nothingSelected() { manager()->deselectAll(); }
void both() { manager()->selectAll(); }
void grouped() {
  group("g", {"a", "b"});
}
// The common scene has two objects with "a" selected, so duplicating makes three, and Undo is seen
// to work when the count is back at two.
void withUndoStep() { manager()->duplicate(); }
void withRedoStep() {
  // Grouping takes the count from 2 to 1 and undoing it brings back 2, so the Redo row starts at 2
  // and waits for 1. This set-up relies on the Undo entry working.
  manager()->selectAll();
  manager()->group();
  press(yqiEditUndo);
}

// A spline surface of one patch, selected.
void surface() { addSelectedSplinePatch(); }
std::function<void()> hilite(YqmTransform::SelectHilite h) {
  // The rows start from a highlight other than the one their entry sets; otherwise the effect
  // would be there before the press.
  return [h] { transformTool()->setSelectHilite(h); };
}
std::function<bool()> hiliteIs(YqmTransform::SelectHilite h) {
  return [h] { return transformTool()->getSelectHilite() == h; };
}

const std::vector<Row>& table() {
  // Built at the first call, not at program start, because ran() reads scratch while the rows are
  // being made. The first call must therefore come after the suite's set-up.
  static const std::vector<Row> rows = {
      // File
      {"nEw", {}, opens("Project Selector"), "Open"},
      {"open", {}, opens("Project Selector"), "Open"},
      {"yqiFileSave", [] { manager()->getProject()->setChanged(1); },
       [] { return !manager()->getProject()->isChanged(); }, "Save"},
      {"yqiFileSaveAs", {}, opens("Project Selector"), "SaveAs"},
      {"yqiFileRevert", {}, [] { return topLevelObjects() == 0; }, "RestoreLastSave"},
      {"yqiFileImport", {}, opens("Load File"), "Import"},
      {"yqiFileExport", {}, opens("Export File"), "Export"},
      {"yqiFilePublish", {}, opens("Export File"), "Publish"},
      {"yqiNotesWidget", {}, opens("Project Notes"), "Notes"},
      {"yqiPrint", {}, opens("Print Dialog"), "Print"},
      {"pushButton1", makeRecorder("Tarvo_install"), ran("Tarvo_install"), nullptr},
      {"pushButton3", makeRecorder("Tarvo_install"), ran("Tarvo_install"), nullptr},
      {"yqiIconize", [] { press(yqiTitleObjectList); },
       [] { return labelOf(yqiIconize) == "Show all Tools" && !shown("Object List"); }, "HideTools",
       [] { press(yqiIconize); }},
      // Edit
      {"yqiEditUndo", withUndoStep, [] { return topLevelObjects() == 2; }, "Undo"},
      {"yqiEditRedo", withRedoStep, [] { return topLevelObjects() == 1; }, "Undo"},
      {"yqiEditCut", {}, [] { return !object("a"); }, "Cut"},
      {"yqiEditCopy",
       [] {
         // The copy holder outlasts a scene, so "b" is put in it first. Finding "a" there
         // afterwards can then only come from the press, which is why "a" is selected again at the
         // end.
         manager()->deselectAll();
         manager()->selectObj("b");
         manager()->copySel(0);
         manager()->deselectAll();
         manager()->selectObj("a");
       },
       [] {
         // Exactly one child is asked for, so a copy that added "a" beside the "b" already held
         // would fail.
         SoSeparator* held = manager()->getCopyHolder();
         return held->getNumChildren() == 1 && held->getChild(0)->getName() == "a";
       },
       "Copy"},
      {"yqiEditPaste", [] { manager()->copySel(0); }, [] { return topLevelObjects() == 3; }, "Paste"},
      {"deLete", {}, [] { return !object("a"); }, "Delete"},
      {"duplicateBtn", {}, [] { return topLevelObjects() == 3; }, "Duplicate"},
      {"selectParent",
       [] {
         // The child is selected, so that "g" as the one selected object shows that the selection
         // moved up.
         grouped();
         manager()->selectObj("a");
       },
       [] { return manager()->getNumSelected() == 1 && manager()->getSelectedObj(0) == object("g"); },
       "SelectParent"},
      {"selectAll", {}, [] { return manager()->getNumSelected() == 2; }, "SelectAll"},
      {"deselectAll", {}, [] { return manager()->getNumSelected() == 0; }, "DeselectAll"},
      {"yqiTitleGroup", both, [] { return topLevelObjects() == 1; }, "Group"},
      {"yqiTitleUngroup",
       [] {
         grouped();
         manager()->selectObj("g");
       },
       [] { return !object("g") && topLevelObjects() == 2; }, "Ungroup"},
      {"thisobject", {}, [] { return hidden("a") && !hidden("b"); }, "Hide"},
      {"everythingElse", {}, [] { return hidden("b") && !hidden("a"); }, "Hide"},
      {"show", [] { manager()->hide(1); }, [] { return !hidden("a"); }, "Show"},
      {"showClipboard", {}, opens("Tarvo Clipboard"), "ShowClipboard", closes("Tarvo Clipboard")},
      // Model: with nothing selected each makes a new object
      {"yqiTitlePrimitives", {}, opens("Primitives"), "Primitives"},
      {"yqiTitlePotter", nothingSelected, opens("Potter"), "Potter"},
      {"yqiTitleSplineSurfer", surface, opens("SplineSurfer"), "SplineSurfer"},
      {"yqiTitleFaces", {}, opens("Face Builder"), "FaceBuilder"},
      {"yqiTitleText3D", nothingSelected, opens("Text3d"), "Text3d"},
      {"yqiTitleText2D", nothingSelected, opens("Text2d"), "Text2d"},
      {"yqiTitleLines", nothingSelected, opens("Lines"), "Lines"},
      {"yqiTitleMerge", both, [] { return topLevelObjects() == 1; }, "Merge"},
      {"yqiTitleMold", {}, opens("Mold"), "Mold"},
      {"yqiTitleSlice", {}, opens("Slice"), "Slice"},
      {"yqiTitleMirror", {}, opens("Mirror"), "Mirror"},
      {"yqiTitleInline", {}, opens("WWWInline"), "WWWInline"},
      // Attribute
      {"yqiTitleShading", {}, opens("Display Style"), "DisplayStyle"},
      {"yqiTitleColor", {}, opens("Color Editor"), "Color", closes("Color Editor")},
      {"yqiTitleMaterial", {}, opens("MaterialEditor"), "Material"},
      {"yqiTitleTexture", {}, opens("TextureEditor"), "Texture"},
      {"transform", {}, opens("Transform"), "Transform"},
      {"yqiTitleStatistics", {}, opens("Complexity"), "Complexity"},
      {"yqiTitleLod", {}, opens("Level Of Detail"), "LevelOfDetail"},
      {"yqiTitleAnchor", {}, opens("WWWAnchor"), "WWWAnchor"},
      // Scene
      {"yqiTitleObjectList", {}, opens("Object List"), "ObjectList"},
      {"yqiLightsMenu", {}, opens("Lights"), "Lights"},
      {"yqiEnvironmentMenu", {}, opens("Environment Editor"), "Environment"},
      {"yqiTitleCameraControl", {}, opens("Camera Viewpoints"), "CameraViewpoints"},
      {"yqiBackgroundImageMenu", {}, opens("Background Image"), "Background"},
      {"yqiFootlampRenderOptions", {}, opens("Render Options"), "RenderOptions"},
      {"yqiFootlampRenderProcessSheet", {}, opens("Render Process Sheet"), "RenderProcessSheet"},
      {"yqiFootlampTestRender", {}, opens("raypaint"), "TestRender", closes("raypaint")},
      // Render writes the image file.
      {"yqiFootlampRender",
       [] {
         // A new image of its own in the scratch folder: the test render may
         // still write its image.
         static int run = 0;
         // The folder and its flag are set together with the file name, so that the image lands
         // where the row's effect looks for it. snprintf cuts a path longer than the field and
         // still ends it with a null.
         snprintf(renderOptions()->imageDir, sizeof renderOptions()->imageDir, "%s", scratch->path().c_str());
         renderOptions()->imageDirSet = 1;
         // The names run render1.rgb, render2.rgb and so on. The set-up runs again in the
         // help-mode test, and an image left from the first run would count as an effect already
         // there.
         renderImage = "render" + std::to_string(++run) + ".rgb";
         renderOptions()->setImageFile(renderImage.c_str());
       },
       [] { return tvtest::fileExists(scratch->file(renderImage)); }, "Render"},
      {"yqiTitleVRBrowser", makeRecorder("vrmlpreview"), ran("vrmlpreview"), nullptr},
      // Options
      {"front", {}, opens("Front"), "Viewer", closes("Front")},
      {"right", {}, opens("Right"), "Viewer", closes("Right")},
      {"top", {}, opens("Top"), "Viewer", closes("Top")},
      {"back", {}, opens("Back"), "Viewer", closes("Back")},
      {"left", {}, opens("Left"), "Viewer", closes("Left")},
      {"bottom", {}, opens("Bottom"), "Viewer", closes("Bottom")},
      {"examiner", {}, opens("Examiner"), "Viewer", closes("Examiner")},
      {"walk", {}, opens("Walk"), "Viewer", closes("Walk")},
      {"fly", {}, opens("Fly"), "Viewer", closes("Fly")},
      {"yqiTitleSelectManip", hilite(YqmTransform::BOX), hiliteIs(YqmTransform::MANIP), "SelectionHighlight"},
      {"yqiTitleSelectTball", hilite(YqmTransform::BOX), hiliteIs(YqmTransform::TRACKBALL), "SelectionHighlight"},
      {"yqiTitleSelectHilite", hilite(YqmTransform::MANIP), hiliteIs(YqmTransform::BOX), "SelectionHighlight",
       hilite(YqmTransform::MANIP)},
      {"yqiTitleSelectNone", hilite(YqmTransform::MANIP), hiliteIs(YqmTransform::NONE), "SelectionHighlight",
       hilite(YqmTransform::MANIP)},
      {"yqiTitleSnapToGrid", [] { YqxGrid::setSnapToGrid(0); }, [] { return YqxGrid::_sSnapToGrid != 0; },
       "GridOptions", [] { YqxGrid::setSnapToGrid(0); }},
      {"yqiSettingsGrid", {}, opens("Grid Options"), "GridOptions"},
      {"yqiFootlampImageUtil", {}, opens("Image Utilities"), "ImageUtilities"},
      {"yqiSettingsShowInfo", [] { YQM_MAIN.info->showWindow(1); }, [] { return !YQM_MAIN.info->isShown(); },
       "ShowInfo", [] { YQM_MAIN.info->showWindow(1); }},
      {"yqiSettingsShowIcons", [] { YQM_MAIN.iconMenu->showWindow(1); },
       [] { return !YQM_MAIN.iconMenu->isShown(); }, "ShowIcons", [] { YQM_MAIN.iconMenu->showWindow(1); }},
      {"yqiSettingsPreferences", {}, opens("Preferences"), "Preferences"},
      // Help
      {"gethelpOnContext", {}, opens("About"), nullptr},
      {"gethelpOnTopic", {}, opens("Cue Cards on Topic"), nullptr},
      {"gethelpOnHelp", {}, opens("About Help"), nullptr},
      {"helpmode", {}, [] { return YQM_MAIN.help->isHelpMode() != 0; }, nullptr,
       [] { YQM_MAIN.help->setHelpMode(0); }},
      {"tutorial", {}, opens("About Tutorial"), nullptr},
      {"manual", makeRecorder("netscape"), ran("netscape"), nullptr},
      {"gethelpOnTarvo", {}, opens("About Tarvo"), nullptr},
      {"gethelpOnPhilosophy", {}, opens("About YQI"), nullptr},
      {"homepage", makeRecorder("netscape"), ran("netscape"), nullptr},
      {"yqiTitleSupport", makeRecorder("Tarvo_support"), ran("Tarvo_support"), "ProductSupport"},
  };
  // The vector lives until the program ends and is not changed, so the row pointers that rowFor()
  // gives out stay valid.
  return rows;
}

// The icons that do what a menu entry does, and the icons of their own.
const std::map<std::string, std::string> kIconEntries = {
    {"text2dIcon", "yqiTitleText2D"},       {"text3dIcon", "yqiTitleText3D"},
    {"potterIcon", "yqiTitlePotter"},       {"splineSurferIcon", "yqiTitleSplineSurfer"},
    {"facebuilderIcon", "yqiTitleFaces"},   {"sliceIcon", "yqiTitleSlice"},
    {"mirrorIcon", "yqiTitleMirror"},       {"lineIcon", "yqiTitleLines"},
    {"moldIcon", "yqiTitleMold"},           {"importIcon", "yqiFileImport"},
    {"exportIcon", "yqiFileExport"},        {"lodIcon", "yqiTitleLod"},
    {"anchorIcon", "yqiTitleAnchor"},       {"vrmlIcon", "yqiTitleVRBrowser"},
    {"lightsIcon", "yqiLightsMenu"},        {"textureIcon", "yqiTitleTexture"},
    {"transformIcon", "transform"},         {"complexityIcon", "yqiTitleStatistics"},
    {"inlineIcon", "yqiTitleInline"},       {"cameraIcon", "yqiTitleCameraControl"},
    {"testRenderIcon", "yqiFootlampTestRender"}, {"snapGridIcon", "yqiTitleSnapToGrid"},
    {"saveIcon", "yqiFileSave"},            {"redoIcon", "yqiEditRedo"},
    {"undoIcon", "yqiEditUndo"},            {"cutIcon", "yqiEditCut"},
    {"duplicateIcon", "duplicateBtn"},      {"objectlistIcon", "yqiTitleObjectList"},
    {"groupIcon", "yqiTitleGroup"},         {"primitivesIcon", "yqiTitlePrimitives"},
    {"materialIcon", "yqiTitleMaterial"},
};
// The Hide icon hides the unselected objects.
const Row kHideIcon = {"hideIcon", {}, [] { return hidden("b") && !hidden("a"); }, "Hide"};
// Exit ends the program: the tests of the installed program close it.
const std::set<std::string> kNotPressed = {"exit"};

const Row* rowFor(const std::string& name) {
  // hideIcon has a row of its own because it hides "b" and leaves "a", unlike the thisobject
  // entry.
  if (name == kHideIcon.entry) return &kHideIcon;
  // An icon is looked up under its menu entry's name: "cutIcon" becomes "yqiEditCut" and finds
  // that row. A name that is not in the map is searched for as it is.
  auto icon = kIconEntries.find(name);
  const std::string& entry = icon == kIconEntries.end() ? name : icon->second;
  for (const Row& row : table())
    if (entry == row.entry) return &row;
  // Null is how a widget without a row shows up; the tests for presses and keys fail on it.
  return nullptr;
}

// ---- pressing ------------------------------------------------------------------------------

void collect(Widget menu, std::vector<Widget>& out) {
  WidgetList children = nullptr;
  Cardinal count = 0;
  // The child list is the menu's own storage: it is not freed, and is valid only while the menu's
  // children stay as they are.
  XtVaGetValues(menu, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++) {
    Widget w = children[i], sub = nullptr;
    if (XmIsCascadeButton(w) || XmIsCascadeButtonGadget(w)) {
      XtVaGetValues(w, XmNsubMenuId, &sub, nullptr);
      // Pull-right menus are followed to any depth, and the cascade itself is not listed, as
      // pressing it would only open its menu. Labels and separators match neither branch and drop
      // out.
      if (sub) collect(sub, out);
    } else if (XmIsPushButton(w) || XmIsPushButtonGadget(w) || XmIsToggleButton(w) ||
               XmIsToggleButtonGadget(w)) {
      out.push_back(w);
    }
  }
}

std::vector<Widget> menuEntries() {
  std::vector<Widget> entries;
  // The entries are read from the live menu bar, so one newly added to these menus is tested
  // without being named here, and fails until it has a row.
  for (Widget cascade : {yqiTitleFile, yqiTitleEdit, yqiTitleModel, yqiTitleAttribute, yqiTitleScene,
                         yqiTitleOptions, yqiTitleHelp}) {
    Widget menu = nullptr;
    XtVaGetValues(cascade, XmNsubMenuId, &menu, nullptr);
    if (menu) collect(menu, entries);
  }
  return entries;
}

std::vector<Widget> icons() {
  std::vector<Widget> found;
  WidgetList children = nullptr;
  Cardinal count = 0;
  // The Save icon serves only as a way to the bar that holds it: all push and toggle buttons
  // beside it are taken, so a new icon is found too.
  XtVaGetValues(XtParent(yqiIconSave), XmNchildren, &children, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++)
    if (XmIsPushButton(children[i]) || XmIsToggleButton(children[i])) found.push_back(children[i]);
  return found;
}

bool isToggle(Widget w) { return XmIsToggleButton(w) || XmIsToggleButtonGadget(w); }

// A toggle is pressed into its other state (a radio entry into "on").
void pressEntry(Widget w) {
  if (!isToggle(w)) {
    press(w);
    return;
  }
  // This value stays if the widget sets nothing, and the toggle is then treated as an ordinary one
  // that flips.
  unsigned char kind = XmN_OF_MANY;
  XtVaGetValues(w, XmNindicatorType, &kind, nullptr);
  bool radio = kind == XmONE_OF_MANY || kind == XmONE_OF_MANY_ROUND || kind == XmONE_OF_MANY_DIAMOND;
  // The last True runs the callbacks as a user's press would. A flip takes snap to grid from off
  // to on, while a radio entry is set on whatever its state, since pressing one never turns it
  // off.
  XmToggleButtonSetState(w, radio ? True : !XmToggleButtonGetState(w), True);
}

// Three-button questions ("Save changes...?") are answered "Don't Save".
void answerThreeButtons(XtPointer, XtIntervalId*) {
  // The box may exist without a question waiting, so the selection is tested too: -1 means that no
  // button has been chosen yet.
  if (yqiConfirmBox3 && YqButtonSelection == -1) YqcConfirmButton2CB(nullptr, nullptr, nullptr);
  // An Xt time-out fires once, so it has to be set again each time to catch the questions of later
  // rows.
  XtAppAddTimeOut(app, 20, answerThreeButtons, nullptr);
}

class Commands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    start();
    // Needs the application context, so it follows start(). One call serves the whole suite, as
    // the time-out renews itself.
    XtAppAddTimeOut(app, 20, answerThreeButtons, nullptr);
    // The render programs of the staged tree.
    for (const char* program : {"rayshade", "raypaint", "fromutah"})
      symlink(tvtest::stagePath(std::string("bin/") + program).c_str(), (root + "/bin/" + program).c_str());
  }
  void TearDown() override {
    // A failed assertion can leave help mode on, and the next test's presses would then show
    // topics in place of acting.
    if (YQM_MAIN.help->isHelpMode()) YQM_MAIN.help->setHelpMode(0);
    YqmXt::closeWindows({});
  }

  // The common scene: objects "a" and "b", "a" selected, nothing unsaved;
  // then what the row's set-up does.
  static void scene(const Row& row) {
    YqmXt::closeWindows({});
    for (const char* title : {"About", "Cue Cards on Topic"})
      if (shown(title)) closeWindowTitled(title, 5);
    // Windows are closed before the scene is replaced, so no tool is left open on objects of the
    // last row.
    newScene();
    addObject("a");
    addObject("b", 3);
    manager()->selectObj("a");
    // Whatever the new objects set going is finished before the changed flag is cleared; done
    // later, it could mark the project as changed again.
    tvtest::processEvents(app, 50);
    // A clean project keeps the question about saving out of most rows. A row that needs unsaved
    // changes sets the flag itself, as yqiFileSave does.
    manager()->getProject()->setChanged(0);
    if (row.prepare) row.prepare();
    tvtest::processEvents(app, 50);
  }

  // Presses the entry by `how` and checks the row's effect.
  static void check(Widget w, const Row& row, const std::function<void()>& how) {
    SCOPED_TRACE(XtName(w));
    scene(row);
    // Without this a command that does nothing would pass whenever its effect was already there. A
    // failure leaves only this function, so the calling loop goes on to the next widget.
    ASSERT_FALSE(row.acted()) << "the effect is there before the press";
    how();
    // The effect is polled, not read once, since programs started by a press and the render need
    // time of their own. The limit is reached only when a row fails.
    EXPECT_TRUE(waitFor(row.acted, 30000)) << "the press did nothing it should; last message: " << lastMessage();
    if (row.undo) row.undo();
  }

  static std::vector<Widget> everything() {
    std::vector<Widget> all = menuEntries();
    std::vector<Widget> bar = icons();
    all.insert(all.end(), bar.begin(), bar.end());
    return all;
  }
};

TEST_F(Commands, EveryMenuEntryAndIconHasARowAndActs) {
  std::vector<Widget> all = everything();
  // Guards the walk itself: if the menus or the bar gave no widgets, the loop would check nothing
  // and still pass.
  EXPECT_GT(all.size(), 120u);
  for (Widget w : all) {
    std::string name = XtName(w);
    if (kNotPressed.count(name)) continue;
    const Row* row = rowFor(name);
    // Unlike a failure inside check(), this one ends the test, so the first widget without a row
    // hides any that follow.
    ASSERT_NE(row, nullptr) << name << " has no row";
    check(w, *row, [w] { pressEntry(w); });
  }
}

TEST_F(Commands, InHelpModeEachShowsItsTopicAndChangesNothing) {
  for (Widget w : everything()) {
    std::string name = XtName(w);
    const Row* row = rowFor(name);
    // A widget without a row is passed over here, because the test above already fails for it.
    if (kNotPressed.count(name) || !row || !row->topic) continue;
    SCOPED_TRACE(name);
    scene(*row);
    // Switched on only after the scene is ready: some set-ups press entries themselves, as
    // withRedoStep() does with Undo, and in help mode those presses would only show a topic.
    YQM_MAIN.help->setHelpMode(1);
    YQM_MAIN.help->help("Help");  // a topic the row's is not
    ASSERT_FALSE(row->acted());
    pressEntry(w);
    // There is no condition to wait for when nothing should happen, so a short run of events gives
    // a wrong action the chance to show.
    tvtest::processEvents(app, 50);
    EXPECT_EQ(YQM_MAIN.help->lastTopic(), row->topic);
    EXPECT_FALSE(row->acted()) << "help mode changes nothing";
    YQM_MAIN.help->setHelpMode(0);
    // The press flipped the button while the setting behind it stayed as it was. It is flipped
    // back, with False so that no callback runs and changes the setting.
    if (isToggle(w)) XmToggleButtonSetState(w, !XmToggleButtonGetState(w), False);
  }
}

// xdotool's name of the key an entry shows: "Ctrl+Shift+P" is ctrl+shift+p.
std::string keysOf(Widget w) {
  std::string text = tvtest::compoundText(w, XmNacceleratorText);
  // Only combinations are put in lower case. The name of a single key keeps its capitals, because
  // X key names depend on them: "Delete" is a key and "delete" is not.
  if (text.find('+') != std::string::npos)
    for (char& c : text) c = (char)tolower(c);
  return text;
}

TEST_F(Commands, EveryKeyActsAsItsEntry) {
  int pressed = 0;
  for (Widget w : menuEntries()) {
    std::string name = XtName(w), keys = keysOf(w);
    // Entries that show no key give an empty string and are left to the other tests.
    if (keys.empty() || kNotPressed.count(name)) continue;
    const Row* row = rowFor(name);
    ASSERT_NE(row, nullptr) << name;
    // The key replaces only the press; scene, effect and undo are those of the menu entry.
    // menuKey() answers with an empty string when it succeeds, so any text it returns appears in
    // the failure.
    check(w, *row, [&] { EXPECT_EQ(menuKey(name.c_str(), keys.c_str()), "") << keys; });
    pressed++;
  }
  // If the key texts could not be read, every entry would be skipped and the loop would pass
  // without pressing anything.
  EXPECT_GT(pressed, 30);
}

}  // namespace
