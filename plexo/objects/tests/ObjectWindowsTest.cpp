// The object browser, structure editor, scene builder and prototype window
// and the scene-mode keys, through the real windows and the dispatcher.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ViewTesting.h"
#include "objects/ObjectBrowser.h"
#include "objects/Planting.h"
#include "objects/ScenePlacement.h"
#include "objects/SceneBuilder.h"
#include "objects/StructureEditor.h"
#include "objects/StructurePrototype.h"
#include "objects/SceneOperations.h"
#include "objects/SceneTools.h"
#include "shell/Actions.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "views/MainWindow.h"
#include "shell/Quit.h"
#include "store/SavePrompt.h"
#include "shell/LastSession.h"
#include "shell/Defaults.h"
#include "store/SceneClipboard.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/ProgramState.h"
#include "store/FileOperations.h"
#include "store/MaterialServices.h"
#include "objects/MergeWindow.h"
#include "objects/LevelsOfDetail.h"
#include "objects/LodScale.h"
#include "objects/LodSetup.h"
#include "views/ViewMoves.h"
#include "objects/DimensionWindow.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "tools/PositionController.h"
#include "views/GridServices.h"
#include "store/ViewRecord.h"
#include "tvtest/ProgramRun.h"
#include "tvtest/ScratchDir.h"

namespace {

Window *Named(const char *title) {
  for (Window *w = WindowList; w; w = w->next)
    if (w->title && strcmp(w->title, title) == 0 && !w->closing) return w;
  return nullptr;
}

void CloseMessages() {
  while (MessageWindow) {
    CloseWindow(MessageWindow);
    for (int i = 0; i < 20 && MessageWindow; ++i) CheckEvents();
  }
}

// The diagnostic stream into a buffer while the function runs.
template <class F>
std::string Logged(F function) {
  static char log[8192];
  memset(log, 0, sizeof log);
  FILE *saved = debug;
  debug = fmemopen(log, sizeof log, "w");
  function();
  fclose(debug);
  debug = saved;
  return log;
}

void ClickIn(Window *w, int x, int y, int shift = 0) {
  SetWindow(w);
  MouseX = x;
  MouseY = y;
  LeftShift = shift;
  w->eventFunction(LEFTMOUSE, 1);
  LeftShift = 0;
}

class ObjectWindows : public viewtest::ModelWindow {
 protected:
  void TearDown() override {
    CloseMessages();
    if (OffsetGizmo) CloseWindow(OffsetGizmo);
    Settle();
    ModelWindow::TearDown();
    SceneBuilder = nullptr;
    StructureEditor = nullptr;
    ObjectBrowser = nullptr;
    StructurePrototype = nullptr;
    ObjectIsolated = 1;
  }
  static void Key(int key) {
    SetWindow(Viewport[0]);
    CheckModelKey(MainView(), key);
    Settle();
  }
};

TEST_F(ObjectWindows, KeysOpenTheWindows) {
  Key('o');
  Key('k');
  Key('c');
  Window *browser = Named(" Object browser");
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser, ObjectBrowser);
  EXPECT_EQ(browser->width, 300);
  EXPECT_EQ(browser->height, 122);
  Window *structure = Named(" Object Structure");
  ASSERT_NE(structure, nullptr);
  EXPECT_EQ(structure->width, 300);
  EXPECT_EQ(structure->height, InputHeight(0) + 712);
  ASSERT_NE(Named(" Scene builder"), nullptr);
  // A second press raises the one window.
  Key('o');
  EXPECT_EQ(Named(" Object browser"), browser);
}

