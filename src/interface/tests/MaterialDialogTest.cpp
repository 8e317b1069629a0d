// The Material window and the Color editor in the running modeller on the
// test display, driven through the callbacks and events of their real
// widgets: opening, the palette view, binding, photo-real values, the
// editors and their undo, the colour editor and the window settings.
#include <gtest/gtest.h>
#include <Inventor/Xt/SoXtMaterialEditor.h>
#include <Inventor/Xt/SoXtRenderArea.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <X11/Xutil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "SoXtMaterialEditorGizmo.h"
#include "SoXtMaterialPaletteGizmo.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcFaceBuilder.h"
#include "YqcMaterialEditor.h"
#include "YqiMessageBoxes.h"
#include "YqiTitleBar.h"
#include "YqlMaterialEditor.h"
#include "YqlPhotorealEditor.h"
#include "YqmError.h"
#include "YqmHelp.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqmXt.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YqsFaces.h"
#include "YqtBoxManip.h"
#include "YqtFacesManip.h"
#include "YqtUndo.h"
#include "YqtUndoData.h"
#include "YqxColorEditor.h"
#include "YqxPalette.h"
#include "sgwidgets/SgThumbWheel.h"
#include "tvtest/MotifText.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

// A material that counts how often it is asked its name.
class CountingMaterial : public SoMaterial {
  SO_NODE_HEADER(CountingMaterial);

 public:
  // One count covers all instances, as the test puts several of these materials in the scene. It
  // is set to zero after the first step of a drag, so it shows only what the later steps ask.
  static int asked;
  // Registers the type as a child of SoMaterial, so it can stand wherever a kit expects a
  // material. It has to run once, before the first instance is made; the test checks for a bad
  // type first.
  static void initClass() { SO_NODE_INIT_CLASS(CountingMaterial, SoMaterial, "Material"); }
  CountingMaterial() { SO_NODE_CONSTRUCTOR(CountingMaterial); }
  SbName getName() const override {
    asked++;
    return SoMaterial::getName();
  }

 private:
  // Nodes are reference counted, so the last unref deletes them. A private destructor keeps them
  // off the stack and away from a direct delete.
  ~CountingMaterial() override {}
};
SO_NODE_SOURCE(CountingMaterial);
int CountingMaterial::asked = 0;

namespace {

tvtest::ScratchDir* scratch;
XtAppContext app;
// A reference to the list that the box answerer fills, not a copy, so clearing it here clears what
// boxSaid searches.
std::vector<std::string>& messages = boxMessages();
// Replies for the question boxes, to be queued before the call that asks. In these tests 0 is
// "Yes", 1 is "No" and -1 is a box closed without a choice.
std::deque<int>& answers = boxAnswers();
bool said(const std::string& part) { return boxSaid(part); }

YqlMaterialEditor* tool() { return YqmToolMgr::toolOf<YqlMaterialEditor>(YqmToolMgr::MATERIAL); }
YqlPhotorealEditor* photoreal() { return YqmToolMgr::toolOf<YqlPhotorealEditor>(YqmToolMgr::PHOTOREAL); }
YqsFaces* faces() { return YqmToolMgr::toolOf<YqsFaces>(YqmToolMgr::FACES); }

// Runs the activate callbacks directly, with a null event. XtCallCallbacks pays no heed to whether
// the widget is sensitive, so a test that cares about greyed controls has to check XtIsSensitive
// itself.
void activate(Widget w) {
  XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
  XtCallCallbacks(w, XmNactivateCallback, &call);
}

// XmScaleSetValue moves the slider but runs no callbacks, so they are called here with the same
// value. The reason picks the list: XmCR_DRAG runs the drag callbacks, as in the middle of a drag,
// and the default runs the value-changed ones, as at its end.
void moveSlider(Widget scale, int value, int reason = XmCR_VALUE_CHANGED) {
  XmScaleSetValue(scale, value);
  XmScaleCallbackStruct call = {};
  call.reason = reason;
  call.value = value;
  XtCallCallbacks(scale, reason == XmCR_DRAG ? XmNdragCallback : XmNvalueChangedCallback, &call);
}

// Replaces the whole text and then runs the activate callbacks, as pressing Enter in the field
// would.
void type(Widget field, const char* text) {
  XmTextFieldSetString(field, (char*)text);
  activate(field);
}

// Motif hands back an allocated copy that the caller must free, so the text is moved to a string
// first. XtFree accepts null.
std::string text(Widget field) {
  char* t = XmTextFieldGetString(field);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// An event as the server would deliver it, through the toolkit's dispatch.
void dispatch(Widget w, int eventType, int x = 5, int y = 5, unsigned state = 0, Time time = 1000) {
  // Starts from zeroes, so whatever is not set below is 0. The widget must be realized already,
  // since its window tells the toolkit where the event goes.
  XEvent e = {};
  e.xany.type = eventType;
  e.xany.display = XtDisplay(w);
  e.xany.window = XtWindow(w);
  e.xany.serial = NextRequest(XtDisplay(w));  // the toolkit keeps only events with a serial
  // Each event type keeps its coordinates in its own member of the union, so the place, state and
  // time have to be written through the member that fits.
  if (eventType == MotionNotify) {
    e.xmotion.x = x, e.xmotion.y = y, e.xmotion.state = state, e.xmotion.time = time;
  } else if (eventType == ButtonPress || eventType == ButtonRelease) {
    e.xbutton.x = x, e.xbutton.y = y, e.xbutton.button = Button1, e.xbutton.state = state,
    e.xbutton.time = time;
  } else if (eventType == LeaveNotify) {
    e.xcrossing.x = x, e.xcrossing.y = y;
  }
  XtDispatchEvent(&e);
}

YqnTarvoKit* addPrimitive(const char* name) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  kit->setPart("shape", new SoCube);
  YQM_MAIN.projectMgr->addObj(kit, name, nullptr);
  return kit;
}

// A unit cube of twelve triangles as a Faces object.
YqnTarvoKit* addCube(const char* name) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  points.setNum(8);
  // The low three bits of the index choose the corner: bit 0 is x, bit 1 is y and bit 2 is z.
  // Point 5, binary 101, is therefore (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; i++) points.set1Value(i, i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
  // Twelve strips of one triangle each, ended by -1: 12 times 4 gives the 48 values. Two triangles
  // in a row make one side, so 0 2 1 and 1 2 3 together cover the side at z = -0.5.
  static const int32_t tris[48] = {0, 2, 1, -1, 1, 2, 3, -1, 4, 5, 6, -1, 5, 7, 6, -1, 0, 1, 4, -1, 1, 5, 4, -1,
                                   2, 6, 3, -1, 3, 6, 7, -1, 0, 4, 2, -1, 2, 4, 6, -1, 1, 3, 5, -1, 3, 7, 5, -1};
  SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
  shape->coordIndex.setValues(0, 48, tris);
  kit->setPart("shape", shape);
  YQM_MAIN.projectMgr->addObj(kit, name, nullptr);
  return kit;
}

// Leaves just this object selected, or nothing when given null. The events are handled before it
// returns, so that the windows can follow the new selection before a test looks at them.
void select(SoSeparatorKit* kit) {
  YQM_MAIN.projectMgr->deselectAll();
  if (kit) YQM_MAIN.projectMgr->selectObj(kit);
  tvtest::processEvents(app, 30);
}

// The TRUE makes the part if the kit does not have it yet, so the result can be used without a
// null check. Two objects may return the same node, which several tests rely on.
SoMaterial* materialOf(YqnTarvoKit* kit) { return (SoMaterial*)kit->getPart("appearance.material", TRUE); }

