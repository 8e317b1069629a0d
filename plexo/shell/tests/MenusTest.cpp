// Menus and commands: shortcut hints, hidden and dimmed items, the main
// window's bars with their converter submenus, and action dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ToolkitTesting.h"

#include <X11/Xutil.h>
#include "shell/Actions.h"
#include "toolkit/Allocator.h"
#include "shell/Defaults.h"
#include "shell/StartUp.h"
#include "toolkit/Menus.h"
#include "toolkit/Toolkit.h"
#include "store/Accessors.h"
#include "store/Converters.h"
#include "store/Storage.h"
#include "store/ViewRecord.h"
#include "store/DisplaySettings.h"

namespace {

int hidden() { return MenuHidden; }

std::vector<std::string> Labels(MenuItemRec *items) {
  std::vector<std::string> labels;
  for (MenuItemRec *r = items; r; r = r->next) labels.push_back(r->label);
  return labels;
}

TEST(Menus, ShortcutHintsFollowTheKeyNameTable) {
  struct Case {
    int key;
    const char *text;
  } cases[] = {{-83, "Alt+S"}, {147, "Home"}, {149, "????"}, {8, "Backspace"}, {9, "Tab"},
               {13, "Enter"},  {27, "Esc"},  {32, "SPC"},   {'T', "T"},       {146, "PgDown"},
               {152, "[Shift+Middle]"}, {1, "????"}};
  char buffer[16];
  for (const Case &c : cases) EXPECT_STREQ(MenuKeyText(c.key, buffer), c.text) << c.key;
  EXPECT_EQ(MenuKeyText(0, buffer), nullptr);
}

TEST(Menus, HiddenItemsAreLeftOutButAHiddenLastItemStillEndsTheMenu) {
  MenuEntry sub[] = {{"Sub", MenuTitle, 0, 0, nullptr, nullptr},
                     {"Deep", MenuLast, 9, 0, nullptr, nullptr}};
  MenuEntry menu[] = {{"Title", MenuTitle, 0, 0, nullptr, nullptr},
                      {"Shown", MenuItem, 1, -'O', nullptr, nullptr},
                      {"Gone", MenuItem, 2, 0, nullptr, hidden},
                      {"More", MenuItem, 3, 0, sub, nullptr},
                      {"Last", MenuLast, 4, 0, nullptr, hidden},
                      {"Past the end", MenuLast, 5, 0, nullptr, nullptr}};
  MenuItemRec *items = BuildMenuItems(menu);
  EXPECT_EQ(Labels(items), (std::vector<std::string>{"Title", "Shown", "More"}));
  EXPECT_STREQ(items->next->keyText, "Alt+O");
  EXPECT_EQ(Labels(items->next->next->submenu), (std::vector<std::string>{"Sub", "Deep"}));
  EXPECT_EQ(items->next->next->first, items);
  FreeMenuItems(items);

  MenuEntry untitled[] = {{"Item", MenuLast, 1, 0, nullptr, nullptr}};
  MenuEntry *const bar[] = {untitled, nullptr};
  EXPECT_EXIT(AddPullDownMenu(bar, nullptr), ::testing::ExitedWithCode(666 & 0xff),
              "Menu entry has no title");
}

Converter *Record(const char *label) {
  Converter *c = static_cast<Converter *>(Allocate(sizeof(Converter)));
  c->Next = nullptr;
  c->Path = CopyOfString("/bin/false");
  c->Label = CopyOfString(label);
  c->Extension = nullptr;
  return c;
}

TEST(Menus, TheFileMenuOffersTheConvertersThatAreThere) {
  FreeConverters();
  AddImportsAndExports();
  EXPECT_EQ(FileMenu[4].submenu, nullptr);
  EXPECT_EQ(FileMenu[4].check(), MenuHidden);

  // Importers only: "Import" carries the separating line "Export" would.
  ImportList = Record("A");
  ImportList->Next = Record("b");
  AddImportsAndExports();
  ASSERT_NE(FileMenu[4].submenu, nullptr);
  EXPECT_EQ(FileMenu[4].kind, MenuItemThenLine);
  EXPECT_EQ(FileMenu[4].check(), 0);
  EXPECT_EQ(FileMenu[5].check(), MenuHidden);
  EXPECT_STREQ(FileMenu[4].submenu[1].label, "b");
  EXPECT_EQ(FileMenu[4].submenu[1].id, 127);
  EXPECT_EQ(FileMenu[4].submenu[1].kind, MenuLast);

  ExportList = Record("Out");
  FreeConverters();
  ImportList = Record("In");
  ExportList = Record("Out");
  AddImportsAndExports();
  EXPECT_EQ(FileMenu[4].kind, MenuItem);
  EXPECT_EQ(FileMenu[5].submenu[0].id, 226);
  FreeConverters();
}

TEST(Menus, ViewItemsGreyOutAndTickByTheNumberOfViews) {
  NoViewports = 1;
  EXPECT_EQ(ViewMenu[3].check(), MenuDimmed);
  EXPECT_EQ(ViewMenu[4].check(), MenuHasTick);
  NoViewports = 3;
  EXPECT_EQ(ViewMenu[3].check(), 0);
  EXPECT_EQ(ViewMenu[4].check(), MenuHasTick | MenuTicked);
  char buffer[16];
  EXPECT_STREQ(MenuKeyText(ViewMenu[6].key, buffer), "[Shift+Middle]");
  EXPECT_STREQ(MenuKeyText(ViewMenu[7].key, buffer), "End");
  EXPECT_EQ(ListMenuCheck(2, 2), MenuHasTick | MenuTicked);
  EXPECT_EQ(ListMenuCheck(2, 3), 0);
}

// The panel of a pop-up menu as the server shows it, taken from a second
// client while the menu waits for its button.
Display *watcher = nullptr;
unsigned long watched = 0;
int looks = 0;
XImage *panel = nullptr;
int panelLeft = 0, panelTop = 0, panelWidth = 0, panelHeight = 0;

void TakeThePanel() {
  if (++looks < 5) return;
  if (!panel)
    panel = XGetImage(watcher, watched, panelLeft, panelTop, unsigned(panelWidth), unsigned(panelHeight),
                      AllPlanes, ZPixmap);
  // The release, at each look until the menu takes it: the menu would wait
  // for ever on one that the queue lost.
  qenter(RIGHTMOUSE, 0);
}

int dimmed() { return MenuDimmed; }

TEST(Menus, AGreyedEntryKeepsEveryLetter) {
  ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
  Window *w = shelltest::OpenTestWindow(600, 400);
  watcher = XOpenDisplay(nullptr);
  ASSERT_NE(watcher, nullptr);
  watched = shelltest::XWindowOnceShown(watcher, "test");
  ASSERT_NE(watched, 0u);
  SetWindow(w);
  shelltest::PointAt(300, 300);
  // The same entry twice, the second greyed; the press as the queue gives it.
  static const MenuEntry menu[] = {{"Texture", MenuTitle, 0, 0, nullptr, nullptr},
                                   {"Replace current texture", MenuItem, 1, 0, nullptr, nullptr},
                                   {"Replace current texture", MenuLast, 2, 0, nullptr, dimmed}};
  int32_t ox = 0, oy = 0;
  getorigin(&ox, &oy);
  qenter(RIGHTMOUSE, 1);
  qenter(MOUSEX, short(ox + 300));
  qenter(MOUSEY, short(oy + 300));
  // The panel opens at (280, 292): its rows of 23 pixels below that, the
  // enabled one from y 267 and the greyed one from y 244 (X counts down).
  panelLeft = 282, panelWidth = 164, panelHeight = 46;  // the label, short of the frame
  panelTop = w->height - 1 - 289;
  looks = 0;
  panel = nullptr;
  setpollhook(TakeThePanel);
  DoPopupMenu(menu, RIGHTMOUSE);
  setpollhook(nullptr);
  qreset();
  ASSERT_NE(panel, nullptr);
  auto count = [](int firstRow, unsigned long colour) {
    int n = 0;
    for (int y = firstRow + 2; y < firstRow + 21; ++y)
      for (int x = 0; x < panelWidth; ++x) n += (panel->f.get_pixel(panel, x, y) & 0xffffff) == colour;
    return n;
  };
  int enabledInk = count(0, 0x000000), greyedInk = count(23, 0xffffff);
  panel->f.destroy_image(panel);
  XCloseDisplay(watcher);
  EXPECT_GT(enabledInk, 200) << "black letters";
  EXPECT_EQ(greyedInk, enabledInk) << "the greyed letters, pixel for pixel";
  CloseAllWindows();
}

// A pop-up menu with one row whose submenu has eight, opened at the pointer
// and followed as the program shows it: the window's picture before, with
// the panel, and with the submenu the pointer opened on that row.
struct Box {
  int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return top - bottom + 1; }
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

struct PopupShots {
  Window *window = nullptr;
  int32_t originX = 0, originY = 0;
  XImage *bare = nullptr, *panel = nullptr, *submenu = nullptr;
  Box panelBox, submenuBox;
  int looks = 0;
};
PopupShots shots;

XImage *Shot() {
  return XGetImage(watcher, watched, 0, 0, unsigned(shots.window->width), unsigned(shots.window->height),
                   AllPlanes, ZPixmap);
}

// The pixels of now that differ from before, outside `leave`, in window
// coordinates (y up).
Box Changed(XImage *before, XImage *now, const Box &leave) {
  Box b;
  int h = shots.window->height;
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < shots.window->width; ++x) {
      int y = h - 1 - row;
      if (leave.Holds(x, y) || XGetPixel(before, x, row) == XGetPixel(now, x, row)) continue;
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.bottom = std::min(b.bottom, y), b.top = std::max(b.top, y);
    }
  return b;
}