// The windows open at the last quit come back at the start, in their order.
TEST_F(ObjectWindows, TheWindowsOpenAtTheLastQuitReopenAtTheStart) {
  tvtest::ScratchDir home;
  home.write(".plexorc", "StructureOpen = TRUE\nGridOpen = TRUE\nObjectBrowserOpen = TRUE\n"
                         "SceneBuilderOpen = TRUE\n");
  snprintf(HomeDir, sizeof HomeDir, "%s", home.path().c_str());
  ReadDefaultsFile();
  OpenUserWindows();
  Settle();
  std::vector<std::string> opened;
  for (Window *w = WindowList; w; w = w->next)
    if (w != MainWindow && w->parent != MainWindow) opened.push_back(w->title);
  for (Window *w = WindowList; w; w = w->next)
    if (w->parent == MainWindow && ViewportIndex(w) < 0) opened.push_back(w->title);
  EXPECT_EQ(opened, (std::vector<std::string>{" Scene builder", " Grid control", " Object browser",
                                              " Object Structure"}));
  // Quitting records them again; closed ones are not reopened.
  CloseWindow(StructureEditor);
  Settle();
  SetUpForQuit();
  WriteDefaults();
  std::string written = tvtest::readFile(home.file(".plexorc"));
  for (const char *line : {"SceneBuilderOpen = TRUE\n", "GridOpen = TRUE\n",
                           "ObjectBrowserOpen = TRUE\n", "StructureOpen = FALSE\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
  SceneBuilderOpen = GridOpen = ObjectBrowserOpen = StructureOpen = 0;
}

TEST_F(ObjectWindows, ABrowserRowClickMakesThatObjectCurrent) {
  free(*ObjectName());
  *ObjectName() = CopyOfString("Alpha");
  Object *beta = AddObject("Beta", 1, 0);
  CurrentFile->CurrentObject = (*FirstObject());
  Key('o');
  RedrawWindow(ObjectBrowser);
  int h = ObjectBrowser->height;
  // Rows from the top of the list down, 24 pixels apart.
  std::string log = Logged([&] { ClickIn(ObjectBrowser, 50, h - 24 - 24 + 2); });
  EXPECT_NE(log.find("Checking object list\n"), std::string::npos);
  EXPECT_NE(log.find("Clicked on Beta\n"), std::string::npos) << log;
  EXPECT_EQ(*CurrentObject(), beta);
  log = Logged([&] { ClickIn(ObjectBrowser, 50, 10); });
  EXPECT_EQ(log, "Checking object list\n");
  EXPECT_EQ(*CurrentObject(), beta);
}

TEST_F(ObjectWindows, PrototypeShowsTheClickedKindsPanel) {
  SetWindow(Viewport[0]);
  LeftAlt = 1;
  CheckView(KEYBD, 142);
  LeftAlt = 0;
  Settle();
  ASSERT_NE(StructurePrototype, nullptr);
  RedrawWindow(StructurePrototype);
  EXPECT_EQ(PrototypeClickedKind(), -1);
  // Find "Far" by clicking across the tree area.
  Gooey *field = nullptr;
  for (int y = 121; y < StructurePrototype->height && !field; y += 5)
    for (int x = 2; x < StructurePrototype->width && !field; x += 5) {
      SetWindow(StructurePrototype);
      MouseX = x;
      MouseY = y;
      PrototypeClick();
      Gooey *name = PrototypeField("Lod");
      if (PrototypeClickedKind() == 2 && name &&
          strcmp(static_cast<TextInput *>(name->data)->buffer, "Far") == 0)
        field = PrototypeField("Lod switches at");
    }
  ASSERT_NE(field, nullptr);
  EXPECT_STREQ(static_cast<TextInput *>(field->data)->buffer, "1000.0");
  EXPECT_EQ(PrototypeField("Object"), nullptr);  // only that kind's panel shows
  SetWindow(StructurePrototype);
  MouseX = 2;
  MouseY = 122;
  PrototypeClick();
  EXPECT_EQ(PrototypeClickedKind(), -1);
  EXPECT_EQ(PrototypeField("Lod switches at"), nullptr);
}

class SceneWindows : public ObjectWindows {
 protected:
  Object *tree = nullptr;
  Branch *group = nullptr, *placed = nullptr;
  void SetUp() override {
    ObjectWindows::SetUp();
    free(*ObjectName());
    *ObjectName() = CopyOfString("Tree");
    MakeSquareAt(0, 0);
    tree = *CurrentObject();
    group = AddBranch(*Scene(), 0);
    group->Name = CopyOfString("Group");
    placed = AddBranch(group, 0);
    placed->Obj = tree;
    ObjectIsolated = 0;
    Key('c');
    ASSERT_NE(SceneBuilder, nullptr);
    RedrawWindow(SceneBuilder);
  }
  // The middle of a branch's label, in the window.
  static void LabelPoint(Branch *b, int *x, int *y) {
    SetWindow(SceneBuilder);
    BranchXY(b, x, y);
    *x += b->indent + b->labelWidth / 2;
    *y += b->height / 2;
  }
};

TEST_F(SceneWindows, LabelsEyesAndShiftClicks) {
  int x, y;
  LabelPoint(group, &x, &y);
  ClickIn(SceneBuilder, x, y);
  EXPECT_EQ(*SelectedBranch(), group);
  EXPECT_TRUE(group->Selected && placed->Selected);
  EXPECT_FALSE((*Scene())->Selected);
  ClickIn(SceneBuilder, x, y, 1);
  EXPECT_EQ(*SelectedBranch(), nullptr);
  EXPECT_FALSE(group->Selected || placed->Selected);
  // The eye hides the branch; the selection stays as it was.
  SetWindow(SceneBuilder);
  int bx, by;
  BranchXY(placed, &bx, &by);
  ClickIn(SceneBuilder, bx + 10, by + 10);
  EXPECT_EQ(placed->Visible, 0);
  ClickIn(SceneBuilder, 5, 5);  // empty space deselects
  EXPECT_FALSE(AnySceneSelected());
  // From the root, adding down refuses with message 48.
  LabelPoint(*Scene(), &x, &y);
  ClickIn(SceneBuilder, x, y);
  SceneBuilderKey('d');
  ASSERT_NE(MessageWindow, nullptr);
  CloseMessages();
  EXPECT_EQ((*Scene())->Down, nullptr);
}

TEST_F(SceneWindows, TheTreeIsDrawnAndTheClipboardShown) {
  RedrawWindow(SceneBuilder);
  PushToWindow(SceneBuilder);
  int w = SceneBuilder->width, h = SceneBuilder->height;
  std::vector<uint32_t> pixels(size_t(w) * h);
  readsource(SRC_FRONT);
  lrectread(0, 0, short(w - 1), short(h - 1), pixels.data());
  PopWindow();
  int objectLabel = 0;
  for (uint32_t p : pixels)
    if ((p & 0xffffff) == 0xFFCC44) objectLabel++;
  EXPECT_GT(objectLabel, 20);
  // F12 draws the clipboard's tree while the key is down (here only for the
  // one redraw, as the key is not held), then the scene again.
  SelectScene(group);
  SceneBuilderKey(156);
  ASSERT_NE(ScenePaste, nullptr);
  EXPECT_EQ(ScenePaste->width, 0);  // never laid out yet
  SceneBuilderKey(143);
  EXPECT_EQ(ShowingScenePaste, 0);
  EXPECT_EQ(ScenePaste->x, 8);
  EXPECT_GT(ScenePaste->width, 0);
  EXPECT_GT(ScenePaste->Across->x, ScenePaste->x);
}

TEST_F(SceneWindows, EnterAddsAnObjectOnTheGrid) {
  Key(13);
  ASSERT_NE(OffsetGizmo, nullptr);
  EXPECT_STREQ(OffsetGizmo->title, " Position gizmo");
  Branch *added = group->Down == nullptr ? (*Scene())->Across : nullptr;
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(added->Name, "Object");
  EXPECT_EQ(added->Obj, tree);
  // Cancel takes the new branch back (the scene is the undo copy again).
  CloseWindow(OffsetGizmo);
  Settle();
  Branch *first = (*Scene())->Across;
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->Name, "Group");
  EXPECT_EQ(first->Down, nullptr);
}

// Scene > New scene, then Edit > Undo (and Alt+Z): every placement is back.
TEST_F(SceneWindows, NewSceneFromTheMenuIsUndone) {
  Key(13);  // one more placement, kept by the controller's Done
  ASSERT_NE(OffsetGizmo, nullptr);
  SetWindow(Viewport[0]);
  KeyCheckFunc(ViewportView(0), ' ');
  Settle();
  ASSERT_EQ(OffsetGizmo, nullptr);
  auto placements = [] {
    int n = 0;
    std::vector<Branch *> stack = {*Scene()};
    while (!stack.empty()) {
      Branch *b = stack.back();
      stack.pop_back();
      if (b->Obj) n++;
      for (Branch *c = b->Across; c; c = c->Down) stack.push_back(c);
    }
    return n;
  };
  ASSERT_EQ(placements(), 2);
  // What the main view shows, as the user sees it.
  auto shown = [] {
    RedrawWindow(Viewport[0]);
    PushToWindow(Viewport[0]);
    int w = Viewport[0]->width, h = Viewport[0]->height;
    std::vector<uint32_t> pixels(size_t(w) * h);
    readsource(SRC_FRONT);
    lrectread(0, 0, short(w - 1), short(h - 1), pixels.data());
    PopWindow();
    return pixels;
  };
  const std::vector<uint32_t> before = shown();
  for (int undo : {19, 179}) {  // the Edit menu's Undo, then its key
    SCOPED_TRACE(undo);
    DealWithPulldown(87);
    Settle();
    EXPECT_EQ(placements(), 0);
    EXPECT_FALSE(shown() == before);
    if (undo == 19) {
      DealWithPulldown(undo);
    } else {
      Key(undo);
    }
    Settle();
    EXPECT_EQ(placements(), 2);
    EXPECT_TRUE(shown() == before) << "the scene is shown as it was, from where it was seen";
  }
  // Undone again, the new scene is back; a later step's undo leaves the views.
  Key(179);
  EXPECT_EQ(placements(), 0);
  Key(179);
  EXPECT_EQ(placements(), 2);
  CentraliseScene();
  Key(179);
  EXPECT_EQ(placements(), 2);
  EXPECT_TRUE(shown() == before);
}

TEST_F(SceneWindows, SelectAllCopyPasteAndSave) {
  tvtest::ScratchDir scratch;
  Key(154);  // Ctrl+A
  Key(156);  // Ctrl+C
  ASSERT_NE(ScenePaste, nullptr);
  Key(175);  // Ctrl+V
  ASSERT_NE(OffsetGizmo, nullptr);
  SetWindow(Viewport[0]);
  KeyCheckFunc(ViewportView(0), ' ');  // Done
  Settle();
  EXPECT_EQ(OffsetGizmo, nullptr);
  std::string path = scratch.path() + "/scene.plexo";
  ASSERT_TRUE(SaveWithBackup(path.c_str()));
  InitialiseStorage();
  ASSERT_TRUE(LoadModelFile(path.c_str()));
  int placements = 0;
  std::vector<Branch *> stack = {*Scene()};
  while (!stack.empty()) {
    Branch *b = stack.back();
    stack.pop_back();
    if (b->Obj) placements++;
    for (Branch *c = b->Across; c; c = c->Down) stack.push_back(c);
  }
  EXPECT_EQ(placements, 2);
}

}  // namespace

