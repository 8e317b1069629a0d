// The menu bars of the main window (object mode and scene mode), item by
// item, with the rules that hide, grey out or tick items.
#include "irisgl/gl.h"
#include "shell/Actions.h"
#include "shell/Defaults.h"
#include "shell/Menus.h"
#include "store/Accessors.h"
#include "store/Converters.h"
#include "store/Records.h"
#include "views/Board.h"
#include "views/DisplaySettings.h"

namespace {

const int I = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine, H = MenuHeading;
constexpr int16_t Alt(char c) { return int16_t(-c); }

int ImportCheck() { return FileMenu[4].submenu ? 0 : MenuHidden; }
int ExportCheck() { return FileMenu[5].submenu ? 0 : MenuHidden; }
int SwapCheck() { return NoViewports == 1 ? MenuDimmed : 0; }
int ThreeCheck() { return SimpleMenuCheck(NoViewports != 1); }
int BillboardCheck() {
  return SimpleMenuCheck(*ObjectAttributes() & 1);
}
int TexturePaletteCheck() { return TextureAvailable ? 0 : MenuHidden; }
int BackfaceCheck() { return SimpleMenuCheck(Backface); }
int TextureCheck() { return TextureAvailable ? SimpleMenuCheck(TextureOn) : MenuHidden; }
int WireframeCheck() { return SimpleMenuCheck(!SolidView); }
int OnTopCheck() { return SimpleMenuCheck(SelectionsOnTop); }
int OutlineCheck() { return SimpleMenuCheck(OutlinePolygons); }
int VerticesCheck() { return SimpleMenuCheck(ShowVertices); }
int SolidCheck() { return SimpleMenuCheck(SelectionsSolid); }
int SingleCheck() { return SimpleMenuCheck(SingleWhenStill); }
int MoveTextureCheck() { return SimpleMenuCheck(MoveTexture); }
int MoveWireCheck() { return SimpleMenuCheck(MoveWire); }
int LabelsCheck() { return SimpleMenuCheck(WindowLabels); }
int FastCheck() { return SimpleMenuCheck(FastUpdates); }

MenuEntry TwoD[] = {{"2d", T, 0, 0, nullptr, nullptr},    {"Top", I, 25, 'T', nullptr, nullptr},
                    {"Front", I, 26, 'F', nullptr, nullptr}, {"Left", S, 27, 'L', nullptr, nullptr},
                    {"Bottom", I, 28, 'U', nullptr, nullptr}, {"Back", I, 29, 'B', nullptr, nullptr},
                    {"Right", L, 30, 'R', nullptr, nullptr}};

MenuEntry EditMenu[] = {{"Edit", T, 0, 0, nullptr, nullptr},
                        {"Undo", S, 19, Alt('Z'), nullptr, nullptr},
                        {"Cut", I, 20, Alt('X'), nullptr, nullptr},
                        {"Copy", I, 21, Alt('C'), nullptr, nullptr},
                        {"Paste", S, 22, Alt('V'), nullptr, nullptr},
                        {"Move selection", S, 23, 'X', nullptr, nullptr},
                        {"Select all", L, 24, Alt('A'), nullptr, nullptr}};

MenuEntry JoinMenu[] = {{"Join", T, 0, 0, nullptr, nullptr},
                        {"Join selected vertices", I, 43, Alt('J'), nullptr, nullptr},
                        {"Amalgamate object", I, 44, 0, nullptr, nullptr},
                        {"Delete duplicate vertices", L, 45, 0, nullptr, nullptr}};

MenuEntry VertexMenu[] = {
    {"Vertex", T, 0, 0, nullptr, nullptr},
    {"Vertex creation", H, 0, 0, nullptr, nullptr},
    {"Create freehand", I, 37, 0, nullptr, nullptr},
    {"Create with digitising tablet", I, 38, 0, nullptr, nullptr},
    {"Read coordinates from text file", I, 39, 0, nullptr, nullptr},
    {"Vertex editing", H, 0, 0, nullptr, nullptr},
    {"Query vertices", I, 41, 0, nullptr, nullptr},
    {"Delete unused vertices", I, 40, 0, nullptr, nullptr},
    {"Stick vertices to grid", I, 42, 0, nullptr, nullptr},
    {"Join", L, 0, 0, JoinMenu, nullptr}};

MenuEntry MirrorMenu[] = {{"Axis", T, 0, 0, nullptr, nullptr}, {"X", I, 55, 0, nullptr, nullptr},
                          {"Y", I, 56, 0, nullptr, nullptr},    {"Z", I, 57, 0, nullptr, nullptr},
                          {"Input grid", L, 58, 0, nullptr, nullptr}};
MenuEntry SolidsMenu[] = {{"Solids", T, 0, 0, nullptr, nullptr},
                          {"Sphere", I, 59, 0, nullptr, nullptr},
                          {"Solid of revolution", I, 60, 0, nullptr, nullptr},
                          {"Text", L, 61, 0, nullptr, nullptr}};

#define ALIGN_MENU(name, title, first)                                    \
  MenuEntry name[] = {{title, T, 0, 0, nullptr, nullptr},                 \
                      {"Centralise", I, first, 0, nullptr, nullptr},      \
                      {"Centralise +Z", S, first + 1, 0, nullptr, nullptr}, \
                      {"+X", I, first + 2, 0, nullptr, nullptr},          \
                      {"Centre in X", I, first + 3, 0, nullptr, nullptr}, \
                      {"-X", S, first + 4, 0, nullptr, nullptr},          \
                      {"+Y", I, first + 5, 0, nullptr, nullptr},          \
                      {"Centre in Y", I, first + 6, 0, nullptr, nullptr}, \
                      {"-Y", S, first + 7, 0, nullptr, nullptr},          \
                      {"+Z", I, first + 8, 0, nullptr, nullptr},          \
                      {"Centre in Z", I, first + 9, 0, nullptr, nullptr}, \
                      {"-Z", L, first + 10, 0, nullptr, nullptr}};
ALIGN_MENU(AlignMenu, "Align", 63)
ALIGN_MENU(AlignObjectMenu, "Align object", 92)

MenuEntry ReversalMenu[] = {{"Reversal", T, 0, 0, nullptr, nullptr},
                            {"Reverse polygons", I, 74, 0, nullptr, nullptr},
                            {"Make double sided", L, 75, 0, nullptr, nullptr}};

MenuEntry PolygonMenu[] = {
    {"Polygon", T, 0, 0, nullptr, nullptr},
    {"Polygon creation", H, 0, 0, nullptr, nullptr},
    {"Connect vertices to make polygons", I, 46, 0, nullptr, nullptr},
    {"Create freehand", I, 47, Alt('F'), nullptr, nullptr},
    {"Create n-gons", I, 48, Alt('N'), nullptr, nullptr},
    {"Volume sweep", I, 62, Alt('E'), nullptr, nullptr},
    {"Mirror selected polygons", I, 0, 0, MirrorMenu, nullptr},
    {"Solids", I, 0, 0, SolidsMenu, nullptr},
    {"Polygon editing", H, 0, 0, nullptr, nullptr},
    {"Delete (leave vertices)", I, 49, 8, nullptr, nullptr},
    {"Align", I, 0, 0, AlignMenu, nullptr},
    {"Reversal", I, 0, 0, ReversalMenu, nullptr},
    {"Peak centre", I, 50, 0, nullptr, nullptr},
    {"Raise walls", I, 51, 0, nullptr, nullptr},
    {"Slice with grid", S, 52, 0, nullptr, nullptr},
    {"Make subpolygon", I, 53, 146, nullptr, nullptr},
    {"Return to normal", L, 54, 145, nullptr, nullptr}};

MenuEntry AttributesMenu[] = {{"Object attributes", T, 0, 0, nullptr, nullptr},
                              {"Billboard", L, 91, 0, nullptr, BillboardCheck}};

MenuEntry ObjectMenu[] = {
    {"Object", T, 0, 0, nullptr, nullptr},
    {"Object browser", I, 76, 'O', nullptr, nullptr},
    {"Object structure (LOD switching)", S, 77, 'K', nullptr, nullptr},
    {"New object", I, 79, 0, nullptr, nullptr},
    {"Rename object", I, 80, 0, nullptr, nullptr},
    {"Delete object", I, 78, 0, nullptr, nullptr},
    {"Make a copy of this object", I, 81, 0, nullptr, nullptr},
    {"Delete everything except this object", S, 82, 0, nullptr, nullptr},
    {"Object dimensions", I, 83, 0, nullptr, nullptr},
    {"Object attributes", I, 0, 0, AttributesMenu, nullptr},
    {"Align object", L, 0, 0, AlignObjectMenu, nullptr}};

MenuEntry ObjectGizmos[] = {{"Gizmos", T, 0, 0, nullptr, nullptr},
                            {"Grid control", I, 103, 'G', nullptr, nullptr},
                            {"Material palette", I, 104, 'M', nullptr, nullptr},
                            {"Texture palette", L, 105, 'E', nullptr, TexturePaletteCheck}};
MenuEntry SceneGizmos[] = {{"Gizmos", T, 0, 0, nullptr, nullptr},
                           {"Object browser", I, 76, 'O', nullptr, nullptr},
                           {"Grid control", I, 103, 'G', nullptr, nullptr},
                           {"Scene builder", L, 106, 'C', nullptr, nullptr}};

MenuEntry SceneMenu[] = {{"Scene", T, 0, 0, nullptr, nullptr},
                         {"Add object on grid", I, 84, 13, nullptr, nullptr},
                         {"Plant current object", I, 85, Alt('P'), nullptr, nullptr},
                         {"Replace object in scene", S, 86, 0, nullptr, nullptr},
                         {"New scene", I, 87, 0, nullptr, nullptr},
                         {"Centralise scene", L, 88, 0, nullptr, nullptr}};
MenuEntry QueryMenu[] = {{"Query", T, 0, 0, nullptr, nullptr},
                         {"Query objects", I, 90, 'Q', nullptr, nullptr},
                         {"Query vertices", L, 89, 0, nullptr, nullptr}};

MenuEntry SettingsMenu[] = {
    {"Settings", T, 0, 0, nullptr, nullptr},
    {"Backface", I, 107, 9, nullptr, BackfaceCheck},
    {"Texture", I, 108, Alt('T'), nullptr, TextureCheck},
    {"Wireframe", I, 109, Alt('W'), nullptr, WireframeCheck},
    {"Outline polygons", I, 111, 0, nullptr, OutlineCheck},
    {"Show all vertices", S, 112, 0, nullptr, VerticesCheck},
    {"Selected things on top", I, 110, 0, nullptr, OnTopCheck},
    {"Selected things solid", S, 113, 0, nullptr, SolidCheck},
    {"Singlebuffer when still", I, 114, 0, nullptr, SingleCheck},
    {"Wireframe when moving", I, 115, 0, nullptr, MoveWireCheck},
    {"Texture when moving", S, 116, 0, nullptr, MoveTextureCheck},
    {"Window labels", I, 117, 0, nullptr, LabelsCheck},
    {"Fast updates", S, 118, 0, nullptr, FastCheck},
    {"User preferences", L, 119, 0, nullptr, nullptr}};

MenuEntry HelpMenu[] = {{"Help", T, 0, 0, nullptr, nullptr},
                        {"Tutorials", I, 120, 0, nullptr, nullptr},
                        {"Reference section", S, 121, 0, nullptr, nullptr},
                        {"What's new in this version?", I, 123, 0, nullptr, nullptr},
                        {"Last minute additions...", S, 124, 0, nullptr, nullptr},
                        {"About...", L, 125, 0, nullptr, nullptr}};

MenuEntry *const ObjectBar[] = {FileMenu,    EditMenu,     ViewMenu,     VertexMenu, PolygonMenu,
                                ObjectMenu,  ObjectGizmos, SettingsMenu, HelpMenu,   nullptr};
MenuEntry *const SceneBar[] = {FileMenu,    EditMenu,     ViewMenu, SceneMenu, QueryMenu,
                               SceneGizmos, SettingsMenu, HelpMenu, nullptr};

}  // namespace

