// The menu bars of the main window (object mode and scene mode), item by
// item, with the rules that hide, grey out or tick items.
#include "irisgl/gl.h"
#include "shell/Actions.h"
#include "shell/Defaults.h"
#include "toolkit/Menus.h"
#include "store/Accessors.h"
#include "store/Converters.h"
#include "store/Records.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"

namespace {

// Each row gives text, kind, item number, shortcut key, submenu and check function; columns left
// out are zero. Every table opens with T and closes with L, so an item added at the end must take
// the L over from the row before it.
const int I = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine, H = MenuHeading;
// An Alt shortcut is stored as the negated character, which lets one column hold both sorts:
// Alt('X') is -88 and means Cut, while plain 'X' is 88 and means Move selection.
constexpr int16_t Alt(char c) { return int16_t(-c); }

// Slot 4 is the Import row and slot 5, read below, the Export row. Their submenus are filled in by
// AddImportsAndExports, and a row without one is hidden instead of opening nothing.
int ImportCheck() { return FileMenu[4].submenu ? 0 : MenuHidden; }
int ExportCheck() { return FileMenu[5].submenu ? 0 : MenuHidden; }
// Swapping needs more than one viewport, so the item stays visible but grey while there is just
// one.
int SwapCheck() { return NoViewports == 1 ? MenuDimmed : 0; }
int ThreeCheck() { return SimpleMenuCheck(NoViewports != 1); }
// Bit 0 of the attribute word is the billboard flag and the other bits are masked off: a word of 3
// ticks the item, a word of 2 leaves it unticked.
int BillboardCheck() {
  return SimpleMenuCheck(*ObjectAttributes() & 1);
}
int TexturePaletteCheck() { return TextureAvailable ? 0 : MenuHidden; }
// Hidden has priority over the tick: without texture support the state of TextureOn is not looked
// at.
int TextureCheck() { return TextureAvailable ? SimpleMenuCheck(TextureOn) : MenuHidden; }
// The tick is the inverse of SolidView, so the item is ticked while solid drawing is off.
int WireframeCheck() { return SimpleMenuCheck(!SolidView); }
// A setting's item, ticked while the setting is on.
template <int &setting>
int Ticked() {
  // The variable is a template argument, so each Ticked<X> is a separate function without
  // parameters that fits the check column, and it reads the variable's value at the time of the
  // call.
  return SimpleMenuCheck(setting);
}

// Opposite views have numbers three apart, as Top 25 and Bottom 28. B already selects Back, so
// Bottom answers to U.
MenuEntry TwoD[] = {{"2d", T, 0, 0},         {"Top", I, 25, 'T'},  {"Front", I, 26, 'F'}, {"Left", S, 27, 'L'},
                    {"Bottom", I, 28, 'U'}, {"Back", I, 29, 'B'}, {"Right", L, 30, 'R'}};

MenuEntry EditMenu[] = {{"Edit", T, 0, 0},
                        {"Undo", S, 19, Alt('Z')},
                        {"Cut", I, 20, Alt('X')},
                        {"Copy", I, 21, Alt('C')},
                        {"Paste", S, 22, Alt('V')},
                        {"Move selection", S, 23, 'X'},
                        {"Select all", L, 24, Alt('A')}};

// A submenu table has to stand above the menu that points to it, because the parent's initialiser
// takes its address.
MenuEntry JoinMenu[] = {{"Join", T, 0, 0},
                        {"Join selected vertices", I, 43, Alt('J')},
                        {"Amalgamate object", I, 44, 0},
                        {"Delete duplicate vertices", L, 45, 0}};

// Item numbers are independent of row order: Query vertices is 41 yet stands above Delete unused
// vertices, 40. Headings carry 0.
MenuEntry VertexMenu[] = {
    {"Vertex", T, 0, 0},
    {"Vertex creation", H, 0, 0},
    {"Create freehand", I, 37, 0},
    {"Create with digitising tablet", I, 38, 0},
    {"Read coordinates from text file", I, 39, 0},
    {"Vertex editing", H, 0, 0},
    {"Query vertices", I, 41, 0},
    {"Delete unused vertices", I, 40, 0},
    {"Stick vertices to grid", I, 42, 0},
    {"Join", L, 0, 0, JoinMenu}};

MenuEntry MirrorMenu[] = {{"Axis", T, 0, 0}, {"X", I, 55, 0}, {"Y", I, 56, 0},
                          {"Z", I, 57, 0},    {"Input grid", L, 58, 0}};
MenuEntry SolidsMenu[] = {{"Solids", T, 0, 0},
                          {"Sphere", I, 59, 0},
                          {"Solid of revolution", I, 60, 0},
                          {"Text", L, 61, 0}};

// Each use takes eleven consecutive item numbers, first to first + 10, in a fixed order of rows.
#define ALIGN_MENU(name, title, first)                    \
  MenuEntry name[] = {{title, T, 0, 0},                   \
                      {"Centralise", I, first, 0},        \
                      {"Centralise +Z", S, first + 1, 0}, \
                      {"+X", I, first + 2, 0},            \
                      {"Centre in X", I, first + 3, 0},   \
                      {"-X", S, first + 4, 0},            \
                      {"+Y", I, first + 5, 0},            \
                      {"Centre in Y", I, first + 6, 0},   \
                      {"-Y", S, first + 7, 0},            \
                      {"+Z", I, first + 8, 0},            \
                      {"Centre in Z", I, first + 9, 0},   \
                      {"-Z", L, first + 10, 0}};
// The polygon version covers 63 to 73 and the object version 92 to 102, so Centre in Y is 69 in
// one and 98 in the other. The next numbers, 74 and 103, are taken by Reverse polygons and Grid
// control, which leaves no room for a twelfth row.
ALIGN_MENU(AlignMenu, "Align", 63)
ALIGN_MENU(AlignObjectMenu, "Align object", 92)

MenuEntry ReversalMenu[] = {{"Reversal", T, 0, 0},
                            {"Reverse polygons", I, 74, 0},
                            {"Make double sided", L, 75, 0}};

// Rows that open a submenu carry number 0, since the choice is made among the numbered rows of the
// submenu.
MenuEntry PolygonMenu[] = {
    {"Polygon", T, 0, 0},
    {"Polygon creation", H, 0, 0},
    {"Connect vertices to make polygons", I, 46, 0},
    {"Create freehand", I, 47, Alt('F')},
    {"Create n-gons", I, 48, Alt('N')},
    {"Volume sweep", I, 62, Alt('E')},
    {"Mirror selected polygons", I, 0, 0, MirrorMenu},
    {"Solids", I, 0, 0, SolidsMenu},
    {"Polygon editing", H, 0, 0},
    {"Delete (leave vertices)", I, 49, 8},
    {"Align", I, 0, 0, AlignMenu},
    {"Reversal", I, 0, 0, ReversalMenu},
    {"Peak centre", I, 50, 0},
    {"Raise walls", I, 51, 0},
    {"Slice with grid", S, 52, 0},
    {"Make subpolygon", I, 53, 146},
    {"Return to normal", L, 54, 145}};

// The nullptr fills the submenu column so that the check function lands in the sixth one.
MenuEntry AttributesMenu[] = {{"Object attributes", T, 0, 0},
                              {"Billboard", L, 91, 0, nullptr, BillboardCheck}};

MenuEntry ObjectMenu[] = {
    {"Object", T, 0, 0},
    {"Object browser", I, 76, 'O'},
    {"Object structure (LOD switching)", S, 77, 'K'},
    {"New object", I, 79, 0},
    {"Rename object", I, 80, 0},
    {"Delete object", I, 78, 0},
    {"Make a copy of this object", I, 81, 0},
    {"Delete everything except this object", S, 82, 0},
    {"Object dimensions", I, 83, 0},
    {"Object attributes", I, 0, 0, AttributesMenu},
    {"Align object", L, 0, 0, AlignObjectMenu}};

MenuEntry ObjectGizmos[] = {{"Gizmos", T, 0, 0},
                            {"Grid control", I, 103, 'G'},
                            {"Material palette", I, 104, 'M'},
                            {"Texture palette", L, 105, 'E', nullptr, TexturePaletteCheck}};
// Object browser and Grid control repeat the numbers 76 and 103 of the object mode menus, so both
// bars ask for the same action.
MenuEntry SceneGizmos[] = {{"Gizmos", T, 0, 0},
                           {"Object browser", I, 76, 'O'},
                           {"Grid control", I, 103, 'G'},
                           {"Scene builder", L, 106, 'C'}};

MenuEntry SceneMenu[] = {{"Scene", T, 0, 0},
                         {"Add object on grid", I, 84, 13},
                         {"Plant current object", I, 85, Alt('P')},
                         {"Replace object in scene", S, 86, 0},
                         {"New scene", I, 87, 0},
                         {"Centralise scene", L, 88, 0}};
MenuEntry QueryMenu[] = {{"Query", T, 0, 0},
                         {"Query objects", I, 90, 'Q'},
                         {"Query vertices", L, 89, 0}};

MenuEntry SettingsMenu[] = {
    {"Settings", T, 0, 0},
    {"Backface", I, 107, 9, nullptr, Ticked<Backface>},
    {"Texture", I, 108, Alt('T'), nullptr, TextureCheck},
    {"Wireframe", I, 109, Alt('W'), nullptr, WireframeCheck},
    {"Outline polygons", I, 111, 0, nullptr, Ticked<OutlinePolygons>},
    {"Show all vertices", S, 112, 0, nullptr, Ticked<ShowVertices>},
    {"Selected things on top", I, 110, 0, nullptr, Ticked<SelectionsOnTop>},
    {"Selected things solid", S, 113, 0, nullptr, Ticked<SelectionsSolid>},
    {"Singlebuffer when still", I, 114, 0, nullptr, Ticked<SingleWhenStill>},
    {"Wireframe when moving", I, 115, 0, nullptr, Ticked<MoveWire>},
    {"Texture when moving", S, 116, 0, nullptr, Ticked<MoveTexture>},
    {"Window labels", I, 117, 0, nullptr, Ticked<WindowLabels>},
    {"Fast updates", S, 118, 0, nullptr, Ticked<FastUpdates>},
    {"User preferences", L, 119, 0}};

MenuEntry HelpMenu[] = {{"Help", T, 0, 0},
                        {"Tutorials", I, 120, 0},
                        {"Reference section", S, 121, 0},
                        {"What's new in this version?", I, 123, 0},
                        {"Last minute additions...", S, 124, 0},
                        {"About...", L, 125, 0}};

// Each bar is a list of menus ended by nullptr. File, Edit, View, Settings and Help are the same
// tables in both bars, so a change to one of them shows in both modes.
MenuEntry *const ObjectBar[] = {FileMenu,    EditMenu,     ViewMenu,     VertexMenu, PolygonMenu,
                                ObjectMenu,  ObjectGizmos, SettingsMenu, HelpMenu,   nullptr};
MenuEntry *const SceneBar[] = {FileMenu,    EditMenu,     ViewMenu, SceneMenu, QueryMenu,
                               SceneGizmos, SettingsMenu, HelpMenu, nullptr};

}  // namespace