namespace {

TEST_F(ObjectWindows, MergedBranchesComeGroupedAndCentred) {
  PointToMerge(1);
  Object *far = *CurrentObject();
  MakeSquareAt(100, 100);
  Branch *one = AddBranch(*Scene(), 0);
  one->Obj = far;
  CopyMatrix(one->Trans, TranslationMatrix(50, 0, 3));
  Branch *two = AddBranch(*Scene(), 0);
  two->Name = CopyOfString("Empty group");
  PointToMerge(0);
  OpenMergeWindow("other.plexo");
  ASSERT_NE(Merge, nullptr);
  RedrawWindow(Merge);
  auto label = [](Branch *b, int *x, int *y) {
    SetWindow(Merge);
    BranchXY(b, x, y);
    *x += b->indent + b->labelWidth / 2;
    *y += b->height / 2;
  };
  int x, y;
  label(one, &x, &y);
  ClickIn(Merge, x, y);
  EXPECT_TRUE(one->Selected);
  EXPECT_EQ(far->MergeSelected, 1);  // choosing a branch chooses its object
  label(two, &x, &y);
  ClickIn(Merge, x, y, 1);
  EXPECT_TRUE(one->Selected && two->Selected);
  MaterialsNeedDefining = 0;
  DoMerge(1);
  EXPECT_EQ(MaterialsNeedDefining, 1);
  EXPECT_EQ(ObjectIsolated, 0);
  Branch *group = (*Scene())->Across;
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->Name, "Merge");
  ASSERT_NE(group->Across, nullptr);
  ASSERT_NE(group->Across->Down, nullptr);
  Branch *placed = group->Across->Obj ? group->Across : group->Across->Down;
  EXPECT_EQ(placed->Obj, far);
  // Recentred: the square at (150, 100, 3) now stands at the origin.
  EXPECT_NEAR(placed->Trans[12], -100, 1e-9);
  EXPECT_NEAR(placed->Trans[13], -100, 1e-9);
  EXPECT_NEAR(placed->Trans[14], 0, 1e-9);
  EXPECT_NE(OffsetGizmo, nullptr);
}