// The Settings menu, for the tools' pop-up menus.
MenuEntry *const MainSettingsMenu = SettingsMenu;

MenuEntry FileMenu[] = {{"File", T, 0, 0, nullptr, nullptr},
                        {"Open", I, 11, Alt('O'), nullptr, nullptr},
                        {"Save", I, 12, Alt('S'), nullptr, nullptr},
                        {"Save as", S, 13, 0, nullptr, nullptr},
                        {"Import", I, 0, 0, nullptr, ImportCheck},
                        {"Export", S, 0, 0, nullptr, ExportCheck},
                        {"New", I, 14, 0, nullptr, nullptr},
                        {"Merge", S, 15, 0, nullptr, nullptr},
                        {"About this file...", S, 16, 0, nullptr, nullptr},
                        {"Quit", L, 18, 0, nullptr, nullptr}};

MenuEntry ViewMenu[] = {{"View", T, 0, 0, nullptr, nullptr},
                        {"2d", I, 0, 0, TwoD, nullptr},
                        {"3d", S, 31, '3', nullptr, nullptr},
                        {"Swap views", I, 32, 'W', nullptr, SwapCheck},
                        {"Three views", I, 33, '.', nullptr, ThreeCheck},
                        {"Set working area", S, 34, ',', nullptr, nullptr},
                        {"Set rotation centre", I, 35, 152, nullptr, nullptr},
                        {"Reset rotation centre", L, 36, 148, nullptr, nullptr}};

int SimpleMenuCheck(int flag) { return flag ? MenuHasTick | MenuTicked : MenuHasTick; }
int ListMenuCheck(int value, int item) { return value == item ? MenuHasTick | MenuTicked : 0; }

void AddImportsAndExports() {
  FileMenu[4].submenu = MakeImportMenu();
  FileMenu[5].submenu = MakeExportMenu();
  FileMenu[4].kind = (FileMenu[4].submenu && !FileMenu[5].submenu) ? S : I;
}

void AddSingleObjectMenu() {
  AddImportsAndExports();
  AddPullDownMenu(ObjectBar, DealWithPulldown);
}

void AddSceneModeMenu() {
  AddImportsAndExports();
  AddPullDownMenu(SceneBar, DealWithPulldown);
}

int DoPopup(const MenuEntry *menu) { return DoPopupMenu(menu, RIGHTMOUSE); }
