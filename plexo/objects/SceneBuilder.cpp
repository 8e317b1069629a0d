/*
 * Lays out, draws and edits the scene tree in its own window. LayoutScene gives the branches their
 * tree positions, DrawSceneBuilder records the scroll area and draws from those positions, and
 * BranchXY turns them into window coordinates for both SceneDrawer and SceneSelect, so a click is
 * tested against the layout and area last recorded. Menu choices are turned into key codes and run
 * through SceneBuilderKey, which hands the edits to the scene operations. Several functions detach
 * the root's Down link while they walk, and must put it back before returning.
 */
#include "objects/SceneBuilder.h"

#include <algorithm>
#include <cstring>

#include "irisgl/gl.h"
#include "objects/SceneOperations.h"
#include "objects/ScenePlacement.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/PackedImages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/SceneClipboard.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "tools/PositionController.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"

// Position and size of the window when it was last closed. SceneBuilderOpened becomes 1 at that
// moment and tells OpenSceneBuilder that the other four hold usable values.
int SceneBuilderOpened = 0, SceneBuilderX = 0, SceneBuilderY = 0, SceneBuilderW = 0,
    SceneBuilderH = 0;
int ShowingScenePaste = 0;

namespace {

// Cleared while a tool locks the window out. It also stops OpenSceneBuilder, so the window cannot
// be opened afresh during the lock.
int enabled = 1;
// The scroll area and scroll offsets of the last DrawSceneBuilder call. BranchXY depends on them,
// so its answers are stale until the tree has been drawn in the present window.
int areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0, areaSx = 0, areaSy = 0;
int widestBranch = 0;
int toggleValue = 0;
Gooey *sceneScroll = nullptr;

const int I = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine;
// An Alt shortcut is stored as the negated letter code: 'Z' is 90, so Alt('Z') is -90, which
// cannot collide with a plain character.
constexpr int16_t Alt(char c) { return int16_t(-c); }

// The entries carry ids and no handlers of their own. An id does something when it also has a row
// in the table of DealWithSceneBuilderMenu, so a new entry needs both.
MenuEntry CreateMenu[] = {{"Create", T, 0, 0, nullptr, nullptr},
                          {"Add branch across", I, 326, 'A', nullptr, nullptr},
                          {"Add branch down", I, 327, 'D', nullptr, nullptr},
                          {"Attach object to branch", S, 328, 'O', nullptr, nullptr},
                          {"New scene", L, 87, 0, nullptr, nullptr}};
MenuEntry EditMenu[] = {{"Edit", T, 0, 0, nullptr, nullptr},
                        {"Undo", S, 19, Alt('Z'), nullptr, nullptr},
                        {"Cut", I, 20, Alt('X'), nullptr, nullptr},
                        {"Copy", I, 21, Alt('C'), nullptr, nullptr},
                        {"Paste", S, 22, Alt('V'), nullptr, nullptr},
                        {"Rename branch", L, 329, 'N', nullptr, nullptr}};
MenuEntry RearrangeMenu[] = {{"Rearrange", T, 0, 0, nullptr, nullptr},
                             {"Move branch up", I, 330, 145, nullptr, nullptr},
                             {"Move branch down", L, 331, 146, nullptr, nullptr}};
MenuEntry HelpMenu[] = {{"Help", T, 0, 0, nullptr, nullptr},
                        {"Read manual", L, 122, '?', nullptr, nullptr}};
MenuEntry *const BuilderBar[] = {CreateMenu, EditMenu, RearrangeMenu, HelpMenu, nullptr};

// cpack takes red in the lowest byte, which is why 0x0000FF is red here and not blue.
const uint32_t ObjectBranchColour = 0xFFCC44, BranchColour = 0xFFFFFF, Red = 0x0000FF;

// Clears the top bit of each colour byte, so bright channels drop by 128 and dark ones stay:
// 0xFFCC44 becomes 0x7F4C44.
uint32_t Dim(uint32_t colour) { return colour & 0x7F7F7F; }

// An object branch is labelled with its object's name, not its own. A missing name gives an empty
// string, so callers can measure and draw the result without a null test.
const char *LabelOf(Branch *branch) {
  if (branch->Obj) return branch->Obj->Name ? branch->Obj->Name : "";
  return branch->Name ? branch->Name : "";
}

// Leaves 30 pixels for the eye to the left of the label, or 4 when merging, where no eye is drawn.
// LayoutBranchList repeats these numbers in the width, and SceneSelect uses 30 as the limit of the
// eye's click area, so they have to change together.
int LabelIndent() { return Mergeing ? 4 : 30; }

// Places a sibling list in one column and recurses to the right for open subtrees. The shared y
// runs on through the recursion, so a first child lies on its parent's row and the next sibling of
// the parent falls below the whole subtree. The column width must be known before any child is
// placed, hence the two passes.
void LayoutBranchList(Branch *list, int *x, int *y, int *right, int *bottom, int *widest) {
  int column = 0;
  for (Branch *b = list; b; b = b->Down) {
    b->labelWidth = SmallWidth(LabelOf(b)) + 16;
    // The last 22 pixels hold the fold box: a gap of 4, the box of 17 and 1 spare. With label text
    // 40 wide, labelWidth is 56 and a parent's width is 56 + 30 + 22 = 108.
    b->width = b->labelWidth + (Mergeing ? 4 : 30) + (b->Across ? 22 : 0);
    b->height = 22;
    if (b->width > column) column = b->width;
  }
  if (column > *widest) *widest = column;
  int x0 = *x, edge = x0 + column;
  for (Branch *b = list; b; b = b->Down) {
    b->x = x0;
    b->indent = LabelIndent();
    b->y = *y;
    if (b->Across && !b->Folded) {
      int cx = edge + 16;
      LayoutBranchList(b->Across, &cx, y, right, bottom, widest);
    }
    *y += 26;
  }
  *x = x0;
  int finalY = *y;
  *y = finalY - 13;
  if (edge > *right) *right = edge;
  if (finalY > *bottom) *bottom = finalY;
}

Branch *TreeShown() { return ShowingScenePaste ? ScenePaste : *Scene(); }

void Line(int x1, int y1, int x2, int y2, uint32_t colour) {
  cpack(colour);
  int32_t a[2] = {x1, y1}, b[2] = {x2, y2};
  bgnline();
  v2i(a);
  v2i(b);
  endline();
}

// recti takes inclusive corners, so 1 is subtracted: a width of 17 at x covers x to x + 16.
void Frame(int x, int y, int width, int height, uint32_t colour) {
  cpack(colour);
  recti(x, y, x + width - 1, y + height - 1);
}

// A connector from y0 to y1 crosses the window.
int Crosses(int y0, int y1) {
  int height = CurrentWindow ? CurrentWindow->height : 0;
  return std::max(y0, y1) >= 0 && std::min(y0, y1) <= height;
}

// Draws a sibling list and its open subtrees. Dimming is handed down through parentDimmed, so a
// visible branch under a hidden one is dimmed too, but nothing is dimmed unless HideScene is 1.
void SceneDrawer(Branch *list, int parentDimmed) {
  for (Branch *b = list; b; b = b->Down) {
    int dimmed = HideScene == 1 && (parentDimmed || b->Visible == 0);
    int x, y;
    // Boxes outside the window are skipped, yet the connectors below are still worked out, since a
    // line can cross the window while the branch it starts from is out of view.
    if (BranchXY(b, &x, &y)) {
      if (!Mergeing) {
        if (b->Visible) {
          // The eye is dimmed by a hidden ancestor alone. A branch that is itself switched off
          // shows a closed eye at normal brightness.
          parentDimmed ? DrawDimOpenEye(x + 4, y + 2) : DrawOpenEye(x + 4, y + 2);
        } else {
          parentDimmed ? DrawDimClosedEye(x + 4, y + 2) : DrawClosedEye(x + 4, y + 2);
        }
      }
      int bx = x + b->indent;
      uint32_t colour = b->Obj ? ObjectBranchColour : BranchColour;
      SetColour(dimmed ? Dim(colour) : colour);
      DrawRaisedBox(bx, y, b->labelWidth, b->height);
      SmallText(bx + 8, y + 7, LabelOf(b), 0);
      if (b->Across) {
        uint32_t toggle = dimmed ? 0x7F7F7F : 0xFFFFFF;
        Frame(bx + b->labelWidth + 4, y + 3, 17, 17, toggle);
        if (!b->Folded)
          for (int k = 0; k < 2; ++k) {
            int X = bx + b->labelWidth + 7 + 5 * k;
            Line(X, y + 15, X + 4, y + 11, toggle);
            Line(X, y + 7, X + 4, y + 11, toggle);
          }
      }
      // The main selected branch gets a red frame two pixels thick. Other selected branches get a
      // thin white one, and while merging the white frame is the one used for all of them.
      if (b == *SelectedBranch() && !Mergeing) {
        Frame(bx - 2, y - 2, b->labelWidth + 4, b->height + 4, Red);
        Frame(bx - 3, y - 3, b->labelWidth + 6, b->height + 6, Red);
      } else if ((NoSceneSelection == 0 || Mergeing) && b->Selected) {
        Frame(bx - 2, y - 2, b->labelWidth + 4, b->height + 4, 0xFFFFFF);
      }
    }
    int fx, fy;
    // Called for the coordinates, which BranchXY stores even when it answers 0.
    BranchXY(b, &fx, &fy);
    if (b->Across && !b->Folded) {
      int cx, cy;
      BranchXY(b->Across, &cx, &cy);
      // The first child shares its parent's row, so one horizontal line at mid height joins them.
      int c = cy + b->height / 2;
      if (Crosses(c, c)) Line(fx + b->width + 4, c, cx, c, dimmed ? 0x7F7F7F : 0xFFFFFF);
    }
    if (b->Down) {
      int nx, ny;
      BranchXY(b->Down, &nx, &ny);
      // The line between siblings runs 4 pixels left of their column. It takes the parent's
      // dimming, not that of the branch, because it belongs to the list as a whole.
      int X = nx - 4, from = fy + b->height / 2, to = ny + b->Down->height / 2;
      uint32_t colour = parentDimmed ? 0x7F7F7F : 0xFFFFFF;
      if (Crosses(from, to)) {
        Line(X, from, X, to, colour);
        Line(X, to, X + 4, to, colour);
      }
    }
    if (b->Across && !b->Folded) SceneDrawer(b->Across, dimmed);
  }
}

// Reaches folded children as well, so a selection can include branches that are not on view.
void SetSubtree(Branch *branch, int value) {
  branch->Selected = value;
  for (Branch *c = branch->Across; c; c = c->Down) SetSubtree(c, value);
}

void RedrawBuilder() {
  if (SceneBuilder) DirtyWindow(SceneBuilder);
}

// Keeps the scroll area 35 pixels short of the window's top. OpenSceneBuilder creates it with the
// same margin and BranchXY rejects branches in that strip.
void ConfigureSceneBuilder(Gooey *node) {
  ConfigureScene(node, -1, -1, CurrentWindow->width, CurrentWindow->height - 35);
}

void HideSceneChanged(int) {
  DirtyModelWindows();
  DirtyCurrentWindow();
}

// A value of 0 is a release, so both tests act on the press alone.
void CheckSceneBuilder(int device, short value) {
  if (device == LEFTMOUSE && value) {
    SceneBuilderClick();
  } else if (device == KEYBD && value) {
    SceneBuilderKey(value);
  }
}

// The selection is dropped with the window unless the position controller is open, because that
// tool is moving the selected branches. SceneBuilder must become null here, as the redraw helpers
// use it to tell whether the window exists.
void CloseSceneBuilder() {
  if (!OffsetGizmo && AnySceneSelected()) SelectScene(nullptr);
  SceneBuilderOpened = 1;
  SceneBuilderX = CurrentWindow->originX;
  SceneBuilderY = CurrentWindow->originY;
  SceneBuilderW = CurrentWindow->width;
  SceneBuilderH = CurrentWindow->height;
  SceneBuilder = nullptr;
  sceneScroll = nullptr;
}

// Kept outside RenameBranch because the prompt edits it and BranchNameEntered reads it when the
// prompt is answered.
char branchName[128];

void BranchNameEntered(WindowFunctionPair *close, WindowFunctionPair *) {
  ChangeBranchName(branchName);
  WindowCall(close);
}

// Refuses object branches since their label comes from the object, so a new branch name would not
// show.
void RenameBranch() {
  Branch *selected = *SelectedBranch();
  if (!selected) {
    TellUser(49);
    return;
  }
  if (selected->Obj) {
    TellUser(54);
    return;
  }
  // A longer stored name is offered cut to fit; it changes only on Ok.
  CopyBounded(branchName, selected->Name ? selected->Name : "", sizeof branchName);
  DoTextInput("Enter new name for branch:", branchName, sizeof branchName, BranchNameEntered,
              SceneBuilder);
}

// Polls F12 and keeps serving the event queue until the key is up or the queue reports a negative
// result. The flag must be cleared before the second redraw, or the clipboard would stay on show.
// SceneBuilder is tested again there and not assumed to be still open.
void ShowClipboardWhileHeld() {
  ShowingScenePaste = 1;
  if (SceneBuilder) RedrawWindow(SceneBuilder);
  int device;
  short value;
  while (getbutton(F12KEY))
    if (KeepQueueHappy(&device, &value) < 0) break;
  ShowingScenePaste = 0;
  if (SceneBuilder) RedrawWindow(SceneBuilder);
}

}  // namespace