TEST_F(ObjectWindows, ALongNameIsOfferedCutAndKeptOnCancel) {
  std::string longName(200, 'n');
  free(*ObjectName());
  *ObjectName() = CopyOfString(longName.c_str());
  RenameObject();
  ASSERT_NE(MessageWindow, nullptr);
  Gooey *g = MessageWindow->gadgets;
  while (g && !g->keyFunction) g = g->nextEntry;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(strlen(static_cast<TextInput *>(g->data)->buffer), 127u);
  CloseMessages();
  EXPECT_EQ(std::string(*ObjectName()), longName);
}

TEST_F(ObjectWindows, TypedDistancesShowClamped) {
  Key('k');
  ASSERT_NE(StructureEditor, nullptr);
  RedrawWindow(StructureEditor);
  Gooey *g = StructureEditor->gadgets;
  while (g && !(g->keyFunction && g->data &&
                static_cast<TextInput *>(g->data)->label &&
                strcmp(static_cast<TextInput *>(g->data)->label, "LOD switch distance (m):") == 0))
    g = g->nextEntry;
  ASSERT_NE(g, nullptr);
  auto *input = static_cast<TextInput *>(g->data);
  SetWindow(StructureEditor);
  strcpy(input->buffer, "2000000");
  input->done();
  EXPECT_STREQ(input->buffer, "1000000.0");
  EXPECT_EQ((*FirstLod())->SwitchOut, 1000000.0);
  // "Set switching distances" twice: one window.
  HandleStructureMenu(337);
  Settle();
  Window *setup = Named(" Lod Setup ");
  ASSERT_NE(setup, nullptr);
  HandleStructureMenu(337);
  Settle();
  int count = 0;
  for (Window *w = WindowList; w; w = w->next)
    if (w->title && strcmp(w->title, " Lod Setup ") == 0 && !w->closing) count++;
  EXPECT_EQ(count, 1);
  SetWindow(Viewport[0]);
  KeyCheckFunc(ViewportView(0), ' ');
  Settle();
  EXPECT_EQ(Named(" Lod Setup "), nullptr);
}

}  // namespace

namespace {

TEST_F(ObjectWindows, TheDimensionWindowScalesOnDone) {
  MakePolygon({{0, 0, 0}, {2, 0, 0}, {2, 1, 0.5}, {0, 1, 0.5}});
  Refresh();
  SetObjectDimensions();
  ASSERT_NE(DimensionBase, nullptr);
  EXPECT_EQ(DimensionBase->width, 508);
  EXPECT_EQ(DimensionBase->height, 180);
  FinishDim(0);  // nothing typed: stays open, nothing changes
  Settle();
  ASSERT_NE(DimensionBase, nullptr);
  strcpy(DimensionField(0), "4");
  DimReturn(0);
  EXPECT_STREQ(DimensionField(1), "2");
  EXPECT_STREQ(DimensionField(2), "1");
  FinishDim(0);
  Settle();
  EXPECT_EQ(DimensionBase, nullptr);
  double largest = 0;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) largest = std::max(largest, v->Coordinate[0]);
  EXPECT_EQ(largest, 4);
  Undo();
  largest = 0;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) largest = std::max(largest, v->Coordinate[0]);
  EXPECT_EQ(largest, 2);
}

}  // namespace

