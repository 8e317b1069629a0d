// The Texture window in the running modeller on the test display, driven
// through the callbacks and events of its real widgets: opening, the tile
// browser, layers and applying, the texture transform, the pop-up windows,
// the palette's image operations and the window setting.
#include <gtest/gtest.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/manips/SoTrackballManip.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Xm/Scale.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "BoxAnswers.h"
#include "PrivateDisplay.h"
#include "TarvoStart.h"
#include "YqcCommands.h"
#include "YqcTextureEditor.h"
#include "YqcTransform.h"
#include "YqiTitleBar.h"
#include "YqlTextureEditor.h"
#include "YqmInfo.h"
#include "YqmMain.h"
#include "YqmProject.h"
#include "YqmProjectMgr.h"
#include "YqmResourceMgr.h"
#include "YqmToolMgr.h"
#include "YqmTransform.h"
#include "YqnLineSetKit.h"
#include "YqnNormTexKit.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "YquImageUtil.h"
#include "YquSystem.h"
#include "YqxPalette.h"
#include "YqxViewer.h"
#include "sgwidgets/SgThumbWheel.h"
#include "tvtest/MotifText.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"
#include "tvtest/XEvents.h"

namespace {

tvtest::ScratchDir* scratch;
XtAppContext app;
// Both names are references to the lists that the box answering uses, so clearing them in SetUp
// empties the real ones. Answers have to be queued before the step that opens a box.
std::vector<std::string>& messages = boxMessages();
std::deque<int>& answers = boxAnswers();

YqlTextureEditor* tool() { return YqmToolMgr::toolOf<YqlTextureEditor>(YqmToolMgr::TEXTURE); }

// XtCallCallbacks runs the callbacks before it returns, so a test can check their effect on the
// next line without processing events.
void activate(Widget w) {
  XmAnyCallbackStruct call = {XmCR_ACTIVATE, nullptr};
  XtCallCallbacks(w, XmNactivateCallback, &call);
}

// Setting the string alone does not count as input; the activate callback stands for the Return
// key that makes the tool read the field.
void typeInto(Widget field, const char* text) {
  XmTextFieldSetString(field, (char*)text);
  activate(field);
}

// Motif hands out a copy that the caller has to release with XtFree, which also accepts null.
std::string text(Widget field) {
  char* t = XmTextFieldGetString(field);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// XmScaleSetValue runs no callbacks, so the value-changed callback is called by hand with the
// value a finished drag would report.
void moveSlider(Widget scale, int value) {
  XmScaleSetValue(scale, value);
  XmScaleCallbackStruct call = {};
  call.reason = XmCR_VALUE_CHANGED;
  call.value = value;
  XtCallCallbacks(scale, XmNvalueChangedCallback, &call);
}

int sliderValue(Widget scale) {
  int value = -1;
  XmScaleGetValue(scale, &value);
  return value;
}

// The state is set with notify off and the callback then called by hand, so it runs exactly once
// and finds the new state both in the widget and in call.set.
void setToggle(Widget toggle, bool on) {
  XmToggleButtonSetState(toggle, on ? True : False, False);
  XmToggleButtonCallbackStruct call = {};
  call.reason = XmCR_VALUE_CHANGED;
  call.set = on;
  XtCallCallbacks(toggle, XmNvalueChangedCallback, &call);
}

std::string stringOf(Widget label) { return tvtest::labelText(label); }

bool said(const std::string& part) { return boxSaid(part); }

// A null kit leaves nothing selected. The events are run afterwards so that an open Texture window
// can follow the selection before the test looks at it.
void select(SoSeparatorKit* kit) {
  YQM_MAIN.projectMgr->deselectAll();
  if (kit) YQM_MAIN.projectMgr->selectObj(kit);
  tvtest::processEvents(app, 30);
}

// A unit cube of twelve triangles as a Faces object.
YqnTarvoKit* addCube(const char* name) {
  YqnTarvoKit* kit = YqmProjectMgr::newTarvoKit(YqnTarvoKit::FACES);
  SoMFVec3f& points = ((SoCoordinate3*)kit->getPart("coordinate3", TRUE))->point;
  points.setNum(8);
  // The bits of the index choose the corner: bit 0 is x, bit 1 is y and bit 2 is z. Point 5 is
  // binary 101 and so lies at (0.5, -0.5, 0.5). The triangle table below depends on this
  // numbering.
  for (int i = 0; i < 8; i++) points.set1Value(i, i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
  // Twelve strips of one triangle, each three indices and the -1 that ends a strip, make the 48
  // entries. The corners run counter-clockwise seen from outside: 0, 2, 1 faces -z. Reordering
  // them would turn a face inward.
  static const int32_t tris[48] = {0, 2, 1, -1, 1, 2, 3, -1, 4, 5, 6, -1, 5, 7, 6, -1, 0, 1, 4, -1, 1, 5, 4, -1,
                                   2, 6, 3, -1, 3, 6, 7, -1, 0, 4, 2, -1, 2, 4, 6, -1, 1, 3, 5, -1, 3, 7, 5, -1};
  SoIndexedTriangleStripSet* shape = new SoIndexedTriangleStripSet;
  shape->coordIndex.setValues(0, 48, tris);
  kit->setPart("shape", shape);
  YQM_MAIN.projectMgr->addObj(kit, name, nullptr);
  return kit;
}

// TRUE has the kit build the part when it is not there yet, so this works on a freshly made object
// too.
YqnRenderKit* renderOf(YqnTarvoKit* kit) { return (YqnRenderKit*)kit->getPart("render", TRUE); }

std::string gallery() { return tvtest::stagePath("subsystems/textures/Tarvo_gallery"); }

// An event of the tile area, given to the tool as the area would.
void tileEvent(int type, int x, int y, Time time = 0) {
  // The event starts zeroed and only the union member that fits its type is filled. A LeaveNotify
  // therefore carries no position, whatever x and y were passed.
  XEvent e = {};
  e.type = type;
  if (type == MotionNotify) e.xmotion.x = x, e.xmotion.y = y;
  if (type == ButtonPress || type == ButtonRelease)
    e.xbutton.x = x, e.xbutton.y = y, e.xbutton.button = Button1, e.xbutton.time = time;
  tool()->handleEvent(&e);
}

// Points at and clicks a tile (column and row of the page).
Time clock = 10000;
// Tiles are 34 pixels apart, seven to a row, and the 17 aims at the middle. Tile 9 is column 2 of
// row 1, so the pointer goes to (85, 51). The index has to be a real tile: -1, as tileNamed()
// returns for no match, gives x = -17.
void chooseTile(int tile) {
  int x = (tile % 7) * 34 + 17, y = (tile / 7) * 34 + 17;
  tileEvent(MotionNotify, x, y);
  // X times are in milliseconds, so choices are at least a second apart and do not look like a
  // double click, while press and release are only 10 apart.
  clock += 1000;
  tileEvent(ButtonPress, x, y, clock);
  tileEvent(ButtonRelease, x, y, clock + 10);
}

// Looks only at the page now shown, and gives the first match or -1. Call it again after the
// palette is shown anew, as a tile's index may have changed.
int tileNamed(const std::string& name) {
  for (int i = 0; i < YqlTextureEditor::TILES; i++)
    if (tool()->tile(i).name == name) return i;
  return -1;
}

// One modeller and one Texture tool serve all the tests, so what a test changes in the tool stays.
// That is why tests put the storage type back and remove the palettes they create; SetUp and
// TearDown only see to the box lists, the selection and the window.
class TextureDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb could not be started";
    scratch = new tvtest::ScratchDir;
    std::string root = useTestInstallation(*scratch);
    // The textures and the image format table are linked into the test installation before
    // startTarvo(), so that the modeller finds them there from its start.
    mkdir((root + "/subsystems").c_str(), 0755);
    symlink(tvtest::stagePath("subsystems/textures").c_str(), (root + "/subsystems/textures").c_str());
    symlink(tvtest::stagePath("bin/imageFormat.yq").c_str(), (root + "/bin/imageFormat.yq").c_str());
    app = startTarvo();
    startAnsweringBoxes(app);
  }
  void SetUp() override {
    messages.clear();
    answers.clear();
    select(nullptr);
  }
  void TearDown() override {
    if (YqcTextureEditorGetDialog()) {
      // The answer has to be waiting before close(), which may ask about a pending edit. If
      // nothing was asked it is still in the queue, and the clear below keeps it from answering a
      // box of the next test.
      answers.push_back(1);  // a pending edit is not applied
      close();
    }
    answers.clear();
  }
  // Does nothing to a window that is already open, so a test may call it in any state. It waits
  // for the dialog to exist, then lets further events run so that the window has settled.
  static void open() {
    if (!YqcTextureEditorGetDialog()) activate(yqiTitleTexture);
    ASSERT_TRUE(tvtest::processEventsUntil(app, [] { return YqcTextureEditorGetDialog() != nullptr; }));
    tvtest::processEvents(app, 50);
  }
  static void close() {
    activate(XtNameToWidget(yqiTextureEditor, "dismiss"));
    tvtest::processEvents(app, 20);
  }
};

TEST_F(TextureDialog, TheLayoutStartsWithItsOwnTextsAndChoices) {
  // Built on its own, before any tool writes into it.
  Widget top = XtVaAppCreateShell("layout", "Layout", topLevelShellWidgetClass, XtDisplay(YQM_MAIN.shell), nullptr);
  // Creating the layout sets the global widget variables read below, so until the shell is
  // destroyed they name this copy and not a window of the tool.
  Widget form = CreateyqiTextureEditor(top);
  XtManageChild(form);
  // The form gets its final size only when the shell is realized, so the size is read after this.
  XtRealizeWidget(top);
  Dimension w = 0, h = 0;
  XtVaGetValues(form, XmNwidth, &w, XmNheight, &h, nullptr);
  EXPECT_EQ(w, 549);
  EXPECT_EQ(h, 671);
  EXPECT_EQ(stringOf(yqiTextureNameLabel), "Loading images, please wait...");
  EXPECT_EQ(stringOf(yqiTextureSizeLabel), "");
  // The trailing blanks belong to the label's text and are compared with it.
  EXPECT_EQ(stringOf(yqiTextureWrapRepeat), "Repeat   ");
  EXPECT_TRUE(XmToggleButtonGetState(yqiTextureWrapRepeat));
  EXPECT_FALSE(XmToggleButtonGetState(yqiTextureWrapClamp));
  EXPECT_EQ(stringOf(yqiTextureModelModulate), "Modulate");
  EXPECT_TRUE(XmToggleButtonGetState(yqiTextureModelModulate));
  EXPECT_EQ(stringOf(yqiTextureLinkSymbolic), "Symbolic link to current folder");
  EXPECT_TRUE(XmToggleButtonGetState(yqiTextureLinkSymbolic));
  EXPECT_FALSE(XmToggleButtonGetState(yqiTextureAutomaticUpdate));
  EXPECT_EQ(text(yqiTextureInlineText), "http://");
  EXPECT_FALSE(XtIsManaged(yqiTextureScrollDown));
  EXPECT_FALSE(XtIsManaged(yqiTextureScrollUp));
  EXPECT_FALSE(XtIsManaged(yqiTextureInline));
  EXPECT_FALSE(XtIsManaged(yqiTextureLinkOptions));
  // After this the global widget variables point to destroyed widgets; they must not be used until
  // a window has been built again.
  XtDestroyWidget(top);
  tvtest::processEvents(app, 20);
}

TEST_F(TextureDialog, MenuEntryIconAndKeyOpenTheEditorWithTheGallery) {
  char* accelerator = nullptr;
  XtVaGetValues(yqiTitleTexture, XmNaccelerator, &accelerator, nullptr);
  ASSERT_NE(accelerator, nullptr);
  EXPECT_STREQ(accelerator, "Ctrl <Key>t");
  open();
  // Kept to show further down that choosing the icon of an open window raises this same shell and
  // builds no second one.
  Widget shell = YqcTextureEditorGetDialog();
  EXPECT_TRUE(tool()->active);
  XmString title = nullptr;
  XtVaGetValues(yqiTextureEditor, XmNdialogTitle, &title, nullptr);
  char* titleText = nullptr;
  XmStringGetLtoR(title, XmFONTLIST_DEFAULT_TAG, &titleText);
  EXPECT_STREQ(titleText, "Texture Editor");
  XtFree(titleText);
  // Motif returns a copy of the title, so both the compound string and the text taken from it are
  // released here.
  XmStringFree(title);
  YqxPalette* palette = tool()->getPalette();
  ASSERT_GE(palette->getCurrent(), 0);
  EXPECT_STREQ(palette->getPaletteName(), "Tarvo_gallery");
  EXPECT_EQ(stringOf(yqiTextureNameLabel), "Tarvo_gallery");
  EXPECT_EQ(stringOf(yqiTextureSizeLabel), "9 image(s) found.");
  EXPECT_EQ(tool()->getTilesOnPage(), 9);
  EXPECT_GE(tileNamed("sunset.ppm"), 0) << "an image of another format has its tile";
  EXPECT_TRUE(tool()->tile(41).name.empty());
  // The preview and the three wheels are in their frames at their sizes.
  ASSERT_NE(tool()->getViewer(), nullptr);
  EXPECT_EQ(YqmToolMgr::textureViewer(), tool()->getViewer());
  Dimension w = 0, h = 0;
  XtVaGetValues(tool()->getScaleXWheel()->getWidget(), XmNwidth, &w, XmNheight, &h, nullptr);
  EXPECT_EQ(w, 115);
  EXPECT_EQ(h, 21);
  XtVaGetValues(tool()->getSizeWheel()->getWidget(), XmNwidth, &w, nullptr);
  EXPECT_EQ(w, 111);
  // The tile area draws the page: more colours than its background.
  Widget area = tool()->getTileArea();
  ASSERT_NE(area, nullptr);
  // XtWindow() gives no window before the widget is realized, and XGetImage below needs one.
  ASSERT_TRUE(tvtest::processEventsUntil(app, [&] { return XtIsRealized(area); }));
  tool()->redrawPalette(1);
  // XSync waits until the server has carried out the drawing requests; without it the image could
  // be fetched before the tiles are drawn.
  XSync(XtDisplay(area), False);
  XImage* image = XGetImage(XtDisplay(area), XtWindow(area), 0, 0, 240, 206, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  std::set<unsigned long> colours;
  // Every second pixel in both directions is enough to count colours. A bare background would give
  // just a few, so more than 20 means that images were drawn.
  for (int y = 0; y < 206; y += 2)
    for (int x = 0; x < 240; x += 2) colours.insert(XGetPixel(image, x, y));
  XDestroyImage(image);
  EXPECT_GT(colours.size(), 20u) << "the tile area is blank";
  activate(yqiIconTexture);  // already open: only raised
  tvtest::processEvents(app, 30);
  EXPECT_EQ(YqcTextureEditorGetDialog(), shell);
  close();
  EXPECT_EQ(YqcTextureEditorGetDialog(), nullptr);
  EXPECT_FALSE(tool()->active);
}

// A line set cannot take a texture, so the preview falls back to the tool's own default object.
// Update is switched off because there is nothing in the scene to apply to.
TEST_F(TextureDialog, ALinesObjectShowsTheDefaultObject) {
  YqnLineSetKit* lines = YqnLineSetKit::newDefault();
  YQM_MAIN.projectMgr->addObj(lines, "someLines", nullptr);
  open();
  select(lines);
  EXPECT_EQ(tool()->getTexturable(), 0);
  EXPECT_EQ(tool()->getPreviewObject(), tool()->getDefaultObject());
  EXPECT_EQ(stringOf(yqiTextureNameLabel), "Object cannot be texture mapped.");
  EXPECT_EQ(stringOf(yqiTextureSizeLabel), "Using default object (cube)");
  EXPECT_FALSE(XtIsSensitive(yqiTextureUpdate));
}

// With automatic update off an edit stays in the preview copy. The object in the scene is read
// before and after the closing question, and "No" has to leave it without a texture.
TEST_F(TextureDialog, ATileWithAutoOffChangesOnlyThePreviewAndClosingAsks) {
  YqnTarvoKit* cube = addCube("previewCube");
  open();
  select(cube);
  ASSERT_EQ(tool()->getTexturable(), 1);
  ASSERT_NE(tool()->getPreviewObject(), tool()->getDefaultObject());
  int wood = tileNamed("wood.rgb");
  ASSERT_GE(wood, 0);
  // Pointing shows the tile's name, format, size and components.
  tileEvent(MotionNotify, (wood % 7) * 34 + 17, (wood / 7) * 34 + 17);
  EXPECT_EQ(stringOf(yqiTextureNameLabel), "wood.rgb (sgi)");
  EXPECT_EQ(stringOf(yqiTextureSizeLabel), "64 x 64  (3 components)");
  chooseTile(wood);
  EXPECT_EQ(tool()->getSelectedTile(), wood);
  YqnRenderKit* preview = renderOf(tool()->getPreviewObject());
  ASSERT_GE(preview->getNumTextures(), 1);
  EXPECT_NE(std::string(preview->getTexture(0)->filename.getValue().getString()).find("wood.rgb"), std::string::npos);
  // The count is asked first because getTexture() makes a layer that does not exist yet; calling
  // it on an untouched object would add the very texture this test looks for.
  auto mainName = [&] {
    YqnRenderKit* r = renderOf(cube);
    return r->getNumTextures() ? std::string(r->getTexture(0)->filename.getValue().getString()) : std::string();
  };
  EXPECT_EQ(mainName(), "") << "the object waits for Update";
  EXPECT_TRUE(tool()->isUpdatePending());
  answers.push_back(1);  // "No"
  close();
  EXPECT_TRUE(said("Main scene has not been updated yet. Update?"));
  EXPECT_EQ(mainName(), "");
  EXPECT_EQ(YqcTextureEditorGetDialog(), nullptr);
}

TEST_F(TextureDialog, UpdateBringsTheImageIntoTheSceneFolder) {
  YqnTarvoKit* cube = addCube("updateCube");
  open();
  select(cube);
  // The storage type is read when the image is brought over, so it has to be set before Update is
  // pressed.
  tool()->setStorageType(YqlTextureEditor::COPY);
  chooseTile(tileNamed("wood.rgb"));
  activate(yqiTextureUpdate);
  std::string scenes = YQM_MAIN.projectMgr->getProject()->sceneDir;
  struct stat info;
  // lstat looks at the entry itself. stat would follow a symbolic link and report a regular file
  // for that as well.
  ASSERT_EQ(lstat((scenes + "/wood.rgb").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << "type 1 copies";
  ASSERT_EQ(renderOf(cube)->getNumTextures(), 1);
  EXPECT_EQ(std::string(renderOf(cube)->getTexture(0)->filename.getValue().getString()), "wood.rgb");
  // The bare name reads the copy: the working folder is the scene folder.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  EXPECT_EQ(std::string(here), scenes);
  SbVec2s size;
  int components = 0;
  // Image data of the right size shows that the file was really read through its bare name, and
  // not just that the name was stored.
  EXPECT_NE(renderOf(cube)->getTexture(0)->image.getValue(size, components), nullptr);
  EXPECT_EQ(size, SbVec2s(64, 64));
  EXPECT_FALSE(tool()->isUpdatePending());
  // Puts back the storage type for the tests that follow, since the tool keeps it.
  tool()->setStorageType(YqlTextureEditor::LINK);
}

TEST_F(TextureDialog, LayerSevenMakesTheNextLayerAndAutoAppliesAllFromLayerZero) {
  YqnTarvoKit* cube = addCube("layerCube");
  YqnRenderKit* render = renderOf(cube);
  // Asking for layers 0 and 1 is what creates them, as the count of 2 below confirms.
  render->getTexture(0);
  render->getTexture(1);
  ASSERT_EQ(render->getNumTextures(), 2);
  open();
  select(cube);
  // With two layers the next free one is 2, so a request for 7 is brought down to 2 and the slider
  // is moved back to match.
  moveSlider(yqiTextureLayer, 7);
  EXPECT_EQ(tool()->getCurrentLayer(), 2);
  EXPECT_EQ(sliderValue(yqiTextureLayer), 2);
  EXPECT_FALSE(tool()->isUpdatePending()) << "switching layers is no edit";
  setToggle(yqiTextureAutomaticUpdate, true);  // applies at once, from layer 0
  EXPECT_FALSE(XtIsSensitive(yqiTextureUpdate));
  EXPECT_EQ(tool()->getCurrentLayer(), 0);
  // Applying has returned the tool to layer 0, so the layer has to be chosen again before the next
  // edit.
  moveSlider(yqiTextureLayer, 2);
  ASSERT_EQ(tool()->getCurrentLayer(), 2);
  // The field shows the inverse of the stored factor, so 2 is stored as 0.5. The edit is applied
  // at once, gives the object its third texture and again ends at layer 0.
  typeInto(yqiTextureScaleXText, "2");
  EXPECT_EQ(render->getNumTextures(), 3);
  EXPECT_EQ(tool()->getCurrentLayer(), 0);
  EXPECT_FLOAT_EQ(render->getTextureTransform(2)->scaleFactor.getValue()[0], 0.5f);
  setToggle(yqiTextureAutomaticUpdate, false);
  EXPECT_TRUE(XtIsSensitive(yqiTextureUpdate));
}

// Viewing a layer never rewrites its stored component.
TEST_F(TextureDialog, LoadingAReflectivityLayerKeepsItsComponent) {
  // The component is set on layer 1 of the object before the window opens. Moving to that layer
  // has to set the menu from the stored 3; if setting the menu counted as a choice by the user,
  // the layer's value could be overwritten.
  YqnTarvoKit* cube = addCube("reflectCube");
  YqnRenderKit* render = renderOf(cube);
  render->getTexture(0);
  render->getTexture(1);
  render->setTextureComponent(1, 3);
  open();
  select(cube);
  moveSlider(yqiTextureLayer, 1);
  Widget shown = nullptr;
  XtVaGetValues(yqiTextureComponent, XmNmenuHistory, &shown, nullptr);
  EXPECT_EQ(shown, yqiTextureComponentReflectivity);
  EXPECT_EQ(renderOf(tool()->getPreviewObject())->getTextureComponent(1), 3);
}

TEST_F(TextureDialog, TheTransformFieldsSlidersAndWheels) {
  YqnTarvoKit* cube = addCube("transformCube");
  open();
  select(cube);
  SoTexture2Transform* p = (SoTexture2Transform*)tool()->getPreviewObject()->getPart("texture2Transform", TRUE);
  struct Typed {
    Widget* field;
    const char* typed;
    float value;       // the node's value after it
    const char* shown;
  };
  // The rows build on each other. The inverse of 2 is 0.5; -2 would give -0.5, which is held to
  // 0.001 and shown as 1000; 0 has no inverse, so the 0.001 left by the row before must still be
  // there.
  const Typed table[] = {
      {&yqiTextureScaleXText, "2", 0.5f, "2.00"},
      {&yqiTextureScaleXText, "-2", 0.001f, "1000.00"},
      {&yqiTextureScaleXText, "0", 0.001f, "1000.00"},  // 1/0 is no scale: it stays
      {&yqiTextureScaleYText, "4", 0.25f, "4.00"},
  };
  for (const Typed& row : table) {
    typeInto(*row.field, row.typed);
    int axis = row.field == &yqiTextureScaleXText ? 0 : 1;
    EXPECT_FLOAT_EQ(p->scaleFactor.getValue()[axis], row.value) << row.typed;
    EXPECT_EQ(text(*row.field), row.shown) << row.typed;
  }
  // Angles are brought into one turn: 450 - 360 = 90, which is a quarter of the slider's way and
  // so 25. In the same way -30 becomes 330.
  typeInto(yqiTextureRotateText, "450");
  EXPECT_NEAR(p->rotation.getValue(), M_PI / 2, 1e-5);
  EXPECT_EQ(text(yqiTextureRotateText), "90");
  EXPECT_EQ(sliderValue(yqiTextureRotateSlider), 25);
  typeInto(yqiTextureRotateText, "-30");
  EXPECT_NEAR(p->rotation.getValue() * 180 / M_PI, 330, 1e-3);
  // The slider's 0 to 100 stands for -1 to 1, so 75 gives 75 / 50 - 1 = 0.5. The centre must stay
  // where it is.
  moveSlider(yqiTextureTranslateXSlider, 75);
  EXPECT_FLOAT_EQ(p->translation.getValue()[0], 0.5f);
  EXPECT_FLOAT_EQ(p->center.getValue()[0], 0.0f);
  EXPECT_EQ(text(yqiTextureTranslateXText), "0.50");
  // A typed value may lie beyond the slider's range; the slider then stops at its end, at 100 for
  // 1.5 and at 0 for -3.
  typeInto(yqiTextureTranslateXText, "1.5");
  EXPECT_EQ(sliderValue(yqiTextureTranslateXSlider), 100);
  typeInto(yqiTextureTranslateXText, "-3");
  EXPECT_EQ(sliderValue(yqiTextureTranslateXSlider), 0);
  // A radian of the scale wheel multiplies the shown scale by 1.5.
  typeInto(yqiTextureScaleXText, "2");
  tool()->getScaleXWheel()->turnBy(1.0f);
  EXPECT_NEAR(1 / p->scaleFactor.getValue()[0], 3.0, 1e-3);
  EXPECT_EQ(text(yqiTextureScaleXText), "3.00");
  // Turning back by the same angle divides by the same factor, 3 / 1.5 = 2, so equal turns there
  // and back cancel out.
  tool()->getScaleXWheel()->turnBy(-1.0f);
  EXPECT_NEAR(1 / p->scaleFactor.getValue()[0], 2.0, 1e-3);
  // Size 2 plus 30 degrees of its wheel is 2.3.
  typeInto(yqiTextureBumpSizeText, "2");
  // turnBy() takes radians, hence the conversion. Unlike the scale wheel this one adds, a
  // hundredth for each degree: 2 + 30 / 100 = 2.3.
  tool()->getSizeWheel()->turnBy(float(30 * M_PI / 180));
  EXPECT_NEAR(renderOf(tool()->getPreviewObject())->getTextureSize(0), 2.3f, 1e-4);
  EXPECT_EQ(text(yqiTextureBumpSizeText), "2.30");
}

// The Mapping menu, Mirror X and Y, the "Edit" trackball and the transform
// tool's texture-map mode, each seen in the preview object's mapping.
TEST_F(TextureDialog, TheMappingMenuMirrorsAndEditTrackballPlaceTheImage) {
  YqnTarvoKit* cube = addCube("mappingCube");
  open();
  select(cube);
  chooseTile(tileNamed("wood.rgb"));
  // These helpers fetch the parts from the preview object on each call, since choosing a mapping
  // may exchange them. A pointer kept from before could be out of date.
  auto normTex = [] { return (YqnNormTexKit*)tool()->getPreviewObject()->getPart("normTex", TRUE); };
  auto coords = [] {
    SoMFVec2f& t = ((SoTextureCoordinate2*)tool()->getPreviewObject()->getPart("textureCoordinate2", TRUE))->point;
    // Copied into a vector, because the field is rewritten by the next change and the test
    // compares the coordinates before and after it.
    return std::vector<SbVec2f>(t.getValues(0), t.getValues(0) + t.getNum());
  };
  auto shownEntry = [] {
    Widget shown = nullptr;
    XtVaGetValues(yqiTextureMapOption, XmNmenuHistory, &shown, nullptr);
    return shown;
  };
  // A Faces object maps planar by default; it allows every type but
  // Default and Parametric.
  EXPECT_EQ(tool()->getMapping(), YqnNormTexKit::PLANAR);
  EXPECT_EQ(shownEntry(), yqiTextureMapPlanar);
  EXPECT_FALSE(XtIsSensitive(yqiTextureMapDefault));
  EXPECT_FALSE(XtIsSensitive(yqiTextureMapParametric));
  EXPECT_TRUE(XtIsSensitive(yqiTextureMapCylindrical));

  // The order counts. The object starts out planar, so another type comes first to make the
  // coordinates change, and planar comes last because the mirror checks below start from it.
  const struct {
    Widget* entry;
    int type;
    bool editable, mirrors;
  } entries[] = {
      {&yqiTextureMapCylindrical, YqnNormTexKit::CYLINDRICAL, true, true},
      {&yqiTextureMapSpherical, YqnNormTexKit::SPHERICAL, true, true},
      {&yqiTextureMapEnvironment, YqnNormTexKit::ENVIRONMENT, false, false},
      {&yqiTextureMapPlanar, YqnNormTexKit::PLANAR, true, true},
  };
  for (const auto& e : entries) {
    SCOPED_TRACE(e.type);
    std::vector<SbVec2f> before = coords();
    activate(*e.entry);
    EXPECT_EQ(normTex()->texCoordType.getValue(), e.type);
    EXPECT_EQ(shownEntry(), *e.entry);
    // XtIsSensitive returns Xt's own Boolean type; comparing with 0 turns it into a bool that can
    // be matched with the table.
    EXPECT_EQ(XtIsSensitive(yqiTextureEditMapping) != 0, e.editable);
    EXPECT_EQ(XtIsSensitive(yqiTextureMirrorX) != 0, e.mirrors);
    // An environment map computes its coordinates while drawing, through a function node, so there
    // are no new stored coordinates to compare.
    if (e.type == YqnNormTexKit::ENVIRONMENT)
      EXPECT_NE(tool()->getPreviewObject()->getPart("textureCoordinateFunction", FALSE), nullptr);
    else
      EXPECT_NE(coords(), before) << "new coordinates for the new projection";
  }

  // Mirror X flips u, Mirror Y flips v.
  std::vector<SbVec2f> plain = coords();
  // Guards the index 0 used below, and keeps the loop over the points from passing without
  // checking anything.
  ASSERT_FALSE(plain.empty());
  setToggle(yqiTextureMirrorX, true);
  EXPECT_EQ(normTex()->isMirrorU.getValue(), 1);
  std::vector<SbVec2f> mirrored = coords();
  ASSERT_EQ(mirrored.size(), plain.size());
  for (size_t i = 0; i < plain.size(); i++) {
    EXPECT_NEAR(mirrored[i][0], 1 - plain[i][0], 1e-5) << i;
    EXPECT_NEAR(mirrored[i][1], plain[i][1], 1e-5) << i;
  }
  setToggle(yqiTextureMirrorY, true);
  EXPECT_EQ(normTex()->isMirrorV.getValue(), 1);
  EXPECT_NEAR(coords()[0][1], 1 - plain[0][1], 1e-5);
  setToggle(yqiTextureMirrorX, false);
  setToggle(yqiTextureMirrorY, false);
  // The comparison is exact: switching both mirrors off has to give back the same coordinates,
  // without rounding left over from the flips.
  EXPECT_EQ(coords(), plain);

  // "Edit" puts a trackball on the projection and hands it to the transform
  // tool, which then turns only the mapping.
  YqcTransform(nullptr, nullptr, nullptr);
  // The transform window is opened before "Edit" is switched on, so that its tool and widgets are
  // there to take the trackball over.
  YqmTransform* transform = YqmToolMgr::toolOf<YqmTransform>(YqmToolMgr::TRANSFORM);
  setToggle(yqiTextureEditMapping, true);
  SoTransform* placement = normTex()->getXform(0);
  ASSERT_NE(placement, nullptr);
  // A trackball manipulator is itself a kind of SoTransform, so it can take the place of the plain
  // transform node and is told apart only by its type.
  ASSERT_TRUE(placement->isOfType(SoTrackballManip::getClassTypeId()));
  std::string name = placement->getName().getString();
  // rfind with start 0 can match only at the very beginning, so this asks whether the name starts
  // with "MapType".
  EXPECT_EQ(name.rfind("MapType", 0), 0u) << name;
  EXPECT_NE(name.find("mappingCube"), std::string::npos) << name;
  EXPECT_EQ(transform->getTargetKind(), YqmTransform::TEXTURE);
  EXPECT_EQ(transform->getType(), YqmTransform::ROTATE);
  EXPECT_FALSE(XtIsSensitive(yqiTransformTranslate));
  EXPECT_TRUE(XtIsSensitive(yqiTransformRotate));
  // A copy of the rotation, to compare with after the typed angle has changed the node.
  SbRotation turned = placement->rotation.getValue();
  typeInto(yqiTransformTextY, "90");
  EXPECT_FALSE(placement->rotation.getValue().equals(turned, 1e-4f)) << "the transform tool turns it";
  EXPECT_NE(coords(), plain) << "and the coordinates follow";

  // A type without a projection takes the trackball away.
  activate(yqiTextureMapEnvironment);
  // The transform is asked for again because taking the trackball away exchanges the node;
  // placement from above must not be used any more.
  EXPECT_FALSE(normTex()->getXform(0)->isOfType(SoTrackballManip::getClassTypeId()));
  EXPECT_EQ(transform->getTargetKind(), YqmTransform::OBJECT);
  // Edit is not pressed again here. The tool has kept the setting through a type that could not
  // use it.
  activate(yqiTextureMapCylindrical);
  EXPECT_TRUE(normTex()->getXform(0)->isOfType(SoTrackballManip::getClassTypeId()))
      << "the remembered Edit returns with a type that has one";
  setToggle(yqiTextureEditMapping, false);
  EXPECT_FALSE(normTex()->getXform(0)->isOfType(SoTrackballManip::getClassTypeId()));
  // Closes the transform window that this test opened, as TearDown closes only the Texture window.
  YqcTransformCancel(nullptr, nullptr, nullptr);

  // Update carries the mapping to the object itself.
  activate(yqiTextureUpdate);
  YqnNormTexKit* mainNormTex = (YqnNormTexKit*)cube->getPart("normTex", TRUE);
  EXPECT_EQ(mainNormTex->texCoordType.getValue(), YqnNormTexKit::CYLINDRICAL);
}

TEST_F(TextureDialog, StorageOptionsShowTheTypeAndOkTakesTheChoice) {
  open();
  tool()->setStorageType(3);
  YqcTextureStorageOptions(nullptr, nullptr, nullptr);
  EXPECT_TRUE(XtIsManaged(yqiTextureLinkOptions));
  EXPECT_TRUE(XmToggleButtonGetState(yqiTextureLinkInMemory));
  EXPECT_EQ(stringOf(yqiTextureLinkInMemory), "Encode in object/scene file");
  EXPECT_FALSE(XmToggleButtonGetState(yqiTextureLinkSymbolic));
  // With notify off Motif only changes the state, so the old choice is cleared by hand and the new
  // one set. The type is taken when "ok" is pressed and not before.
  XmToggleButtonSetState(yqiTextureLinkInMemory, False, False);
  XmToggleButtonSetState(yqiTextureLinkCopy, True, False);
  activate(XtNameToWidget(yqiTextureLinkOptions, "ok"));
  EXPECT_EQ(tool()->getStorageType(), 1);
  EXPECT_FALSE(XtIsManaged(yqiTextureLinkOptions));
  // The next saving of the settings writes it.
  std::string file = scratch->file("texture.rc");
  FILE* out = fopen(file.c_str(), "w");
  YQM_MAIN.resourceMgr->write(out);
  // Closing the file flushes what was written; only then can it be read back.
  fclose(out);
  std::string written = tvtest::readFile(file);
  size_t at = written.find("Texture.linkType:");
  ASSERT_NE(at, std::string::npos);
  // Cuts out the one line of the setting, and the next line takes what follows its last blank, tab
  // or colon. A line "Texture.linkType: 1" yields "1". At the end of the file find gives npos, and
  // substr then stops at the end of the text.
  std::string line = written.substr(at, written.find('\n', at) - at);
  EXPECT_EQ(line.substr(line.find_last_of(" \t:") + 1), "1");
  // Cancel leaves the type.
  YqcTextureStorageOptions(nullptr, nullptr, nullptr);
  XmToggleButtonSetState(yqiTextureLinkCopy, False, False);
  XmToggleButtonSetState(yqiTextureLinkRelativePath, True, False);
  activate(XtNameToWidget(yqiTextureLinkOptions, "cancel"));
  EXPECT_EQ(tool()->getStorageType(), 1);
  // Back to the symbolic link for the tests that follow.
  tool()->setStorageType(0);
}

TEST_F(TextureDialog, ReturnInTheUrlFieldActsAsOk) {
  YqnTarvoKit* cube = addCube("inlineCube");
  open();
  select(cube);
  // The command is called directly to bring up the pop-up. Return in its field then has to load
  // the image and take the pop-up down, just as its button would. A plain file path is accepted as
  // well as a web address.
  YqcTextureInline(nullptr, nullptr, nullptr);
  EXPECT_TRUE(XtIsManaged(yqiTextureInline));
  std::string image = tvtest::fixturePath("sgi/hopper.rgb");
  typeInto(yqiTextureInlineText, image.c_str());
  EXPECT_FALSE(XtIsManaged(yqiTextureInline));
  EXPECT_EQ(std::string(tool()->getEditTexture()->filename.getValue().getString()), image);
  EXPECT_NE(stringOf(yqiTextureSizeLabel).find("components)"), std::string::npos);
}

TEST_F(TextureDialog, PagesOfFortyOneTilesAndThePlaceOfTheLastTile) {
  open();
  YqxPalette* palette = tool()->getPalette();
  ASSERT_EQ(palette->createNewPalette("pages", 1), 1);
  // Drops whatever creating the palette may have reported, since the next checks expect no message
  // at all.
  messages.clear();
  std::string folder = palette->getPalettePath();
  auto file = [&](const std::string& name) { return folder + "/" + name; };
  std::string wood = gallery() + "/wood.rgb";
  // The links all lead to one image, as only their number matters: 41 are the most that fit on a
  // page. The folder made after them must not be counted as an image.
  for (int i = 0; i < 41; i++) symlink(wood.c_str(), file("t" + std::to_string(i) + ".rgb").c_str());
  mkdir(file("sub").c_str(), 0755);
  tool()->setPalette(folder.c_str());
  EXPECT_EQ(tool()->getTilesOnPage(), 41);
  EXPECT_FALSE(XtIsManaged(yqiTextureScrollUp));
  EXPECT_FALSE(XtIsManaged(yqiTextureScrollDown));
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
  symlink(wood.c_str(), file("t41.rgb").c_str());
  tool()->setPalette(folder.c_str());
  EXPECT_TRUE(XtIsManaged(yqiTextureScrollUp));
  EXPECT_TRUE(said("Palette contains more images than can be displayed."));
  // From here on the number of messages has to stay the same. The overflow message comes once in a
  // run, so a test that fills more than a page before this one would use it up.
  size_t shown = messages.size();
  tool()->setPalette(folder.c_str());
  EXPECT_EQ(messages.size(), shown) << "the message comes once in a run";
  // Up leads to the next page, after which Down appears to lead back to the first.
  activate(yqiTextureScrollUp);
  EXPECT_TRUE(XtIsManaged(yqiTextureScrollDown));
  EXPECT_GE(tool()->getTilesOnPage(), 1);
  activate(yqiTextureScrollDown);
  EXPECT_EQ(tool()->getPageStart(), 0);
  EXPECT_EQ(messages.size(), shown);
  // The tile under the pointer; the area's far edges are outside it.
  EXPECT_EQ(YqlTextureEditor::tileAt(239, 205), 41);
  EXPECT_EQ(YqlTextureEditor::tileAt(0, 0), 0);
  EXPECT_EQ(YqlTextureEditor::tileAt(240, 10), -1);
  EXPECT_EQ(YqlTextureEditor::tileAt(10, 206), -1);
  // Seven columns end at 238 and six rows at 204, so this point is in the narrow rim beyond them.
  // The rim belongs to the last column and row, which gives tile 5 x 7 + 6 = 41.
  tileEvent(MotionNotify, 239, 205);
  EXPECT_EQ(tool()->getPointedTile(), 41);
  EXPECT_EQ(stringOf(yqiTextureNameLabel), "<empty>");
  // A position outside changes nothing, so the last tile stays the pointed one until the pointer
  // leaves the area.
  tileEvent(MotionNotify, 300, 400);  // a grab reports places outside
  EXPECT_EQ(tool()->getPointedTile(), 41);
  tileEvent(LeaveNotify, 0, 0);
  EXPECT_EQ(tool()->getPointedTile(), -1);
  palette->removePalette();
}

TEST_F(TextureDialog, MonochromeAndSaveOnAPersonalPalette) {
  open();
  YqxPalette* palette = tool()->getPalette();
  // A palette of its own gives the test a folder to write into and leaves the gallery as it is.
  ASSERT_EQ(palette->createNewPalette("mine", 1), 1);
  ASSERT_EQ(palette->getType(), YqxPalette::PERSONAL);
  std::string folder = palette->getPalettePath();
  ASSERT_EQ(system(("cp " + gallery() + "/wood.rgb " + folder + "/wood.rgb").c_str()), 0);
  // Shown again so that the copied file gets its tile; chooseTile() needs one to point at.
  tool()->setPalette(folder.c_str());
  chooseTile(tileNamed("wood.rgb"));
  tool()->monotonize();
  EXPECT_TRUE(said("Successfully created black and white image: wood.bw"));
  int w = 0, h = 0, c = 0;
  ASSERT_TRUE(YquImageUtil::getImageSize((folder + "/wood.bw").c_str(), w, h, c));
  // One component means grey values only, against the three of wood.rgb.
  EXPECT_EQ(c, 1);
  EXPECT_GE(tileNamed("wood.bw"), 0) << "the palette is shown again";
  // Save: a plain name into the palette, an existing one only when asked.
  chooseTile(tileNamed("wood.rgb"));
  tool()->save(folder.c_str(), "copy.rgb");
  EXPECT_TRUE(YquSystem::fileExists(folder.c_str(), "copy.rgb", 1));
  // The file is outside the palette and already there, so saving under its full path has to ask.
  // With "No" the old content must remain.
  tvtest::ScratchDir elsewhere;
  std::string kept = elsewhere.write("kept.rgb", "keep me");
  chooseTile(tileNamed("wood.rgb"));
  answers.push_back(1);  // "No"
  tool()->save(folder.c_str(), kept.c_str());
  EXPECT_EQ(tvtest::readFile(kept), "keep me");
  tool()->save(folder.c_str(), "../escape.rgb");
  EXPECT_FALSE(YquSystem::fileExists(nullptr, (folder + "/../escape.rgb").c_str(), 0));
  palette->removePalette();
}

TEST_F(TextureDialog, DropsOnThePreviewAndOnThePalette) {
  YqnTarvoKit* cube = addCube("dropCube");
  open();
  select(cube);
  std::string image = tvtest::fixturePath("sgi/hopper.rgb");
  // The callbacks are called as a drop would call them, with the tool as their data and the kind
  // of file as the last argument.
  YqlTextureEditor::dropViewerCB(tool(), image.c_str(), 0);  // a scene file: ignored
  EXPECT_STREQ(tool()->getEditTexture()->filename.getValue().getString(), "");
  YqlTextureEditor::dropViewerCB(tool(), image.c_str(), 1);
  EXPECT_EQ(std::string(tool()->getEditTexture()->filename.getValue().getString()), image);
  YqxPalette* palette = tool()->getPalette();
  // The new palette becomes the current one, so the image dropped below is copied into its folder.
  ASSERT_EQ(palette->createNewPalette("drops", 1), 1);
  YqlTextureEditor::dropPaletteCB(tool(), image.c_str(), 1);
  EXPECT_TRUE(YquSystem::fileExists(palette->getPalettePath(), "hopper.rgb", 1));
  palette->removePalette();
}

TEST_F(TextureDialog, AVisibleWindowIsRecordedAndReopened) {
  open();
  std::string file = scratch->file("windows.rc");
  FILE* out = fopen(file.c_str(), "w");
  YQM_MAIN.resourceMgr->write(out);
  fclose(out);
  std::string written = tvtest::readFile(file);
  size_t at = written.find("Wardrobe.texture:");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(written.substr(at, written.find('\n', at) - at).find("VISIBLE"), std::string::npos);
  // The window has to be closed before the settings are read back; otherwise its being open at the
  // end would prove nothing.
  close();
  ASSERT_EQ(YqcTextureEditorGetDialog(), nullptr);
  YQM_MAIN.resourceMgr->readUI(file.c_str());
  tvtest::processEvents(app, 50);
  EXPECT_NE(YqcTextureEditorGetDialog(), nullptr);
}

}  // namespace

namespace {

// A plain scene in a folder of its own naming brick.rgb beside it, opened
// into the project, then saved elsewhere; the scene information counts it.
TEST_F(TextureDialog, APlainSceneBringsItsImageIntoTheProjectAndAlongWhenSaved) {
  tvtest::ScratchDir other;
  // The image gets a name that is not used elsewhere, so finding brick.rgb in the scene folder can
  // only come from loading this scene.
  ASSERT_EQ(system(("cp " + tvtest::fixturePath("sgi/hopper.rgb") + " " + other.file("brick.rgb")).c_str()), 0);
  std::string scene = other.write("wall.iv",
                                  "#Inventor V2.1 ascii\nSeparator { Texture2 { filename \"brick.rgb\" } Cube {} }\n");
  std::string scenes = YQM_MAIN.projectMgr->getProject()->sceneDir;
  std::string inScenes = scenes + "/brick.rgb";
  struct Row {
    int type;
    bool copy;
  };
  for (Row row : {Row{1, true}, Row{0, false}}) {
    SCOPED_TRACE("type " + std::to_string(row.type));
    // Removes the entry of the round before, which would otherwise satisfy the check whatever the
    // load did.
    unlink(inScenes.c_str());
    tool()->setStorageType(row.type);
    ASSERT_EQ(YQM_MAIN.projectMgr->loadFile(scene.c_str()), 1);
    struct stat info;
    // lstat again, so that a link and a copy can be told apart in the two checks below.
    ASSERT_EQ(lstat(inScenes.c_str(), &info), 0);
    EXPECT_EQ(S_ISREG(info.st_mode), row.copy);
    EXPECT_EQ(S_ISLNK(info.st_mode), !row.copy);
  }
  // A compressed scene is read from a scratch copy; its textures are still
  // looked for beside the file chosen.
  ASSERT_EQ(system(("gzip -c " + scene + " > " + other.file("packed.iv.gz")).c_str()), 0);
  // The entry is removed once more, so the file found below must come from loading the packed
  // scene.
  unlink(inScenes.c_str());
  tool()->setStorageType(1);
  ASSERT_EQ(YQM_MAIN.projectMgr->loadFile(other.file("packed.iv.gz").c_str()), 1);
  EXPECT_TRUE(YquSystem::fileExists(scenes.c_str(), "brick.rgb", 1));
  SoNodeList nodes;
  nodes.append(YQM_MAIN.projectMgr->getSceneRoot());
  int triangles = 0;
  std::string info = YqnUtil::getSceneInfo(nodes, triangles);
  EXPECT_NE(info.find("# of Textures:"), std::string::npos) << info;
  // Saved elsewhere with type 1 the image stands beside the file.
  tool()->setStorageType(1);
  tvtest::ScratchDir elsewhere;
  // A second folder apart from both the scene folder and the source, so the image can be there
  // only if saving brought it along.
  std::string saved = elsewhere.file("copy");
  YQM_MAIN.projectMgr->saveBinary = 0;
  ASSERT_EQ(YQM_MAIN.projectMgr->saveFile(saved.c_str(), nullptr, YqmProjectMgr::SCENE), 1);
  EXPECT_TRUE(YquSystem::fileExists(elsewhere.path().c_str(), "brick.rgb", 1));
  // Puts the symbolic link back as storage type, since the tool outlives this test.
  tool()->setStorageType(0);
}

}  // namespace