// The layout has to come first, because the scroll gadget is given the content size that it
// yields.
void ConfigureScene(Gooey *scroll, int x, int y, int width, int height) {
  int w, h, widest;
  LayoutScene(&w, &h, &widest);
  widestBranch = widest;
  ConfigureScroll(scroll, x, y, width, height, w, h);
}

// Starts at a left margin of 8 and a first row of 33. A lone root with text 40 wide has width 86,
// so right is 94 and bottom 59, giving a content size of 110 by 31. Folded subtrees are not placed
// and add nothing.
void LayoutScene(int *width, int *height, int *widest) {
  int x = 8, y = 33, right = 0, bottom = 0;
  *widest = 0;
  Branch *tree = TreeShown();
  if (tree) {
    Branch *down = tree->Down;
    tree->Down = nullptr;  // the root alone
    LayoutBranchList(tree, &x, &y, &right, &bottom, widest);
    tree->Down = down;
  }
  *width = right + 16;
  *height = bottom - 28;
}

// The area is recorded before the test for an empty tree, so BranchXY has current values even when
// nothing is drawn.
void DrawSceneBuilder(int left, int bottom, int width, int height, int sx, int sy) {
  Branch *tree = TreeShown();
  areaLeft = left;
  areaTop = bottom + height - 1;
  areaWidth = width;
  areaHeight = height;
  areaSx = sx;
  areaSy = sy;
  if (!tree) return;
  // pushviewport saves the screen mask as well, so popviewport undoes the clipping to the scroll
  // area set next.
  pushviewport();
  scrmask(Screencoord(left), Screencoord(left + width - 1), Screencoord(bottom),
          Screencoord(bottom + height - 1));
  Branch *down = tree->Down;
  tree->Down = nullptr;
  SceneDrawer(tree, 0);
  tree->Down = down;
  popviewport();
  VanillaView();
}