namespace {

TEST_F(SceneWindows, PlantingThroughTheTool) {
  SelectScene(nullptr);
  SetWindow(MainWindow);
  DealWithPulldown(85);  // "Plant current object"
  ASSERT_NE(KeyCheckFunc, nullptr);
  View *view = ViewportView(0);
  SetWindow(Viewport[0]);
  DrawView();
  int planted = 0;
  for (int i = 0; i < 3; ++i) {
    MouseX = Viewport[0]->width / 2 + 10 * i;
    MouseY = Viewport[0]->height / 2;
    Branch *before = (*Scene())->Across;
    LeftClickFunc(view);
    if ((*Scene())->Across != before) planted++;
  }
  ASSERT_EQ(planted, 3);  // each newest first, under the root
  Branch *first = (*Scene())->Across->Down->Down;
  KeyCheckFunc(view, 27);
  KeyCheckFunc(view, 27);
  EXPECT_EQ((*Scene())->Across, first);
  EXPECT_EQ(first->Down, group);
  // Cancel restores the scene as it was before the first plant.
  KeyCheckFunc(view, 149);
  Settle();
  EXPECT_EQ(KeyCheckFunc, nullptr);
  Branch *only = (*Scene())->Across;
  ASSERT_NE(only, nullptr);
  EXPECT_STREQ(only->Name, "Group");
  EXPECT_EQ(only->Down, nullptr);
}

// The planting tool's pop-up: Done, and the main window's View and Settings
// menus, each chosen through the pop-up itself; closing the main window
// frees the list of what was planted.
TEST_F(SceneWindows, ThePlantPopUpOffersViewAndSettingsAndClosingFreesThePlantList) {
  static MenuEntry plant[] = {
      {"Plant object", MenuTitle, 0, 0, nullptr, nullptr},
      {"Done", MenuItemThenLine, 1, ' ', nullptr, nullptr},
      {"View", MenuItem, 0, 0, ViewMenu, nullptr},
      {"Settings", MenuLast, 0, 0, MainSettingsMenu, nullptr},
  };
  struct Case {
    const char *what;
    std::vector<int> rows;
    bool (*happened)();
  } cases[] = {
      {"Settings > Backface", {2, 0}, [] { return Backface == 1 && KeyCheckFunc != nullptr; }},
      {"View > 2d > Top", {1, 0, 0}, [] { return SceneView[0].threeDee == 0 && KeyCheckFunc != nullptr; }},
      {"Done", {0}, [] { return KeyCheckFunc == nullptr; }},
  };
  SelectScene(nullptr);
  SetWindow(MainWindow);
  DealWithPulldown(85);  // "Plant current object"
  View *view = ViewportView(0);
  SetWindow(Viewport[0]);
  DrawView();
  for (int i = 0; i < 2; ++i) {
    MouseX = Viewport[0]->width / 2 + 10 * i;
    MouseY = Viewport[0]->height / 2;
    LeftClickFunc(view);
  }
  ASSERT_EQ(PlantCount(), 2);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Backface = 0;
    SetDefaultSceneView(view, 61);
    ASSERT_FALSE(c.happened());
    SetWindow(Viewport[0]);
    MouseX = 40;
    MouseY = Viewport[0]->height - 12;
    shelltest::ScriptedDrag::Start(Viewport[0], RIGHTMOUSE, shelltest::PopupRowPoints(plant, c.rows));
    ASSERT_NE(RightClickFunc, nullptr);
    RightClickFunc(view);
    setpollhook(nullptr);
    Settle();
    EXPECT_TRUE(c.happened());
  }
  Backface = 0;
  EXPECT_EQ(PlantCount(), 2) << "the planted branches stay after Done";
  CloseAllWindows();
  EXPECT_EQ(PlantCount(), 0);
}

TEST_F(SceneWindows, PasteThenCancelAndAttachBesideAnObject) {
  SelectScene(group);
  SceneBuilderKey(156);  // copy
  SelectScene(*Scene());
  SceneBuilderKey(175);  // paste under the root
  ASSERT_NE(OffsetGizmo, nullptr);
  EXPECT_NE((*Scene())->Across->Down, nullptr);
  CloseWindow(OffsetGizmo);
  Settle();
  EXPECT_EQ((*Scene())->Across->Down, nullptr);
  // Attaching to an object branch adds its next sibling.
  Branch *object = (*Scene())->Across->Across;
  SelectScene(object);
  SceneBuilderKey('o');
  ASSERT_NE(OffsetGizmo, nullptr);
  ASSERT_NE(object->Down, nullptr);
  EXPECT_EQ(object->Down->Obj, tree);
  EXPECT_EQ(object->Across, nullptr);
  SetWindow(Viewport[0]);
  KeyCheckFunc(ViewportView(0), ' ');
  Settle();
}