void FollowThePopup() {
  ++shots.looks;
  if (shots.looks == 5) {
    shots.panel = Shot();
    shots.panelBox = Changed(shots.bare, shots.panel, Box());
    // Onto the row, at the foot of the panel.
    setvaluator(MOUSEX, short(shots.originX + (shots.panelBox.left + shots.panelBox.right) / 2), 0, short(hres));
    setvaluator(MOUSEY, short(shots.originY + shots.panelBox.bottom + 12), 0, short(vres));
  } else if (shots.looks == 30) {
    shots.submenu = Shot();
    shots.submenuBox = Changed(shots.bare, shots.submenu, shots.panelBox);
  } else if (shots.looks == 31) {
    // The release, with the pointer it carries.
    qenter(RIGHTMOUSE, 0);
    qenter(MOUSEX, short(getvaluator(MOUSEX)));
    qenter(MOUSEY, short(getvaluator(MOUSEY)));
  }
}

TEST(Menus, APopupAndItsSubmenuOpenedByAnEdgeLieWholeInTheWindow) {
  ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
  Window *w = shelltest::OpenTestWindow(600, 500);
  watcher = XOpenDisplay(nullptr);
  ASSERT_NE(watcher, nullptr);
  watched = shelltest::XWindowOnceShown(watcher, "test");
  ASSERT_NE(watched, 0u);
  static MenuEntry sub[] = {{"Backface", MenuItem, 11, 0, nullptr, nullptr},
                            {"Texture", MenuItem, 12, 0, nullptr, nullptr},
                            {"Wireframe", MenuItem, 13, 0, nullptr, nullptr},
                            {"Outline polygons", MenuItem, 14, 0, nullptr, nullptr},
                            {"Show all vertices", MenuItem, 15, 0, nullptr, nullptr},
                            {"Selected things on top", MenuItem, 16, 0, nullptr, nullptr},
                            {"Window labels", MenuItem, 17, 0, nullptr, nullptr},
                            {"Fast updates", MenuLast, 18, 0, nullptr, nullptr}};
  static const MenuEntry menu[] = {{"Move selection", MenuTitle, 0, 0, nullptr, nullptr},
                                   {"Settings", MenuLast, 1, 0, sub, nullptr}};
  // Opened at the middle first, then by each corner (by the bottom ones just
  // above where the row comes to lie, so that the pointer opens its submenu
  // only when it moves onto the row).
  const std::pair<int, int> places[] = {{300, 300}, {590, 36}, {590, 490}, {10, 36}, {10, 490}};
  Box panel, submenu;
  for (const auto &place : places) {
    SCOPED_TRACE(std::to_string(place.first) + ", " + std::to_string(place.second));
    SetWindow(w);
    // The last menu's panels gone from the picture.
    for (int i = 0; i < 5; ++i) CheckEvents();
    getbutton(RIGHTMOUSE);
    SetWindow(w);
    shots = PopupShots();
    shots.window = w;
    getorigin(&shots.originX, &shots.originY);
    shots.bare = Shot();
    shelltest::PointAt(place.first, place.second);
    // The button held, as the press the queue gives says.
    qenter(RIGHTMOUSE, 1);
    qenter(MOUSEX, short(shots.originX + place.first));
    qenter(MOUSEY, short(shots.originY + place.second));
    setpollhook(FollowThePopup);
    DoPopupMenu(menu, RIGHTMOUSE);
    setpollhook(nullptr);
    qreset();
    ASSERT_NE(shots.submenu, nullptr);
    for (XImage *image : {shots.bare, shots.panel, shots.submenu}) image->f.destroy_image(image);
    if (place.first == 300) {
      EXPECT_LT(shots.submenuBox.bottom, shots.panelBox.bottom) << "the submenu hangs from its row";
      EXPECT_GT(shots.submenuBox.left, shots.panelBox.right) << "to the right of its panel";
      panel = shots.panelBox, submenu = shots.submenuBox;
      EXPECT_GT(panel.Width(), 60);
      EXPECT_GT(submenu.Height(), 8 * 23) << "eight rows";
      continue;
    }
    EXPECT_EQ(shots.panelBox.Width(), panel.Width());
    EXPECT_EQ(shots.panelBox.Height(), panel.Height());
    EXPECT_EQ(shots.submenuBox.Width(), submenu.Width());
    EXPECT_EQ(shots.submenuBox.Height(), submenu.Height());
  }
  XCloseDisplay(watcher);
  CloseAllWindows();
}