// Tree y grows downwards and window y upwards, so y is subtracted from the area's top. With
// areaTop 264 a branch at 33 is drawn at 231, and scrolling by 26 raises it to 257. Both results
// are stored whatever is returned.
int BranchXY(Branch *branch, int *x, int *y) {
  *x = branch->x + areaLeft - areaSx;
  *y = areaTop - branch->y + areaSy;
  int windowWidth = CurrentWindow ? CurrentWindow->width : 0;
  int windowHeight = CurrentWindow ? CurrentWindow->height : 0;
  return *x < windowWidth - 20 && *x + branch->width > 0 && *y > 0 && *y < windowHeight - 35;
}

// A hit is latched in SceneHit and ends the whole recursion. The caller must clear it first,
// otherwise the old hit is returned and nothing is tested.
int SceneSelect(Branch *list) {
  if (SceneHit) return SceneHit;
  for (Branch *b = list; b; b = b->Down) {
    int x, y;
    if (BranchXY(b, &x, &y) && MouseX > x && MouseX < x + b->width && MouseY > y &&
        MouseY < y + b->height) {
      int labelRight = x + b->indent + b->labelWidth;
      if (!Mergeing && MouseX < x + 30) {
        b->Visible = !b->Visible;
        // Visibility changes the model views just when hiding is switched on; otherwise the eye
        // alone needs redrawing.
        if (HideScene == 1) DirtyModelWindows();
        RedrawBuilder();
      } else if (MouseX < labelRight) {
        if (!(LeftShift || RightShift)) {
          SelectScene(b);
        } else {
          // Shift-click gives the whole subtree the opposite of the clicked branch's state, so a
          // partly selected subtree becomes uniform. Outside merging there is then no main
          // selected branch.
          toggleValue = !b->Selected;
          SetSubtree(b, toggleValue);
          if (!Mergeing) {
            *SelectedBranch() = nullptr;
            NoSceneSelection = !AnySceneSelected();
            RedrawBuilder();
            DirtyModelWindows();
          }
        }
      } else if (MouseInBox(labelRight + 4, y + 4, 17, 17)) {
        b->Folded = !b->Folded;
        RedrawBuilder();
      }
      SceneHit = 1;
      return SceneHit;
    }
    // Children of a folded branch must be passed over, because the layout leaves their old
    // positions in place and a click could match them.
    if (b->Across && !b->Folded && SceneSelect(b->Across)) return SceneHit;
  }
  return SceneHit;
}