TEST_F(SceneWindows, TheWindowsOwnMenusAct) {
  // Every item of the scene builder's and the structure editor's menus
  // reaches its operation (none is left without one).
  for (int id : {326, 327, 328, 87, 19, 20, 21, 22, 329, 330, 331, 122}) {
    // The tree as it is now: new scene and undo replace it.
    Branch *first = (*Scene())->Across;
    SelectScene(first ? first : *Scene());
    DealWithSceneBuilderMenu(id);
    Settle();
    CloseMessages();
    if (OffsetGizmo) CloseWindow(OffsetGizmo);
    Settle();
  }
  ObjectIsolated = 1;
  Key('k');
  for (int id = 326; id <= 338; ++id) {
    HandleStructureMenu(id);
    Settle();
    CloseMessages();
    if (LodSetup) {
      SetWindow(Viewport[0]);
      KeyCheckFunc(ViewportView(0), ' ');
    }
    Settle();
  }
  EXPECT_NE(StructureEditor, nullptr);
}

}  // namespace

namespace {

TEST_F(SceneWindows, TheEyeHidesTheBranchInTheViews) {
  HideScene = 1;
  View *view = ViewportView(0);
  SetDefaultSceneView(view, 0);  // from the top
  auto lit = [&] {
    int count = 0;
    uint32_t background = DefaultWindowBackground & 0xffffff;
    for (uint32_t p : Picture(view))
      if (p != background) count++;
    return count;
  };
  int shown = lit();
  EXPECT_GT(shown, 0);
  int x, y;
  SetWindow(SceneBuilder);
  BranchXY(group, &x, &y);
  ClickIn(SceneBuilder, x + 10, y + 10);  // the group's eye
  EXPECT_EQ(group->Visible, 0);
  EXPECT_LT(lit(), shown);
  ClickIn(SceneBuilder, x + 10, y + 10);
  EXPECT_EQ(lit(), shown);
}

// The LOD set-up window over an object with a near and a far level: the
// slider, a tick dragged on the scale, and what closing gives back.
class LodSetupWindow : public ObjectWindows {
 protected:
  Lod *nearLod = nullptr, *farLod = nullptr;
  void SetUp() override {
    ObjectWindows::SetUp();
    MakeSquare(0);
    nearLod = *FirstLod();
    ASSERT_EQ(NewLodNamed("Far"), NameDone);
    farLod = *SelectedLod();
    Key('k');
    ASSERT_NE(StructureEditor, nullptr);
    HandleStructureMenu(337);  // LOD > Set switching distances
    Settle();
    ASSERT_NE(LodSetup, nullptr);
    nearLod->SwitchOut = LodDistance(300);
    farLod->SwitchOut = LodDistance(600);
    RedrawWindow(LodSetup);
  }
  void TearDown() override {
    if (LodSetup) CloseWindow(LodSetup);
    Settle();
    ObjectWindows::TearDown();
  }
  // A left-button drag in the window, between window positions.
  static void DragIn(std::vector<std::pair<int, int>> points) {
    int32_t ox = 0, oy = 0;
    SetWindow(LodSetup);
    getorigin(&ox, &oy);
    for (auto &p : points) p = {ox + p.first, oy + p.second};
    shelltest::ScriptedDrag::Run(LodSetup, LEFTMOUSE, points);
  }
  static double EyeDistance() { return ViewportView(0)->viewMatrix[13]; }
};

TEST_F(LodSetupWindow, TheSliderMovesTheEyeAndPreviewsTheLevelInUse) {
  // Opened: the eye at the near distance.
  EXPECT_DOUBLE_EQ(LodScaling.preview, LodScaling.nearest);
  EXPECT_DOUBLE_EQ(EyeDistance(), LodScaling.nearest);
  struct Stop {
    int y;  // where the knob's centre is let go
    Lod **selected;
  } stops[] = {{24 + 450, &farLod}, {24 + 100, &nearLod}, {24 + 800, nullptr}};
  int from = 24;  // the knob's centre at value 0
  for (const Stop &stop : stops) {
    SCOPED_TRACE(stop.y);
    DragIn({{16, from}, {16, (from + stop.y) / 2}, {16, stop.y}});
    from = stop.y;
    EXPECT_DOUBLE_EQ(LodScaling.preview, LodDistance(stop.y - 8));
    EXPECT_DOUBLE_EQ(EyeDistance(), LodScaling.preview);
    EXPECT_EQ(*SelectedLod(), stop.selected ? *stop.selected : nullptr);
  }
}

TEST_F(LodSetupWindow, ADraggedTickSetsItsLevelsDistanceAndAFarClickDragsNothing) {
  double before = farLod->SwitchOut;
  // 20 pixels from every tick: nothing is picked.
  DragIn({{30, 320}, {30, 340}});
  EXPECT_EQ(nearLod->SwitchOut, LodDistance(300));
  EXPECT_EQ(farLod->SwitchOut, before);
  // The near level's tick, dragged up: its distance follows the pointer.
  DragIn({{30, 305}, {30, 400}, {30, 500}});
  EXPECT_DOUBLE_EQ(nearLod->SwitchOut, LodDistance(500 - 8));
  EXPECT_EQ(farLod->SwitchOut, before);
  // Past the far one: the next drawing puts the levels in order again.
  DragIn({{30, 500}, {30, 700}});
  RedrawWindow(LodSetup);
  EXPECT_EQ(*FirstLod(), farLod);
}

TEST_F(LodSetupWindow, ClosingGivesBackTheViewTheFirstLevelAndZooming) {
  EXPECT_EQ(ZoomPanAllowed, 0);
  DragIn({{16, 24}, {16, 24 + 700}});
  ASSERT_EQ(*SelectedLod(), nullptr);
  double nearest = LodScaling.nearest;
  SetWindow(Viewport[0]);
  KeyCheckFunc(ViewportView(0), ' ');  // space in a view: Done
  Settle();
  EXPECT_EQ(LodSetup, nullptr);
  EXPECT_EQ(KeyCheckFunc, nullptr);
  EXPECT_DOUBLE_EQ(EyeDistance(), nearest * 1.5);
  EXPECT_EQ(*SelectedLod(), *FirstLod());
  EXPECT_EQ(ZoomPanAllowed, 1);
  EXPECT_EQ(ObjectIsolated, 1);
}

TEST_F(SceneWindows, EnterAndDonePlaceTheObjectOnTheGridAndEveryViewShowsIt) {
  // Scene mode as a file opens it: an empty scene, its views made at the
  // first drawing; the 3D view's grid is turned and moved off the origin.
  placed->Obj = nullptr;
  SceneChangedSize = 1;
  DevalidateSceneViews();
  HideScene = 1;
  View *view = ViewportView(0);
  ASSERT_TRUE(view->threeDee);
  SetGridAxis(view, 'z');
  const double origin[3] = {0.5, 0.25, -0.5};
  for (int i = 0; i < 3; ++i) view->gridMatrix[12 + i] = origin[i];
  double grid[16];
  CopyMatrix(grid, view->gridMatrix);
  Picture(view);
  Key(13);
  ASSERT_NE(OffsetGizmo, nullptr);
  KeyCheckFunc(ViewportView(0), ' ');  // Done
  Settle();
  EXPECT_EQ(OffsetGizmo, nullptr);
  Branch *added = (*Scene())->Across;
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(added->Obj, tree);
  // The object's own x-y plane is the grid's.
  double inverse[16];
  CopyMatrix(inverse, MatrixInverse(grid));
  for (Vertex *v = tree->FirstVertex; v; v = v->Next) {
    double onModel[3], onGrid[3];
    TransformCoordinate(v->Coordinate, added->Trans, onModel);
    TransformCoordinate(onModel, inverse, onGrid);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(onGrid[i], v->Coordinate[i], 1e-9);
  }
  // Each view against itself with the branch hidden.
  uint32_t background = DefaultWindowBackground & 0xffffff;
  auto objectPixels = [&](View *v) {
    auto lit = [&] {
      int count = 0;
      for (uint32_t p : Picture(v))
        if (p != background) count++;
      return count;
    };
    added->Visible = 1;
    int shown = lit();
    added->Visible = 0;
    int hidden = lit();
    added->Visible = 1;
    return shown - hidden;
  };
  EXPECT_GT(objectPixels(ViewportView(0)), 200) << "the 3D scene view shows the object";
  CentraliseScene();
  EXPECT_GT(objectPixels(ViewportView(0)), 200) << "and after Centralise scene";
  View front;
  memset(&front, 0, sizeof front);
  SetDefaultSceneView(&front, 4);
  EXPECT_GT(objectPixels(&front), 200) << "the Front view";
  HideScene = 0;
}

// The text of the open message window ("" when none), which is then closed.
std::string TakeNotice() {
  if (!MessageWindow) return "";
  std::string text = *static_cast<char **>(MessageWindow->data);
  CloseMessages();
  return text;
}

TEST_F(ObjectWindows, CommandsThatChangeNothingInSightSaySo) {
  // Object > Object dimensions on an empty object.
  DealWithPulldown(83);
  Settle();
  EXPECT_NE(TakeNotice().find("no size"), std::string::npos);
  EXPECT_EQ(Named(" Object Dimensions "), nullptr);
  // Object > Object attributes > Billboard, on and off.
  DealWithPulldown(91);
  EXPECT_EQ(TakeNotice().rfind("Billboard on", 0), 0u);
  DealWithPulldown(91);
  EXPECT_EQ(TakeNotice().rfind("Billboard off", 0), 0u);
  EXPECT_EQ(*ObjectAttributes() & 1, 0);
  // Vertex > Delete duplicate vertices, with one and then with none.
  MakeSquareAt(0, 0);
  MakeSquareAt(0, 0, 1);  // the back of the first, on vertices of its own
  DealWithPulldown(45);
  EXPECT_EQ(TakeNotice(), "Deleted 4 duplicate vertices.");
  DealWithPulldown(45);
  EXPECT_EQ(TakeNotice(), "This object has no duplicate vertices.");
}

void Continue() {}

TEST_F(ObjectWindows, TitlesLabelsAndLayoutsReadWhole) {
  // The question before unsaved work is lost.
  WorkSaved = 0;
  WorkNotSaved(Continue);
  ASSERT_NE(QuitWindow, nullptr);
  EXPECT_STREQ(QuitWindow->title, " File changed!");
  CloseWindow(QuitWindow);
  Settle();
  WorkSaved = 1;
  // The view menu names the view as the view's own label does.
  std::vector<std::string> views;
  for (const MenuEntry *e = ViewMenu[1].submenu + 1;; ++e) {
    views.push_back(e->label);
    if (e->kind == MenuLast) break;
  }
  EXPECT_EQ(views, (std::vector<std::string>{"Top", "Front", "Left", "Bottom", "Back", "Right"}));
  // Every unit button of the dimension window lies inside it, "km" at the top.
  MakeSquareAt(0, 0);
  DealWithPulldown(83);
  Settle();
  Window *w = Named(" Object Dimensions ");
  ASSERT_NE(w, nullptr);
  std::vector<std::pair<std::string, int>> units;
  for (Gooey *entry = w->gadgets; entry; entry = entry->nextEntry) {
    Gooey *first = entry->nextNode;
    // The row whose first button is "km" (as the tool bar test finds its row).
    if (!entry->drawFunction || !first || !first->freeFunction || !first->data ||
        !static_cast<Button *>(first->data)->label ||
        strcmp(static_cast<Button *>(first->data)->label, "km") != 0)
      continue;
    for (Gooey *node = first; node; node = node->nextNode) {
      Button *b = static_cast<Button *>(node->data);
      EXPECT_GE(b->y, 0) << b->label;
      EXPECT_LE(b->y + b->height, w->height) << b->label;
      units.push_back({b->label, b->y});
    }
  }
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units.front().first, "km");
  for (size_t i = 1; i < units.size(); ++i) EXPECT_LT(units[i].second, units[i - 1].second);
  CloseWindow(w);
  Settle();
  // The structure editor's distance field shows the largest distance whole.
  Key('k');
  ASSERT_NE(StructureEditor, nullptr);
  TextInput *distance = nullptr;
  for (Gooey *entry = StructureEditor->gadgets; entry; entry = entry->nextEntry)
    for (Gooey *node = entry; node; node = node->nextNode)
      if (node->keyFunction == TextInputKey) {
        TextInput *t = static_cast<TextInput *>(node->data);
        if (t->label && strcmp(t->label, "LOD switch distance (m):") == 0) distance = t;
      }
  ASSERT_NE(distance, nullptr);
  EXPECT_STREQ(distance->buffer, "1000000.0");
  int width = (distance->flags & InputSmall) ? SmallWidth(distance->buffer) : StringWidth(distance->buffer);
  EXPECT_LE(width, distance->fieldWidth);
  EXPECT_LE(distance->fieldX + distance->fieldWidth, StructureEditor->width);
  // The manual's last-minute page no longer says the tools do nothing.
  std::string page = tvtest::readFile(tvtest::stagePath("plexo/manual/LastMinute"));
  EXPECT_NE(page.find("LAST MINUTE"), std::string::npos);
  EXPECT_EQ(page.find("do nothing yet"), std::string::npos);
}