TEST(Menus, PanelsOpenAndCloseWithoutAButtonHeld) {
  ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
  Window *w = shelltest::OpenTestWindow(600, 400);
  shelltest::PointAt(300, 200);
  EXPECT_EQ(DoPopupMenu(ViewMenu, RIGHTMOUSE), -1) << "released at once: nothing chosen";
  // Other tests on the shared display move the pointer, and the window under
  // it may have become the current one meanwhile.
  SetWindow(w);
  AddMenuChopStart();
  FreeConverters();
  AddSingleObjectMenu();
  ASSERT_NE(w->gadgets, nullptr);
  Gooey *bar = w->gadgets->nextEntry;
  ASSERT_NE(bar, nullptr);
  AddMenuChopEnd();
  RedrawWindow(w);
  SetWindow(w);
  MenuBar *data = static_cast<MenuBar *>(bar->data);
  std::vector<std::string> titles;
  for (MenuHeader *h = data->headers; h; h = h->next) titles.push_back(h->title);
  EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Vertex", "Polygon", "Object",
                                              "Gizmos", "Settings", "Help"}));
  EXPECT_EQ(OpenMenuOfHeader(bar, data->headers->next->next->next->next), 1);
  shelltest::PointAt(data->headers->x + 5, w->height - 20);
  EXPECT_EQ(bar->clickFunction(bar), 1);
  shelltest::PointAt(5, 5);
  EXPECT_EQ(bar->clickFunction(bar), 0) << "below the bar";
  CloseAllWindows();
}