// Clears SceneHit before the search and treats a press on empty space as deselecting. The scene
// root must exist, as it is used without a null test.
void SceneBuilderClick() {
  RedrawBuilder();
  SceneHit = 0;
  Branch *root = *Scene();
  Branch *down = root->Down;
  root->Down = nullptr;
  SceneSelect(root);
  root->Down = down;
  if (!SceneHit) SelectScene(nullptr);
}

// A window that is already open is brought to the front instead of opened twice.
void OpenSceneBuilder() {
  if (!enabled) return;
  if (SceneBuilder) {
    PushToWindow(SceneBuilder);
    winpop();
    PopWindow();
    return;
  }
  if (SceneBuilderOpened) {
    // prefposition must precede the opening of the window it applies to, and takes inclusive
    // edges, hence the subtracted 1.
    prefposition(SceneBuilderX, SceneBuilderX + SceneBuilderW - 1, SceneBuilderY,
                 SceneBuilderY + SceneBuilderH - 1);
  } else {
    WindowAroundMouse(400, 300);
  }
  PushWindow();
  SceneBuilder = OpenWindow(" Scene builder", WindowDoubleBuffer, 0, nullptr, nullptr,
                            CheckSceneBuilder, CloseSceneBuilder, 0, MainWindow);
  minsize(240, 150);
  // minsize alone affects windows still to be opened; winconstraints applies it to this one.
  winconstraints();
  AddBackdrop();
  AddPullDownMenu(BuilderBar, DealWithSceneBuilderMenu);
  AddCheckBox(-170, -27, 0, 1, 0, "Hide chosen branches", HideSceneChanged, &HideScene);
  sceneScroll = AddScrollWindow(0, 0, SceneBuilder->width, SceneBuilder->height - 35,
                                ScrollXBar | ScrollYBar | ScrollBordered, 0, 0, 1, 1,
                                ConfigureSceneBuilder, DrawSceneBuilder);
  PopWindow();
}