// The label of the step at index -1, which the tests read right after a change to see what it
// recorded. It is empty when there is no step or the step has no label.
std::string undoLabel() {
  YqtUndoData* step = YqtUndo::getData(1, -1);
  return step && step->label ? step->label : "";
}

int undoCount() {
  // Counts up from index 0 until there is no step, and stops at 100. Comparisons such as "steps +
  // 1" therefore hold only while the list is shorter than that.
  int n = 0;
  while (YqtUndo::getData(1, n) && n < 100) n++;
  // Set SHOW_UNDO in the environment to list the labels of the steps when a count is not the
  // expected one.
  if (getenv("SHOW_UNDO"))
    for (int i = 0; i < n; i++) fprintf(stderr, "undo %d: %s\n", i, YqtUndo::getData(1, i)->label);
  return n;
}

std::string stringOf(Widget label) { return tvtest::labelText(label); }

class MaterialDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static, so the X server lives until the program ends and serves the whole suite, not just
    // this function.
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    std::string root = useTestInstallation(*scratch);
    // The installation lies in the scratch directory. The materials subsystem is linked into it
    // from the stage before the modeller starts, so that the modeller can find the system palettes
    // there.
    mkdir((root + "/subsystems").c_str(), 0755);
    symlink(tvtest::stagePath("subsystems/materials").c_str(), (root + "/subsystems/materials").c_str());
    app = startTarvo();
    startAnsweringBoxes(app);
  }
  // One modeller serves all the tests, so objects, windows and the undo list carry over from one
  // to the next. Only the messages, the queued answers and the selection start afresh; anything
  // else a test changes it has to put back, or the next one must cope with it.
  void SetUp() override {
    messages.clear();
    answers.clear();
    select(nullptr);
  }
  // Chooses the menu entry only when the window is not there, so every test can call it whether or
  // not an earlier one left the window open.
  static void open() {
    if (!YqcMaterialEditorGetDialog()) activate(yqiTitleMaterial);
    ASSERT_TRUE(tvtest::processEventsUntil(app, [] { return YqcMaterialEditorGetDialog() != nullptr; }));
    tvtest::processEvents(app, 50);
  }
};

TEST_F(MaterialDialog, MenuEntryIconAndKeyOpenTheEditorOnce) {
  char* accelerator = nullptr;
  XtVaGetValues(yqiTitleMaterial, XmNaccelerator, &accelerator, nullptr);
  ASSERT_NE(accelerator, nullptr);
  // The layout's "Ctrl <Key> m" in the form Motif reads.
  EXPECT_STREQ(accelerator, "Ctrl <Key>m");
  open();
  Widget shell = YqcMaterialEditorGetDialog();
  // Titled by its layout; the title then follows the edited object.
  XmString title = nullptr;
  // Motif returns a copy of a compound string resource, so both it and the text taken from it are
  // freed below.
  XtVaGetValues(yqiMaterialEditor, XmNdialogTitle, &title, nullptr);
  char* titleText = nullptr;
  XmStringGetLtoR(title, XmFONTLIST_DEFAULT_TAG, &titleText);
  EXPECT_STREQ(titleText, "Material Editor");
  XtFree(titleText);
  XmStringFree(title);
  Dimension w = 0, h = 0;
  int minW = 0, minH = 0;  // a shell's minimum size is an int resource
  XtVaGetValues(yqiMaterialEditor, XmNwidth, &w, XmNheight, &h, nullptr);
  XtVaGetValues(shell, XmNminWidth, &minW, XmNminHeight, &minH, nullptr);
  EXPECT_EQ(w, 472);
  EXPECT_EQ(h, 584);
  EXPECT_EQ(minW, 466);
  EXPECT_EQ(minH, 567);
  EXPECT_TRUE(tool()->active);
  EXPECT_TRUE(photoreal()->active);
  // Kept to compare after the second opening: if the palette manager were built again, it would
  // have another top widget.
  Widget menuBar = tool()->getPalette()->topWidget;
  activate(yqiIconMaterial);  // already open: only raised
  tvtest::processEvents(app, 30);
  EXPECT_EQ(YqcMaterialEditorGetDialog(), shell);
  EXPECT_EQ(tool()->getPalette()->topWidget, menuBar) << "the palette manager is built once";
  activate(yqiMaterialCloseButton);
  EXPECT_EQ(YqcMaterialEditorGetDialog(), nullptr);
  EXPECT_FALSE(tool()->active);
  EXPECT_FALSE(photoreal()->active);
}

TEST_F(MaterialDialog, TheFirstSystemPaletteShowsItsSpheres) {
  open();
  YqxPalette* palette = tool()->getPalette();
  ASSERT_GE(palette->getCurrent(), 0);
  EXPECT_STREQ(palette->getPaletteName(), "Tarvo_metal");
  EXPECT_EQ(stringOf(yqiMaterialPaletteLabel1), "palette: Tarvo_metal");
  EXPECT_EQ(stringOf(yqiMaterialPaletteLabel2), "System Palette (Read only)");
  palette->switchPalette(palette->getCurrent());  // as choosing it in the Palette menu
  SoXtMaterialPaletteGizmo* view = tool()->getPaletteView();
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view->getLabel(), "6 materials found.");
  std::set<std::string> names;
  // The names go into a set because the test fixes which materials are found, not the order of
  // their spheres.
  for (int i = 0; i < 6; i++) names.insert(view->slotName(i));
  EXPECT_EQ(names, (std::set<std::string>{"brass", "chrome", "copper", "gold", "silver", "steel"}));
  EXPECT_EQ(view->slotName(6), "<empty>");
  // The frame shows lit spheres: more than the background and grid colours.
  Widget area = view->getRenderArea()->getNormalWidget();
  // Draws at once instead of waiting for a redraw event. XSync then waits until the server has
  // carried out the drawing, as the image read below would otherwise show an unfinished frame;
  // False keeps the queued events.
  view->getRenderArea()->render();
  XSync(XtDisplay(area), False);
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  ASSERT_GT(w, 10);
  XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 0, 0, w, h, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  std::set<unsigned long> colours;
  // Every third pixel in both directions is enough: a shaded sphere gives many tones, while a
  // blank frame with its grid stays far below the limit of 20.
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w; x += 3) colours.insert(XGetPixel(image, x, y));
  XDestroyImage(image);
  EXPECT_GT(colours.size(), 20u) << "the palette frame is blank";
}

TEST_F(MaterialDialog, FortyFilesShowThirtyFiveAndOneEmptySphere) {
  open();
  tvtest::ScratchDir folder;
  // The palette has 36 places, numbered from 0, and fills at most 35. With 40 files the places 0
  // to 34 hold a material and place 35 stays empty.
  for (int i = 0; i < 40; i++)
    folder.write("m" + std::to_string(i), "#Inventor V2.1 ascii\nMaterial { diffuseColor 0.5 0.1 0.1 }\n");
  // A hidden file must not be taken as a material; its name would fail the check for a leading "m"
  // below.
  folder.write(".hidden", "#Inventor V2.1 ascii\nMaterial {}\n");
  SoXtMaterialPaletteGizmo* view = tool()->getPaletteView();
  view->setPalette(folder.path().c_str(), "forty");
  EXPECT_STREQ(view->getLabel(), "35 materials found.");
  EXPECT_EQ(view->slotName(35), "<empty>");
  // Only the first letter is checked, since which 35 of the 40 files are shown is left open.
  for (int i = 0; i < 35; i++) EXPECT_EQ(view->slotName(i)[0], 'm');
  // The view is shared by the whole suite, so it goes back to the system palette before the
  // scratch folder disappears.
  view->setPalette(tool()->getPalette()->getPalettePath(), "Tarvo_metal");
}