// A window too narrow for a bar menu's panel: the panel moves left to fit,
// and its title stays over its own header, not over the header before it
// (the structure editor's LOD panel once covered "Sub object").
TEST(Menus, APanelMovedToFitKeepsItsTitleOverItsHeader) {
  ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
  Window *w = shelltest::OpenTestWindow(300, 300);
  static MenuEntry sub[] = {{"Sub object", MenuTitle, 0, 0, nullptr, nullptr},
                            {"New sub object", MenuLast, 1, 0, nullptr, nullptr}};
  static MenuEntry lod[] = {{"LOD", MenuTitle, 0, 0, nullptr, nullptr},
                            {"Remove sub object from LOD", MenuItem, 2, 'R', nullptr, nullptr},
                            {"Set switching distances", MenuLast, 3, 0, nullptr, nullptr}};
  static MenuEntry *const bar[] = {sub, lod, nullptr};
  SetWindow(w);
  Gooey *menus = AddPullDownMenu(bar, nullptr);
  RedrawWindow(w);
  SetWindow(w);
  MenuBar *data = static_cast<MenuBar *>(menus->data);
  MenuHeader *first = data->headers, *second = first->next;
  ASSERT_NE(second, nullptr);
  shelltest::PointAt(5, 5);  // no button held: the panel opens and closes
  EXPECT_EQ(OpenMenuOfHeader(menus, second), 1);
  MenuItemRec *panel = second->items;
  ASSERT_LT(panel->next->x, second->x) << "the panel did not need to move";
  EXPECT_EQ(panel->titleX, second->x + 4);
  EXPECT_GE(panel->titleX, first->x + first->width) << "the title covers the header before it";
  CloseAllWindows();
}