// The Settings menu, for the tools' pop-up menus.
MenuEntry *const MainSettingsMenu = SettingsMenu;

// The Import and Export rows are reached by index, 4 and 5. A row inserted above them means
// changing the indices in ImportCheck, ExportCheck and AddImportsAndExports as well.
MenuEntry FileMenu[] = {{"File", T, 0, 0},
                        {"Open", I, 11, Alt('O')},
                        {"Save", I, 12, Alt('S')},
                        {"Save as", S, 13, 0},
                        {"Import", I, 0, 0, nullptr, ImportCheck},
                        {"Export", S, 0, 0, nullptr, ExportCheck},
                        {"New", I, 14, 0},
                        {"Merge", S, 15, 0},
                        {"About this file...", S, 16, 0},
                        {"Quit", L, 18, 0}};

MenuEntry ViewMenu[] = {{"View", T, 0, 0},
                        {"2d", I, 0, 0, TwoD},
                        {"3d", S, 31, '3'},
                        {"Swap views", I, 32, 'W', nullptr, SwapCheck},
                        {"Three views", I, 33, '.', nullptr, ThreeCheck},
                        {"Set working area", S, 34, ','},
                        {"Set rotation centre", I, 35, 152},
                        {"Reset rotation centre", L, 36, 148}};