TEST_F(ObjectWindows, ObjectInfoCountsTheObject) {
  MakeSquareAt(0, 0);
  std::string log = Logged([] { Key('i'); });
  EXPECT_NE(log.find("Object has 4 vertices (352 bytes)\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Object has 1 polygons (80 bytes)\n"), std::string::npos);
  EXPECT_NE(log.find("Object has 4 polybeads (160 bytes)\n"), std::string::npos);
  EXPECT_NE(log.find("Memory in use:"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(SceneWindows, TheObjectQueryNamesAndEditsThePickedObject) {
  Object *other = AddObject("Other", 1, 0);
  CurrentFile->CurrentObject = other;
  SetWindow(MainWindow);
  DealWithPulldown(90);  // "Query objects"
  ASSERT_NE(LeftClickFunc, nullptr);
  // The tool bar's "Edit object" row.
  auto editEntry = [] {
    for (Gooey *entry = MainWindow->gadgets; entry; entry = entry->nextEntry) {
      Gooey *node = entry->nextNode;
      if (entry->drawFunction && node && node->freeFunction && node->data &&
          static_cast<Button *>(node->data)->label &&
          strcmp(static_cast<Button *>(node->data)->label, "Edit object") == 0)
        return entry;
    }
    return static_cast<Gooey *>(nullptr);
  };
  Settle();
  ASSERT_NE(editEntry(), nullptr);
  EXPECT_EQ(editEntry()->active, 0);  // disabled until a pick
  View *view = ViewportView(0);
  SetDefaultSceneView(view, 0);
  view->newProjection = 1;
  SetWindow(Viewport[0]);
  DrawView();
  MouseX = Viewport[0]->width / 2;
  MouseY = Viewport[0]->height / 2;
  LeftClickFunc(view);
  EXPECT_EQ(QueriedObject(), tree);
  // "Edit object" edits the picked object on its own.
  SetWindow(MainWindow);
  ASSERT_NE(editEntry(), nullptr);
  EXPECT_EQ(editEntry()->active, 1);  // enabled by the pick
  auto *row = static_cast<ButtonRow *>(editEntry()->data);
  row->action();
  Settle();
  EXPECT_EQ(ObjectIsolated, 1);
  EXPECT_EQ(*CurrentObject(), tree);
}

}  // namespace