void DisableSceneBuilder() {
  enabled = 0;
  if (SceneBuilder) DisableWindow(SceneBuilder);
}

void EnableSceneBuilder() {
  enabled = 1;
  if (SceneBuilder) EnableWindow(SceneBuilder);
}

// Turns a menu id into the matching key code so that menu and keyboard share one path. New scene
// uses 256, which is above any 8-bit character code, so a typed character cannot set it off.
// Unlisted ids do nothing.
void DealWithSceneBuilderMenu(int id) {
  static const int keys[][2] = {{326, 'a'}, {327, 'd'}, {328, 'o'}, {87, 256}, {19, 179},
                                {20, 177},  {21, 156},  {22, 175},  {329, 'n'}, {330, 145},
                                {331, 146}, {122, '?'}};
  for (const auto &entry : keys)
    if (entry[0] == id) SceneBuilderKey(entry[1]);
}

void SceneBuilderKey(int key) {
  // Letters work in either case: 'A' is 65 and becomes 97, which is 'a'.
  if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
  switch (key) {
    case 'a': AddBranchAcross(); break;
    case 'd': AddBranchDown(); break;
    case 'o': AttachObjectToBranch(1, 0); break;
    case 'n': RenameBranch(); break;
    case '?': OpenManual("R_SceneBuilding"); break;
    case 179: UndoScene(); break;
    case 177: CutScene(); break;
    case 156: CopyScene(1); break;
    case 175: PasteScene(1, 0); break;
    case 145: ShuffleBranchUp(); break;
    case 146: ShuffleBranchDown(); break;
    case 143: ShowClipboardWhileHeld(); break;
    case 256: ResetScene(); break;
    default: break;
  }
}