// MenuHasTick is set in both states, and MenuTicked is added only when the flag is nonzero.
int SimpleMenuCheck(int flag) { return flag ? MenuHasTick | MenuTicked : MenuHasTick; }
// For a list in which one value is current: with value 2, item 2 is ticked and item 3 returns
// plain 0, without even MenuHasTick.
int ListMenuCheck(int value, int item) { return value == item ? MenuHasTick | MenuTicked : 0; }

// Builds both submenus, then settles the dividing line. Export normally carries it, but when only
// Import has a submenu Export is hidden, so Import takes kind S to keep the line; in the other
// cases it goes back to I.
void AddImportsAndExports() {
  FileMenu[4].submenu = MakeImportMenu();
  FileMenu[5].submenu = MakeExportMenu();
  FileMenu[4].kind = (FileMenu[4].submenu && !FileMenu[5].submenu) ? S : I;
}

// The submenus are attached before the bar is handed over. Both bars name DealWithPulldown as
// handler, so an item number must mean the same in either mode.
void AddSingleObjectMenu() {
  AddImportsAndExports();
  AddPullDownMenu(ObjectBar, DealWithPulldown);
}

void AddSceneModeMenu() {
  AddImportsAndExports();
  AddPullDownMenu(SceneBar, DealWithPulldown);
}

// The pop-up is tied to the right mouse button, and the result of DoPopupMenu is passed on
// unchanged.
int DoPopup(const MenuEntry *menu) { return DoPopupMenu(menu, RIGHTMOUSE); }