TEST(Actions, MenuIdsBecomeActionCodesAndSettingsToggle) {
  ConnectSubsystems();  // keys a view's tool slots leave go to the program's actions
  struct Case {
    int id, code;
  } cases[] = {{11, 168}, {18, 262}, {23, 'x'}, {25, 't'}, {63, 294}, {73, 304},
               {92, 312}, {102, 322}, {107, 9}, {119, 337}, {17, -1}, {122, -1}};
  for (const Case &c : cases) EXPECT_EQ(MenuIdAction(c.id), c.code) << c.id;

  int backface = Backface, texture = TextureOn, solid = SolidView;
  MenuAction(107);  // Settings > Backface
  EXPECT_EQ(Backface, !backface);
  CheckModelKey(nullptr, 9);
  EXPECT_EQ(Backface, backface);
  DoModelAction(173);  // Alt+T or Ctrl+T
  EXPECT_EQ(TextureOn, !texture);
  DoModelAction(176);
  EXPECT_EQ(SolidView, !solid);
  MenuAction(-1);  // nothing chosen
  MenuAction(122);

  // The view commands set the main view from the object's default views.
  InitialiseStorage();
  ObjectIsolated = 1;
  DealWithPulldown(31);  // View > 3d
  EXPECT_EQ(MainView(), ObjectView(0));
  EXPECT_TRUE(ObjectView(0)->threeDee);
  CheckModelKey(MainView(), 'L');  // a capital acts as the small letter
  EXPECT_FALSE(ObjectView(0)->threeDee);
  EXPECT_EQ(ObjectView(0)->axis, 2);
  NoViewports = 1;
  View before = *ObjectView(1);
  DoModelAction('w');
  EXPECT_EQ(ObjectView(1)->axis, before.axis) << "one view: nothing to swap";
}

TEST(Actions, SayWhetherACodeIsActedOn) {
  // Menu commands whose code nothing acts on yet tell the user so.
  struct Case {
    int code;
    bool known;
  } cases[] = {{'t', true}, {'f', true}, {177, true}, {13, false}, {320, true}};
  InitialiseStorage();
  ObjectIsolated = 1;
  for (const Case &c : cases) EXPECT_EQ(DoModelAction(c.code), c.known) << c.code;
}

}  // namespace