// Palette folders hold files from anywhere: items Inventor's reader cannot
// take are left out, the window goes on, and a chosen one is told by name.
TEST_F(MaterialDialog, HostileItemsOfAPaletteAreLeftOut) {
  open();
  tvtest::ScratchDir folder;
  const std::string header = "#Inventor V2.1 ascii\n";
  folder.write("a_good", header + "Material { diffuseColor 0.5 0.1 0.1 }\n");
  // A node type name of 400 letters. The path is kept, because the same file is read again below
  // by its name to get the error message.
  std::string longName = folder.write("b_long", header + std::string(400, 'M') + " { }\n");
  // The length is given because a string made from the literal alone would end at its first zero
  // byte. The 16 bytes are three zeroes, the twelve characters of the text and the zero that ends
  // the literal.
  folder.write("c_nul", header + std::string("\0\0\0Material {}\n", 16));
  // A readable material comes first and the cube after it is broken. The file is left out as a
  // whole, not taken for the part that could be read.
  folder.write("d_broken", header + "Material { diffuseColor 0.1 0.2 0.3 }\nCube { width [ }\n");
  // A number of 300 digits, far beyond the range of a float.
  folder.write("e_number", header + "Material { shininess " + std::string(300, '7') + " }\n");
  SoXtMaterialPaletteGizmo* view = tool()->getPaletteView();
  view->setPalette(folder.path().c_str(), "hostile");
  // Five files were written, but only the good one counts, and it takes the first place, with no
  // gaps kept for the others.
  EXPECT_STREQ(view->getLabel(), "1 materials found.");
  EXPECT_EQ(view->slotName(0), "a_good");
  messages.clear();
  tool()->readMaterial(longName.c_str());
  EXPECT_TRUE(said("ERROR: Could not read in material data from file: " + longName));
  view->setPalette(tool()->getPalette()->getPalettePath(), "Tarvo_metal");
}

TEST_F(MaterialDialog, HoverClickAndDoubleClickOnTheSpheres) {
  open();
  YqnTarvoKit* kit = addPrimitive("hoverCube");
  select(kit);
  SoXtMaterialPaletteGizmo* view = tool()->getPaletteView();
  Widget area = view->getRenderArea()->getNormalWidget();
  Dimension w = 0, h = 0;
  XtVaGetValues(area, XmNwidth, &w, XmNheight, &h, nullptr);
  // The middle of a sphere's cell in a grid of six by six. With a width of 600, slot 2 is at 2 *
  // 600 / 6 + 600 / 12 = 250; slot 35 is in the last column of the last row.
  auto at = [&](int slot, int& x, int& y) {
    x = (slot % 6) * w / 6 + w / 12;
    y = (slot / 6) * h / 6 + h / 12;
  };
  // Hands the event straight to the view, past the toolkit's dispatch. The times are chosen by the
  // test, so whether two presses make a double click does not depend on how fast it runs.
  auto event = [&](int type, int slot, Time time) {
    int x, y;
    at(slot, x, y);
    XEvent e = {};
    e.type = type;
    if (type == MotionNotify) e.xmotion.x = x, e.xmotion.y = y, e.xmotion.time = time;
    else e.xbutton.x = x, e.xbutton.y = y, e.xbutton.button = Button1, e.xbutton.time = time;
    view->handleEvent(&e);
  };
  event(MotionNotify, 2, 10);
  EXPECT_EQ(view->getPointerSlot(), 2);
  EXPECT_EQ(view->getLabel(), view->slotName(2));
  // Places beyond the area (a grab reports them) change nothing.
  XEvent outside = {};
  outside.type = MotionNotify;
  outside.xmotion.x = w;
  outside.xmotion.y = h + 40;
  view->handleEvent(&outside);
  EXPECT_EQ(view->getPointerSlot(), 2);
  event(ButtonPress, 2, 5000);
  EXPECT_EQ(view->getSelectedSlot(), 2);
  EXPECT_EQ(tool()->getPalette()->getSelected(), view->slotName(2));
  EXPECT_EQ(tool()->getWorkingMaterial()->diffuseColor[0], view->slotMaterial(2)->diffuseColor[0]);
  // With automatic update (the default) the pick gives the selected object
  // the material.
  auto objectColour = [&] { return ((SoMaterial*)kit->getPart("appearance.material", FALSE))->diffuseColor[0]; };
  EXPECT_EQ(objectColour(), view->slotMaterial(2)->diffuseColor[0]);
  float sel[2], ptr[2];
  view->outlinePlaces(sel, ptr);
  EXPECT_EQ(sel[0], 3.0f);
  EXPECT_EQ(ptr[0], -10.0f) << "the thin outline hides on the selected sphere";
  // A second press within 300 ms on another sphere keeps the selection and
  // loads its material again; the name handed on is the one under the pointer.
  event(MotionNotify, 4, 5100);
  // 5200 is 200 ms after the press at 5000, so this counts as the second press of a double click
  // although it is on another sphere. The motion before it has moved the pointer's slot to 4,
  // while the selection stays at 2.
  event(ButtonPress, 4, 5200);
  EXPECT_EQ(view->getSelectedSlot(), 2);
  EXPECT_EQ(tool()->getWorkingMaterial()->diffuseColor[0], view->slotMaterial(2)->diffuseColor[0]);
  EXPECT_EQ(tool()->getPalette()->getSelected(), view->slotName(4));
  // 800 ms after the last press, so this is a new single click, and it does select sphere 4.
  event(ButtonPress, 4, 6000);
  EXPECT_EQ(view->getSelectedSlot(), 4);
  EXPECT_EQ(objectColour(), view->slotMaterial(4)->diffuseColor[0]);
  // Once the pointer has left, no slot is under it, and the label falls back to the name of the
  // selected sphere.
  XEvent leave = {};
  leave.type = LeaveNotify;
  view->handleEvent(&leave);
  EXPECT_EQ(view->getPointerSlot(), -1);
  EXPECT_EQ(view->getLabel(), view->slotName(4));
  // An empty sphere gives nothing.
  ASSERT_LT(view->getFound(), 35);
  // Slot 35 is the last one and is empty, as the check above makes sure. The press moves the
  // selection there, but the object and the working material keep what sphere 4 gave them.
  event(MotionNotify, 35, 7000);
  event(ButtonPress, 35, 8000);
  EXPECT_EQ(view->getSelectedSlot(), 35);
  EXPECT_EQ(objectColour(), view->slotMaterial(4)->diffuseColor[0]);
  EXPECT_EQ(tool()->getWorkingMaterial()->diffuseColor[0], view->slotMaterial(4)->diffuseColor[0]);
}

TEST_F(MaterialDialog, BothSwitchButtonsShowTheOtherEditorAndView) {
  open();
  // Type 1 is the simple editor and 0 the full one. The test ends with the simple editor and the
  // graphical palette, the state it began with, because later tests start from there.
  EXPECT_EQ(tool()->getEditorType(), 1);
  activate(yqiMaterialSwitchButton);
  EXPECT_EQ(tool()->getEditorType(), 0);
  ASSERT_NE(tool()->getFullEditor(), nullptr);
  EXPECT_TRUE(XtIsManaged(tool()->getFullEditor()->getWidget()));
  activate(yqiMaterialSwitchButton);
  EXPECT_EQ(tool()->getEditorType(), 1);
  EXPECT_TRUE(XtIsManaged(tool()->getSimpleEditor()->getWidget()));
  activate(yqiMaterialListSwitchButton);
  EXPECT_EQ(tool()->getPalette()->listType, YqxPalette::FILE_LIST);
  ASSERT_NE(tool()->getFileList(), nullptr);
  EXPECT_TRUE(XtIsManaged(yqiMaterialListFrame));
  EXPECT_FALSE(XtIsManaged(yqiMaterialPaletteFrame));
  // Writability follows the palette's kind in the file list too.
  EXPECT_FALSE(XtIsSensitive(tool()->getPalette()->itemSave));
  activate(yqiMaterialListSwitchButton);
  EXPECT_EQ(tool()->getPalette()->listType, YqxPalette::GRAPHICAL);
  EXPECT_TRUE(XtIsManaged(yqiMaterialPaletteFrame));
}

TEST_F(MaterialDialog, FaceAndVertexAreOfferedForFacesObjectsOnly) {
  open();
  select(addPrimitive("bindingCube"));
  EXPECT_TRUE(XtIsSensitive(yqiMaterialOverall));
  EXPECT_FALSE(XtIsSensitive(yqiMaterialFace));
  EXPECT_FALSE(XtIsSensitive(yqiMaterialVertex));
  select(addCube("bindingFaces"));
  EXPECT_TRUE(XtIsSensitive(yqiMaterialFace));
  EXPECT_TRUE(XtIsSensitive(yqiMaterialVertex));
  // A new Faces object begins with one material for the whole of it, even though the finer
  // bindings are now on offer.
  EXPECT_TRUE(XmToggleButtonGetState(yqiMaterialOverall));
}

TEST_F(MaterialDialog, PhotoRealSlidersReachTheSelectedObjects) {
  open();
  YqnTarvoKit* a = addPrimitive("photoA");
  YqnTarvoKit* b = addPrimitive("photoB");
  select(a);
  // selectObj adds to the selection, so from here on both objects are selected and each change has
  // to reach both.
  YQM_MAIN.projectMgr->selectObj(b);
  tvtest::processEvents(app, 20);
  auto render = [](YqnTarvoKit* k) { return (YqnRenderKit*)k->getPart("render", TRUE); };
  // The sliders count in hundredths: 40 gives a reflectivity of 0.4, and 37 below a translucency
  // of 0.37.
  moveSlider(yqiPhotorealReflectivity, 40);
  EXPECT_FLOAT_EQ(render(a)->reflect.getValue(), 0.4f);
  EXPECT_FLOAT_EQ(render(b)->reflect.getValue(), 0.4f);
  moveSlider(yqiPhotorealTranslucency, 37);
  EXPECT_FLOAT_EQ(render(a)->translucency.getValue(), 0.37f);
  // Auto off: held until Update, which writes only what changed.
  XmToggleButtonSetState(yqiMaterialAutomaticUpdate, False, True);
  EXPECT_TRUE(XtIsSensitive(yqiMaterialUpdate));
  // Changed behind the dialog's back, and only on the second object. Update must not overwrite it
  // with the slider's value, since nobody has moved the extinction slider in the meantime.
  render(b)->extinction = 0.9f;
  moveSlider(yqiPhotorealTranslucency, 10);
  type(yqiPhotorealRefractionText, "1.5");
  // Both values are still those from before the automatic update was switched off: 0.37 from the
  // slider and the refraction of 1.0 that the object came with.
  EXPECT_FLOAT_EQ(render(a)->translucency.getValue(), 0.37f);
  EXPECT_FLOAT_EQ(render(a)->refract.getValue(), 1.0f);
  activate(yqiMaterialUpdate);
  EXPECT_FLOAT_EQ(render(a)->translucency.getValue(), 0.10f);
  EXPECT_FLOAT_EQ(render(b)->refract.getValue(), 1.5f);
  EXPECT_FLOAT_EQ(render(b)->extinction.getValue(), 0.9f) << "a value never set is not written";
  XmToggleButtonSetState(yqiMaterialAutomaticUpdate, True, True);
  // Text that is not a number is read as 0, and this 0 goes to the objects like any other value.
  type(yqiPhotorealRefractionText, "glass");
  EXPECT_FLOAT_EQ(render(a)->refract.getValue(), 0.0f);
  // The reset of the shown kit, and what the dialog then shows.
  select(a);
  YqcPhotorealUseDefaults(nullptr, nullptr, nullptr);
  int value = -1;
  XmScaleGetValue(yqiPhotorealReflectivity, &value);
  EXPECT_EQ(value, 0);
  XmScaleGetValue(yqiPhotorealTranslucency, &value);
  EXPECT_EQ(value, 0);
  XmScaleGetValue(yqiPhotorealExtinction, &value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(text(yqiPhotorealRefractionText), "1.00");
  // A group's members are not written.
  YqnTarvoKit* member = addPrimitive("photoMember");
  select(member);
  // Makes a group with a single member and leaves the group selected. The slider then acts on the
  // group, so the member's own reflectivity stays at 0.
  YQM_MAIN.projectMgr->group();
  SoSeparatorKit* group = YQM_MAIN.projectMgr->getSelectedObj(-1);
  ASSERT_NE(group, member);
  moveSlider(yqiPhotorealReflectivity, 70);
  EXPECT_FLOAT_EQ(render(member)->reflect.getValue(), 0.0f);
}

TEST_F(MaterialDialog, TheRefractionWheelAddsOneHundredthPerDegree) {
  open();
  select(addPrimitive("wheelCube"));
  type(yqiPhotorealRefractionText, "1.00");
  SgThumbWheel* wheel = tool()->getRefractionWheel();
  ASSERT_NE(wheel, nullptr);
  // A quarter turn is 90 degrees, so the text goes from 1.00 to 1.00 + 0.90 = 1.90.
  wheel->turnBy(float(M_PI / 2));
  EXPECT_NEAR(atof(text(yqiPhotorealRefractionText).c_str()), 1.9, 1e-4);
  wheel->turnBy(float(-2 * M_PI));  // would reach -1.7: refused
  EXPECT_NEAR(atof(text(yqiPhotorealRefractionText).c_str()), 1.9, 1e-4);
  wheel->turnBy(float(M_PI));  // at -90 degrees, measured from the last accepted 90
  // The wheel itself keeps the refused turn: 90 - 360 + 180 leaves it at -90 degrees. That is 180
  // below the last accepted position, so the text becomes 1.90 - 1.80 = 0.10.
  EXPECT_NEAR(atof(text(yqiPhotorealRefractionText).c_str()), 0.1, 1e-4);
}

TEST_F(MaterialDialog, SharedMaterialsBecomeOwnOnTheFirstEdit) {
  open();
  YqnTarvoKit* a = addPrimitive("sharedA");
  YqnTarvoKit* b = addPrimitive("sharedB");
  // Two new objects begin with one and the same material node, whose name ends in "_dup" to mark
  // it as shared. Writing to it through one object would also change the other.
  ASSERT_EQ(materialOf(a), materialOf(b));
  EXPECT_STREQ(YqnUtil::getName(materialOf(a)), "Tarvo_Material_dup");
  SbColor before = materialOf(b)->diffuseColor[0];
  select(a);
  SoXtMaterialEditorGizmo* editor = tool()->getSimpleEditor();
  moveSlider(editor->getSlider(SoXtMaterialEditorGizmo::SMOOTHNESS), 800);
  EXPECT_NE(materialOf(a), materialOf(b));
  EXPECT_STREQ(YqnUtil::getName(materialOf(a)), "Tarvo_Material");
  EXPECT_STREQ(YqnUtil::getName(materialOf(b)), "Tarvo_Material_dup");
  EXPECT_EQ(materialOf(b)->diffuseColor[0], before);
  EXPECT_EQ(undoLabel(), "Material");
  // The slider runs to 1000, so 800 is a smoothness of 0.8. The shininess is its power of 1.2,
  // here about 0.765.
  EXPECT_NEAR(materialOf(a)->shininess[0], powf(0.8f, 1.2f), 1e-5);
  // A duplicate shares its original's material; the tool gives it its own
  // as soon as it takes it in.
  SbColor original = materialOf(a)->diffuseColor[0];
  YQM_MAIN.projectMgr->duplicate();
  tvtest::processEvents(app, 30);
  YqnTarvoKit* copy = YQM_MAIN.projectMgr->getSelectedObj(-1);
  ASSERT_NE(copy, a);
  EXPECT_EQ(materialOf(copy)->diffuseColor[0], original);
  moveSlider(editor->getSlider(SoXtMaterialEditorGizmo::METALNESS), 700);
  EXPECT_NE(materialOf(copy), materialOf(a));
  EXPECT_STREQ(YqnUtil::getName(materialOf(copy)), "Tarvo_Material");
  // The original's material was its own a moment ago. After the duplication it carries the name
  // for shared ones, and it keeps that name although the copy now has a material of its own.
  EXPECT_STREQ(YqnUtil::getName(materialOf(a)), "Tarvo_Material_dup");
  EXPECT_EQ(materialOf(a)->diffuseColor[0], original);
}

TEST_F(MaterialDialog, OverallWritesFiveFieldsAndAGroupChangeIsOneStep) {
  open();
  YqnTarvoKit* a = addPrimitive("groupA");
  YqnTarvoKit* b = addPrimitive("groupB");
  select(a);
  YQM_MAIN.projectMgr->selectObj(b);
  YQM_MAIN.projectMgr->group();
  tvtest::processEvents(app, 30);
  SoSeparatorKit* group = YQM_MAIN.projectMgr->getSelectedObj(-1);
  select(group);
  // Counted after the grouping, so that only what the material change records is measured.
  int steps = undoCount();
  activate(yqiMaterialSwitchButton);  // the full editor
  SoMaterial* edit = new SoMaterial;
  // A new node has a count of zero, so a ref and unref inside the callback would delete it. The
  // test holds its own reference until both calls are done.
  edit->ref();
  edit->diffuseColor.setValue(0.1f, 0.2f, 0.3f);
  edit->emissiveColor.setValue(0.9f, 0.9f, 0.9f);
  edit->shininess.setValue(0.7f);
  // Calls the tool as the editor does when its material changes. The selection is the group, and
  // the change has to reach both members in one step.
  YqlMaterialEditor::materialChangedCB(tool(), edit);
  EXPECT_EQ(undoCount(), steps + 1);
  EXPECT_EQ(undoLabel(), "Material");
  for (YqnTarvoKit* k : {a, b}) {
    EXPECT_EQ(materialOf(k)->diffuseColor[0], SbColor(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(materialOf(k)->shininess[0], 0.7f);
    EXPECT_EQ(materialOf(k)->emissiveColor[0], SbColor(0, 0, 0)) << "overall does not write emissive";
  }
  // The same change again alters nothing and records nothing.
  YqlMaterialEditor::materialChangedCB(tool(), edit);
  EXPECT_EQ(undoCount(), steps + 1);
  // A single Undo has to take the change back on the group's members, as it was recorded as one
  // step.
  YqcUndo(nullptr, nullptr, nullptr);
  EXPECT_NE(materialOf(a)->diffuseColor[0], SbColor(0.1f, 0.2f, 0.3f));
  edit->unref();
  activate(yqiMaterialSwitchButton);
}

TEST_F(MaterialDialog, OneDragOfOneControlIsOneStep) {
  open();
  YqnTarvoKit* kit = addPrimitive("dragCube");
  select(kit);
  int steps = undoCount();
  Widget metal = tool()->getSimpleEditor()->getSlider(SoXtMaterialEditorGizmo::METALNESS);
  Widget smooth = tool()->getSimpleEditor()->getSlider(SoXtMaterialEditorGizmo::SMOOTHNESS);
  moveSlider(smooth, 600);  // a step of its own
  // Each move is made in two ways: the event goes through the toolkit's dispatch, and the helper
  // then runs the slider's drag callback. Together they give the tool what a real drag would, with
  // times that rise from event to event.
  dispatch(metal, ButtonPress, 5, 5, 0, 100);
  for (int v = 100; v <= 500; v += 100) {
    dispatch(metal, MotionNotify, v / 10, 5, Button1Mask, 100 + v);
    moveSlider(metal, v, XmCR_DRAG);
  }
  dispatch(metal, ButtonRelease, 50, 5, Button1Mask, 700);
  // The value-changed call at the end still belongs to the drag. Its five moves and this call make
  // one step, and the smoothness change before them makes the other, hence "steps + 2".
  moveSlider(metal, 500);
  EXPECT_EQ(undoCount(), steps + 2);
  // A second drag of the same slider is a step of its own.
  dispatch(metal, ButtonPress, 5, 5, 0, 800);
  dispatch(metal, MotionNotify, 30, 5, Button1Mask, 900);
  moveSlider(metal, 300, XmCR_DRAG);
  dispatch(metal, MotionNotify, 20, 5, Button1Mask, 950);
  moveSlider(metal, 200, XmCR_DRAG);
  EXPECT_EQ(undoCount(), steps + 3);
  SbColor dragged = materialOf(kit)->diffuseColor[0];
  // Undo takes back the whole second drag, not just its last move, and leaves the two steps from
  // before it.
  YqcUndo(nullptr, nullptr, nullptr);
  EXPECT_NE(materialOf(kit)->diffuseColor[0], dragged);
  EXPECT_EQ(undoCount(), steps + 2);
}

TEST_F(MaterialDialog, PerFaceThroughTheFaceBuilderAndBackToOverall) {
  open();
  YqnTarvoKit* kit = addCube("perFace");
  select(kit);
  activate(yqiMaterialSwitchButton);  // the full editor writes what it is given
  YqcChiselerFaces(nullptr, nullptr, nullptr);
  // The Face Builder comes up while events are handled, so the test waits until it is active and
  // its manipulator is there. Everything below uses that manipulator.
  ASSERT_TRUE(tvtest::processEventsUntil(app, [] { return faces()->active && faces()->getFacesManip(); }));
  ASSERT_EQ(faces()->object, kit);
  // The last argument makes Motif run the toggle's callbacks, as a click would. Without it only
  // the look of the button would change.
  XmToggleButtonSetState(yqiMaterialFace, True, True);
  EXPECT_EQ(tool()->getBindingField(), YqlMaterialEditor::PER_FACE);
  EXPECT_EQ(undoLabel(), "Material Binding");
  YqtFacesManip* manip = faces()->getFacesManip();
  manip->selectFace(0, 0);
  // The 1 adds this face to the chosen ones, where the 0 above started a new choice. So faces 0
  // and 1 are both chosen and must end up with the same material index, while face 2 keeps
  // another.
  manip->selectFace(1, 1);
  tvtest::processEvents(app, 30);
  SoMaterial* red = new SoMaterial;
  red->ref();
  red->diffuseColor.setValue(1, 0, 0);
  // The Face Builder holds the object but is not active (its state set as
  // its window would leave it): nothing is written.
  faces()->active = 0;
  YqlMaterialEditor::materialChangedCB(tool(), red);
  faces()->active = 1;
  EXPECT_TRUE(said("To set per-Vertex or per-Face materials, please edit the object in Face Builder"));
  // The refused change has left the object with the single material value that it had before.
  EXPECT_EQ(materialOf(kit)->diffuseColor.getNum(), 1);
  messages.clear();
  YqlMaterialEditor::materialChangedCB(tool(), red);
  EXPECT_FALSE(said("Face Builder"));
  SoIndexedTriangleStripSet* strips = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  // Per face there is one index for each strip, and the cube has twelve strips of one triangle.
  ASSERT_GE(strips->materialIndex.getNum(), 12);
  int index = strips->materialIndex[0];
  EXPECT_EQ(strips->materialIndex[1], index);
  EXPECT_NE(strips->materialIndex[2], index);
  EXPECT_EQ(materialOf(kit)->diffuseColor[index], SbColor(1, 0, 0));
  // Back to overall keeps the first values; Undo brings back values,
  // indices and binding.
  SoMFInt32 indices;
  // Copied by value, since the field in the shape is changed by the switch to overall below.
  indices = strips->materialIndex;
  int values = materialOf(kit)->diffuseColor.getNum();
  XmToggleButtonSetState(yqiMaterialOverall, True, True);
  EXPECT_EQ(materialOf(kit)->diffuseColor.getNum(), 1);
  YqcUndo(nullptr, nullptr, nullptr);
  EXPECT_EQ(materialOf(kit)->diffuseColor.getNum(), values);
  EXPECT_EQ(materialOf(kit)->diffuseColor[index], SbColor(1, 0, 0));
  // Fetched from the kit again, because Undo may have put another shape node in place of the one
  // held so far.
  strips = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  EXPECT_TRUE(strips->materialIndex == indices);
  EXPECT_EQ(YqlMaterialEditor::getBinding(kit), YqlMaterialEditor::PER_FACE);
  // With nothing chosen a per-face change is refused.
  manip->deselectFaces(1);
  messages.clear();
  YqlMaterialEditor::materialChangedCB(tool(), red);
  EXPECT_TRUE(said("Please select one or more faces to set material"));
  red->unref();
  // Closes the Face Builder without keeping its changes, so that it no longer holds this object
  // when the next test begins.
  YqcChiselCancelFaces(nullptr, nullptr, nullptr);
  activate(yqiMaterialSwitchButton);
}

TEST_F(MaterialDialog, ColorOpensTheColorEditorAndColoursTheSelection) {
  YqnTarvoKit* kit = addPrimitive("colourCube");
  select(kit);
  // The Material window is not asked for first: the colour command has to work by itself on the
  // selected object.
  YqcWardrobeColor(nullptr, nullptr, nullptr);
  YqxColorEditor* editor = tool()->getColorEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(tvtest::processEventsUntil(app, [] { return YqcColorGetDialog() != nullptr; }));
  char* title = nullptr;
  XtVaGetValues(editor->getShellWidget(), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Color Editor");
  // The sliders run to 1000, so this is full red. Each move sends a colour made of all three
  // channels, which is why the object is looked at only after the third.
  moveSlider(editor->getSlider(SgColorEditor::RED), 1000);
  moveSlider(editor->getSlider(SgColorEditor::GREEN), 0);
  moveSlider(editor->getSlider(SgColorEditor::BLUE), 0);
  tvtest::processEvents(app, 30);
  SbColor c = materialOf(kit)->diffuseColor[0];
  EXPECT_GT(c[0], 0.9f);
  EXPECT_LT(c[1], 0.1f);
  YqlMaterialEditor::deactivateColor(tool(), editor);
  EXPECT_EQ(YqcColorGetDialog(), nullptr);
}

TEST_F(MaterialDialog, VisibleWindowsAreRecordedAndReopened) {
  open();
  YqcWardrobeColor(nullptr, nullptr, nullptr);
  ASSERT_TRUE(tvtest::processEventsUntil(app, [] { return YqcColorGetDialog() != nullptr; }));
  YqmResourceMgr* store = YQM_MAIN.resourceMgr;
  std::string file = scratch->file("windows.rc");
  // The file is closed before it is read back, as its last lines could otherwise still be in the
  // buffer.
  FILE* out = fopen(file.c_str(), "w");
  store->write(out);
  fclose(out);
  std::string written = tvtest::readFile(file);
  EXPECT_NE(written.find("Wardrobe.material:"), std::string::npos);
  // Takes what follows the last blank, tab or colon on the key's line and strips a pair of quotes:
  // from a line ending in "VISIBLE" in quotes it returns the bare word. A key that is not in the
  // file gives an empty string, which fails the comparison.
  auto valueOf = [&](const std::string& key) {
    size_t at = written.find(key + ":");
    if (at == std::string::npos) return std::string();
    size_t end = written.find('\n', at);
    std::string line = written.substr(at, end - at);
    std::string value = line.substr(line.find_last_of(" \t:") + 1);
    if (value.size() > 1 && value.front() == '"') value = value.substr(1, value.size() - 2);
    return value;
  };
  EXPECT_EQ(valueOf("Wardrobe.material"), "VISIBLE");
  EXPECT_EQ(valueOf("Wardrobe.color"), "VISIBLE");
  // Both windows are closed before the settings are read, so if they are there afterwards, the
  // reading has opened them.
  YqlMaterialEditor::deactivateColor(tool(), nullptr);
  activate(yqiMaterialCloseButton);
  ASSERT_EQ(YqcMaterialEditorGetDialog(), nullptr);
  // Read back, each VISIBLE window opens again.
  store->readUI(file.c_str());
  tvtest::processEvents(app, 50);
  EXPECT_NE(YqcMaterialEditorGetDialog(), nullptr);
  EXPECT_NE(YqcColorGetDialog(), nullptr);
  YqlMaterialEditor::deactivateColor(tool(), nullptr);
}

TEST_F(MaterialDialog, ItemFilesHoldTheMaterialAndThePhotoRealLines) {
  open();
  select(addPrimitive("itemCube"));
  YqxPalette* palette = tool()->getPalette();
  palette->createNewPalette("mine", 1);
  ASSERT_EQ(palette->getType(), YqxPalette::PERSONAL);
  std::string folder = palette->getPalettePath();
  // Set without running the sliders' callbacks: the save has to take its values from the widgets
  // as they stand. The 40 becomes 0.400000 in the file.
  XmScaleSetValue(yqiPhotorealReflectivity, 40);
  XmScaleSetValue(yqiPhotorealTranslucency, 0);
  XmScaleSetValue(yqiPhotorealExtinction, 0);
  XmTextFieldSetString(yqiPhotorealRefractionText, (char*)"1.33");
  palette->saveObject("pewter");
  ASSERT_NE(tool()->getPaletteView(), nullptr);
  EXPECT_STREQ(tool()->getPaletteView()->getLabel(), "1 materials found.") << "the palette shows the new item";
  std::string item = folder + "/pewter";
  std::string content = tvtest::readFile(item);
  const std::string tail =
      "\n# reflectivity\t0.400000\n# refractivity\t1.330000\n# translucency\t0.000000\n# extinction\t0.000000\n";
  ASSERT_GT(content.size(), tail.size());
  // The photo-real values must be the very last lines. They begin with "#", so to Inventor they
  // are comments, and the file stays an ordinary scene file.
  EXPECT_EQ(content.substr(content.size() - tail.size()), tail);
  EXPECT_EQ(content.rfind("#Inventor V2.1 ascii", 0), 0u);
  EXPECT_NE(content.find("Material {"), std::string::npos);
  // Inventor's own ivcat has to read the item as well, which shows that the added lines do not get
  // in the way of other programs.
  tvtest::ProgramRun run;
  run.program = "ivcat";
  run.args = {item};
  tvtest::ProgramResult read = tvtest::run(run);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("Material"), std::string::npos);
  // The graphical view takes it as a sphere.
  SoMaterial* shown = SoXtMaterialPaletteGizmo::getMaterialFromFile(item.c_str());
  ASSERT_NE(shown, nullptr);
  // The function returns the material with a reference that belongs to the caller.
  shown->unref();

  // "No" to the question leaves the file byte for byte.
  XmTextFieldSetString(yqiPhotorealRefractionText, (char*)"");
  // The answer has to be queued before the save, because the question is put and answered while
  // saveObject runs.
  answers.push_back(1);
  palette->saveObject("pewter");
  EXPECT_TRUE(said("Material \"pewter\" already exists in current palette. Overwrite?"));
  EXPECT_EQ(tvtest::readFile(item), content);
  // "Yes": an empty field writes 0.
  answers.push_back(0);
  palette->saveObject("pewter");
  EXPECT_NE(tvtest::readFile(item).find("# refractivity\t0.000000\n"), std::string::npos);
  // A name from "/" on writes that file, and the question names it.
  std::string elsewhere = scratch->file("elsewhere-item");
  tvtest::writeFile(elsewhere, "old");
  messages.clear();
  answers.push_back(1);
  palette->saveObject(elsewhere.c_str());
  EXPECT_TRUE(said("Material \"" + elsewhere + "\" already exists"));
  EXPECT_EQ(tvtest::readFile(elsewhere), "old");
  answers.push_back(-1);  // a closed box is "No"
  palette->saveObject(elsewhere.c_str());
  EXPECT_EQ(tvtest::readFile(elsewhere), "old");
  answers.push_back(0);
  palette->saveObject(elsewhere.c_str());
  EXPECT_NE(tvtest::readFile(elsewhere).find("Material"), std::string::npos);
  // An absolute name is used as it is, not appended to the palette's folder.
  EXPECT_FALSE(tvtest::fileExists(folder + elsewhere));
  // A path too long for the system is refused, never cut to another name.
  std::string tooLong = "/" + std::string(5000, 'a');
  messages.clear();
  palette->saveObject(tooLong.c_str());
  EXPECT_TRUE(said("Sorry, this path is too long"));
  // The new palette was the current one until now; the tests that follow expect a system palette.
  palette->switchPalette(0);
}

TEST_F(MaterialDialog, ItemsWrittenElsewhereLoadAsTheirReadersSay) {
  open();
  select(addPrimitive("readCube"));
  tvtest::ScratchDir folder;
  std::string bare = folder.write("bare", "#Inventor V2.1 ascii\nMaterial { diffuseColor 0.1 0.7 0.2 }\n");
  std::string grouped =
      folder.write("grouped", "#Inventor V2.1 ascii\nSeparator { Material { diffuseColor 0.3 0.3 0.9 } }\n");
  std::string refraction = folder.write(
      "refraction", "#Inventor V2.1 ascii\nMaterial { diffuseColor 0.5 0.5 0.5 }\n\n# refractivity\t1.33\n");
  // A value that none of the files below contains, so it shows whether a load has touched the
  // slider.
  XmScaleSetValue(yqiPhotorealReflectivity, 25);
  XmTextFieldSetString(yqiPhotorealRefractionText, (char*)"1.00");
  tool()->readMaterial(bare.c_str());
  EXPECT_EQ(tool()->getWorkingMaterial()->diffuseColor[0], SbColor(0.1f, 0.7f, 0.2f));
  int value = 0;
  XmScaleGetValue(yqiPhotorealReflectivity, &value);
  EXPECT_EQ(value, 25) << "no photo-real lines: the values stay";
  SoMaterial* sphere = SoXtMaterialPaletteGizmo::getMaterialFromFile(bare.c_str());
  ASSERT_NE(sphere, nullptr);
  sphere->unref();
  tool()->readMaterial(grouped.c_str());
  EXPECT_EQ(tool()->getWorkingMaterial()->diffuseColor[0], SbColor(0.3f, 0.3f, 0.9f));
  // The two readers differ on purpose: the tool finds the material inside the separator, but the
  // palette makes a sphere only from a file whose material stands at the top.
  EXPECT_EQ(SoXtMaterialPaletteGizmo::getMaterialFromFile(grouped.c_str()), nullptr);
  tool()->readMaterial(refraction.c_str());
  EXPECT_EQ(text(yqiPhotorealRefractionText), "1.33");
  // The file has a line for the refraction only, so just that field changes and the reflectivity
  // keeps its 25.
  XmScaleGetValue(yqiPhotorealReflectivity, &value);
  EXPECT_EQ(value, 25);
  std::string missing = folder.file("missing");
  tool()->readMaterial(missing.c_str());
  EXPECT_TRUE(said("ERROR: Could not open material file: " + missing));
}

TEST_F(MaterialDialog, TheSimpleEditorKeepsAttachedValuesUntilAControlMoves) {
  open();
  YqnTarvoKit* kit = addPrimitive("exactCube");
  SoMaterial* m = YqlMaterialEditor::editMaterial(materialOf(kit), kit);
  // Values that whole slider steps would hardly give back exactly. If the editor rebuilt the
  // material from its sliders just to show it, the exact comparisons below would fail.
  m->diffuseColor.setValue(0.123f, 0.456f, 0.789f);
  m->specularColor.setValue(0.9f, 0.05f, 0.3f);
  m->shininess.setValue(0.37f);
  select(kit);
  tvtest::processEvents(app, 30);
  SoMaterial* edited = tool()->getSimpleEditor()->getMaterial();
  EXPECT_EQ(edited->diffuseColor[0], SbColor(0.123f, 0.456f, 0.789f));
  EXPECT_EQ(edited->specularColor[0], SbColor(0.9f, 0.05f, 0.3f));
  EXPECT_FLOAT_EQ(edited->shininess[0], 0.37f);
  EXPECT_EQ(m->diffuseColor[0], SbColor(0.123f, 0.456f, 0.789f)) << "showing it wrote nothing back";
}

TEST_F(MaterialDialog, InHelpModeTheControlsOnlyShowTheTopic) {
  open();
  YqnTarvoKit* kit = addPrimitive("helpCube");
  select(kit);
  auto render = (YqnRenderKit*)kit->getPart("render", TRUE);
  // Remembered, since the test is about the switch having no effect and not about which editor is
  // shown.
  int editor = tool()->getEditorType();
  // Help mode holds for the whole modeller. It has to be switched off again at the end, or the
  // controls would show topics instead of acting in the later tests.
  YQM_MAIN.help->setHelpMode(1);
  activate(yqiMaterialSwitchButton);
  moveSlider(yqiPhotorealReflectivity, 55);
  activate(yqiMaterialListSwitchButton);
  EXPECT_EQ(YQM_MAIN.help->lastTopic(), "Material");
  EXPECT_EQ(tool()->getEditorType(), editor);
  // Outside help mode the slider at 55 would have written 0.55.
  EXPECT_FLOAT_EQ(render->reflect.getValue(), 0.0f);
  EXPECT_EQ(tool()->getPalette()->listType, YqxPalette::GRAPHICAL);
  // The refraction field acts as usual.
  type(yqiPhotorealRefractionText, "1.25");
  EXPECT_FLOAT_EQ(render->refract.getValue(), 1.25f);
  YQM_MAIN.help->setHelpMode(0);
}

TEST_F(MaterialDialog, AChangeReachesEverySelectedObject) {
  open();
  std::vector<YqnTarvoKit*> kits;
  for (int i = 0; i < 3; i++) kits.push_back(addPrimitive(("selected" + std::to_string(i)).c_str()));
  // The first object replaces the selection and the others are added to it.
  select(kits[0]);
  for (int i = 1; i < 3; i++) YQM_MAIN.projectMgr->selectObj(kits[i]);
  tvtest::processEvents(app, 30);
  ASSERT_EQ(YQM_MAIN.projectMgr->getNumSelected(), 3);
  moveSlider(tool()->getSimpleEditor()->getSlider(SoXtMaterialEditorGizmo::METALNESS), 900);
  // Read from the editor after the move, so the test compares the objects with what the editor
  // holds and needs no formula of its own for the colour.
  SbColor applied = tool()->getSimpleEditor()->getMaterial()->diffuseColor[0];
  for (YqnTarvoKit* k : kits) EXPECT_EQ(materialOf(k)->diffuseColor[0], applied);
}

// Asking a material its name searches the table of every named node, which
// the selected objects' manipulators fill: a drag step over n objects finds
// the shared materials once by name instead, and objects sharing one (here
// under a foreign prefix) still get their own copies.
TEST_F(MaterialDialog, ADragStepAsksNoMaterialItsName) {
  open();
  // A type may be registered only once in a process, and it stays registered if the suite is run
  // again in the same one.
  if (CountingMaterial::getClassTypeId() == SoType::badType()) CountingMaterial::initClass();
  std::vector<YqnTarvoKit*> kits;
  for (int i = 0; i < 6; i++) {
    kits.push_back(addPrimitive(("counted" + std::to_string(i)).c_str()));
    // Each object gets its own counting material under the tool's usual name, so a lookup of the
    // name on any of them would be counted.
    CountingMaterial* own = new CountingMaterial;
    own->setName("Tarvo_Material");
    kits.back()->setPart("material", own);
  }
  SoMaterial* foreign = new SoMaterial;
  // Held by the test, because the objects let go of this material when they get their own copies,
  // and it is still compared afterwards.
  foreign->ref();
  foreign->setName("Dezu1_0_Tarvo_Material_dup");
  // Objects 4 and 5 now share the foreign material, which leaves the counting ones on objects 0 to
  // 3.
  for (int i = 4; i < 6; i++) kits[i]->setPart("material", foreign);
  SbColor before = foreign->diffuseColor[0];
  select(kits[0]);
  for (int i = 1; i < 6; i++) YQM_MAIN.projectMgr->selectObj(kits[i]);
  tvtest::processEvents(app, 30);
  ASSERT_EQ(YQM_MAIN.projectMgr->getNumSelected(), 6);
  Widget metal = tool()->getSimpleEditor()->getSlider(SoXtMaterialEditorGizmo::METALNESS);
  dispatch(metal, ButtonPress, 5, 5, 0, 100);
  dispatch(metal, MotionNotify, 10, 5, Button1Mask, 200);
  moveSlider(metal, 100, XmCR_DRAG);  // the first step copies the materials for undo
  CountingMaterial::asked = 0;
  // Four more steps, at 200, 300, 400 and 500. None of them may ask a counting material for its
  // name, however many objects are selected.
  for (int v = 200; v <= 500; v += 100) {
    dispatch(metal, MotionNotify, v / 10, 5, Button1Mask, 100 + v);
    moveSlider(metal, v, XmCR_DRAG);
  }
  EXPECT_EQ(CountingMaterial::asked, 0);
  dispatch(metal, ButtonRelease, 50, 5, Button1Mask, 700);
  SbColor applied = tool()->getSimpleEditor()->getMaterial()->diffuseColor[0];
  for (YqnTarvoKit* k : kits) EXPECT_EQ(materialOf(k)->diffuseColor[0], applied);
  EXPECT_NE(materialOf(kits[4]), foreign);
  EXPECT_NE(materialOf(kits[5]), foreign);
  EXPECT_NE(materialOf(kits[4]), materialOf(kits[5]));
  // The copy carries the tool's plain name, without the foreign prefix and without the ending for
  // shared materials.
  EXPECT_STREQ(YqnUtil::getName(materialOf(kits[4])), "Tarvo_Material");
  EXPECT_EQ(foreign->diffuseColor[0], before);
  foreign->unref();
}

TEST_F(MaterialDialog, PerVertexWritesTheChosenVerticesIndex) {
  open();
  YqnTarvoKit* kit = addCube("perVertex");
  select(kit);
  YqcChiselerFaces(nullptr, nullptr, nullptr);
  ASSERT_TRUE(tvtest::processEventsUntil(app, [] { return faces()->active && faces()->getFacesManip(); }));
  YqtFacesManip* manip = faces()->getFacesManip();
  // Vertices are chosen through the box manipulator, which may not be there in the Face Builder's
  // present mode. After the switch to points the manipulator is fetched again, as the old pointer
  // may no longer be the current one.
  if (!manip->getBoxManip()) {
    faces()->setMode(YqsFaces::POINTS);
    tvtest::processEvents(app, 30);
    manip = faces()->getFacesManip();
  }
  ASSERT_NE(manip, nullptr);
  ASSERT_NE(manip->getBoxManip(), nullptr);
  XmToggleButtonSetState(yqiMaterialVertex, True, True);
  EXPECT_EQ(YqlMaterialEditor::getBinding(kit), YqlMaterialEditor::PER_VERTEX);
  SoMFInt32 chosen;
  // Point 3 is the corner (0.5, 0.5, -0.5). In the list of addCube it belongs to five of the
  // twelve triangles, so its material index occurs in several places.
  chosen.setValue(3);
  manip->getBoxManip()->selectCoords(&chosen, 0);
  faces()->forgetMaterialIndex();
  activate(yqiMaterialSwitchButton);
  SoMaterial* green = new SoMaterial;
  green->ref();
  green->diffuseColor.setValue(0, 1, 0);
  YqlMaterialEditor::materialChangedCB(tool(), green);
  green->unref();
  SoIndexedTriangleStripSet* strips = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  int found = 0;
  // The two lists run side by side: the entry at p gives the point and its material. The -1 that
  // ends a strip is neither 3 nor at least 0, so it is passed over by both branches.
  for (int p = 0; p < strips->coordIndex.getNum() && p < strips->materialIndex.getNum(); p++)
    if (strips->coordIndex[p] == 3) {
      EXPECT_EQ(materialOf(kit)->diffuseColor[strips->materialIndex[p]], SbColor(0, 1, 0));
      found++;
    } else if (strips->coordIndex[p] >= 0) {
      EXPECT_NE(materialOf(kit)->diffuseColor[strips->materialIndex[p]], SbColor(0, 1, 0));
    }
  // Without this the loop would also pass on an empty index list, having compared nothing.
  EXPECT_GT(found, 0);
  activate(yqiMaterialSwitchButton);
  YqcChiselCancelFaces(nullptr, nullptr, nullptr);
}

}  // namespace
