/*
 * Runs the window that edits the current object's sub objects and levels of detail.
 * OpenStructureEditor lays out three scrolling lists, a distance field and a menu bar; menu
 * commands arrive in HandleStructureMenu and keys in StructKey, and some operations can be reached
 * from both. Each list's draw function stores the baseline of its first row, and StructLeftClick
 * steps down from that baseline to find the row under the mouse, so clicks depend on the last
 * drawing. The selections are kept outside, behind SelectedSubObject and SelectedLod. FreeStruct
 * clears the window and gadget pointers, which Redraw and ShowLodDistance test before use.
 */
#include "objects/StructureEditor.h"

#include <cstdio>

#include "irisgl/gl.h"
#include "objects/LevelsOfDetail.h"
#include "objects/LodSetup.h"
#include "toolkit/Gadgets.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindows.h"
#include "toolkit/PackedImages.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/Storage.h"
#include "tools/PolygonCreation.h"
#include "store/Selection.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"

int StructureEditorOpened = 0, StructX = 0, StructY = 0;

namespace {

// Kept apart from the window pointer, so that a lock also stops OpenStructureEditor from making or
// raising a window.
int enabled = 1;
int objectListOffset = 0, lodListOffset = 0, lodContentsOffset = 0;
// These must outlive the functions that open the text inputs, because the check callbacks read the
// entered name from here and not from an argument.
char subName[128], lodName[128], distanceText[16];
Gooey *subList = nullptr, *lodList = nullptr, *contentsList = nullptr, *distanceField = nullptr;
int I = 0;  // the height of a plain text field

const int It = MenuItem, T = MenuTitle, L = MenuLast, S = MenuItemThenLine;
// In these tables the third value is the command that HandleStructureMenu switches on, and the
// fourth is the shortcut, which has to match a case in StructKey ('P' arrives there as 'p').
// Change a number or a key in both places.
MenuEntry SubMenu[] = {{"Sub object", T, 0, 0, nullptr, nullptr},
                       {"New sub object", It, 326, 0, nullptr, nullptr},
                       {"Rename sub object", It, 327, 0, nullptr, nullptr},
                       {"Delete sub object", S, 328, 0, nullptr, nullptr},
                       {"Attach selected polygons", L, 329, 'P', nullptr, nullptr}};
MenuEntry LodMenu[] = {{"LOD", T, 0, 0, nullptr, nullptr},
                       {"New LOD", It, 330, 0, nullptr, nullptr},
                       {"Rename LOD", It, 331, 0, nullptr, nullptr},
                       {"Delete LOD", S, 332, 0, nullptr, nullptr},
                       {"Add sub object to LOD", It, 333, 'A', nullptr, nullptr},
                       {"Remove sub object from LOD", S, 334, 'R', nullptr, nullptr},
                       {"Move sub object up", It, 335, 145, nullptr, nullptr},
                       {"Move sub object down", S, 336, 146, nullptr, nullptr},
                       {"Set switching distances", L, 337, 0, nullptr, nullptr}};
MenuEntry FindMenu[] = {{"Find", T, 0, 0, nullptr, nullptr},
                        {"Selected polygons subobject", L, 338, 0, nullptr, nullptr}};
MenuEntry HelpMenu[] = {{"Help", T, 0, 0, nullptr, nullptr},
                        {"Read manual", L, 122, '?', nullptr, nullptr}};
MenuEntry *const StructBar[] = {SubMenu, LodMenu, FindMenu, HelpMenu, nullptr};

// A window background of 0 means that none was set, so the default is used. Row draws a chosen
// row's name in this colour, over a bar in the normal text colour.
uint32_t Background() {
  return CurrentWindow->background ? CurrentWindow->background : DefaultWindowBackground;
}

void Redraw() {
  if (StructureEditor) DirtyWindow(StructureEditor);
}

// Clamps the selected level's distance before printing it, so the field shows the value really
// stored. With no level selected the field is made inactive. The first test is needed because
// ConfigureLodList calls this too, and its list is added before the field exists.
void ShowLodDistance(int activate) {
  if (!distanceField) return;
  Lod *lod = *SelectedLod();
  if (!lod) {
    DeactivateText(distanceField);
    distanceField->active = 0;
    return;
  }
  ClampLodDistance(lod);
  distanceField->active = 1;
  char text[64];
  snprintf(text, sizeof text, "%.1f", lod->SwitchOut);
  ChangeText(distanceField, text);
  if (activate) ActivateText(distanceField, 0);
}

void NameRetry(const char *text, WindowFunctionPair *retry) {
  DoNotifier(text, retry, StructureEditor);
}

// Shared ending of the four name checks. A taken name shows the notice with the retry pair and
// leaves the close pair uncalled; any other result calls close and redraws the lists.
void Answer(NameResult result, const char *taken, WindowFunctionPair *close,
            WindowFunctionPair *retry) {
  if (result == NameTaken) {
    NameRetry(taken, retry);
  } else {
    WindowCall(close);
    Redraw();
  }
}

void CheckNewObject(WindowFunctionPair *close, WindowFunctionPair *retry) {
  Answer(NewSubObjectNamed(subName), "A sub object of that name already exists!", close, retry);
}
void CheckNewSubObjectName(WindowFunctionPair *close, WindowFunctionPair *retry) {
  Answer(RenameSubObjectTo(subName), "A sub object of that name already exists!", close, retry);
}
void CheckNewLod(WindowFunctionPair *close, WindowFunctionPair *retry) {
  Answer(NewLodNamed(lodName), "An LOD of that name already exists!", close, retry);
}
void CheckNewLodName(WindowFunctionPair *close, WindowFunctionPair *retry) {
  Answer(RenameLodTo(lodName), "An LOD of that name already exists!", close, retry);
}

void AddNewSubObject() {
  subName[0] = '\0';
  DoTextInput("Enter name of new sub object:", subName, sizeof subName, CheckNewObject,
              StructureEditor);
}
void RenameSubObject() {
  CopyBounded(subName, (*SelectedSubObject())->Name ? (*SelectedSubObject())->Name : "",
              sizeof subName);
  DoTextInput("Enter new name for sub object:", subName, sizeof subName, CheckNewSubObjectName,
              StructureEditor);
}
void AddNewLod() {
  lodName[0] = '\0';
  DoTextInput("Enter name for new level of detail:", lodName, sizeof lodName, CheckNewLod,
              StructureEditor);
}
void RenameLod() {
  Lod *lod = *SelectedLod();
  if (!lod) return;
  CopyBounded(lodName, lod->Name ? lod->Name : "", sizeof lodName);
  DoTextInput("Enter new name for LOD:", lodName, sizeof lodName, CheckNewLodName,
              StructureEditor);
}

// Looks for the first selected polygon that has no parent and makes its sub object the selected
// one. If only child polygons are selected the search ends at null and the selected sub object
// stays as it was.
void FindSelectedPolygonsSubObject() {
  if (!APolygonIsSelected()) return;
  Polygon *polygon = *FirstPolygon();
  while (polygon && !(polygon->Selected && !polygon->Parent)) polygon = polygon->Next;
  if (polygon) *SelectedSubObject() = polygon->SubObject;
  DirtyModelWindows();
  Redraw();
}

int CountSubObjects() {
  int n = 0;
  for (SubObject *s = *FirstSubObject(); s; s = s->Next) ++n;
  return n;
}
int CountLods() {
  int n = 0;
  for (Lod *l = *FirstLod(); l; l = l->Next) ++n;
  return n;
}
// Returns at least 1, so with no level selected, or an empty one, the contents list is still
// configured with a height of 1 * 24 + 2 = 26.
int CountBeads() {
  int n = 0;
  if (*SelectedLod())
    for (LodBead *b = (*SelectedLod())->FirstBead; b; b = b->Next) ++n;
  return n ? n : 1;
}

// Rows are 24 pixels apart and 2 more are added at the end: three sub objects give a content
// height of 3 * 24 + 2 = 74. The 24 must agree with the row step in the draw functions and in
// StructLeftClick.
void ConfigureSubObjectList(Gooey *node) {
  ConfigureScroll(node, 0, I + 397, 300, 250, 0, CountSubObjects() * 24 + 2);
}
// Clamps the distance of every level, not just the selected one, and then refreshes the field in
// case the selected level's value has changed.
void ConfigureLodList(Gooey *node) {
  for (Lod *l = *FirstLod(); l; l = l->Next) ClampLodDistance(l);
  ShowLodDistance(0);
  ConfigureScroll(node, 0, I + 261, 300, 106, 0, CountLods() * 24 + 2);
}
void ConfigureLodContents(Gooey *node) {
  ConfigureScroll(node, 0, 25, 300, 202, 0, CountBeads() * 24 + 2);
}

// The row argument is the text's baseline. A chosen row gets a bar from 4 pixels left of the text
// to the list's right edge: with textX 26 and width 300 it starts at x + 22 and is 278 wide, which
// leaves the eye beside it uncovered.
void Row(int x, int row, int width, const char *name, int chosen, int textX, uint32_t colour) {
  if (chosen) {
    SetColour(colour);
    DrawBox(x + textX - 4, row - 4, width - textX + 4, 21, 15);
    DrawText(x + textX, row, name, Background());
  } else {
    DrawText(x + textX, row, name, colour);
  }
}

void DrawSubObjectList(int x, int y, int width, int height, int, int yOffset) {
  // In an unscrolled list 250 high the first baseline is y + 232, and the rows below it are at y +
  // 208, y + 184 and so on. A positive yOffset moves them all up.
  objectListOffset = y + height + yOffset - 18;
  int row = objectListOffset;
  SubObject *selected = *SelectedSubObject();
  for (SubObject *s = *FirstSubObject(); s; s = s->Next, row -= 24)
    if (row >= y - 22 && row <= y + height + 22)
      Row(x, row, width, s->Name ? s->Name : "", s == selected, 4, 0xffffff);
}

void DrawLodList(int x, int y, int width, int height, int, int yOffset) {
  lodListOffset = y + height + yOffset - 18;
  int row = lodListOffset;
  Lod *selected = *SelectedLod();
  for (Lod *l = *FirstLod(); l; l = l->Next, row -= 24)
    if (row >= y - 22 && row <= y + height + 22)
      Row(x, row, width, l->Name ? l->Name : "", l == selected, 4, 0xffffff);
}

void DrawLodContents(int x, int y, int width, int height, int, int yOffset) {
  lodContentsOffset = y + height + yOffset - 18;
  Lod *lod = *SelectedLod();
  if (!lod) return;
  int row = lodContentsOffset;
  SubObject *selected = *SelectedSubObject();
  for (LodBead *b = lod->FirstBead; b; b = b->Next, row -= 24) {
    // Skipped rows still lower the baseline in the loop header, so the visible ones keep their
    // places. The margin of 22 lets rows cut by the list's edge be drawn.
    if (row < y - 22 || row > y + height + 22) continue;
    b->Visible ? DrawOpenEye(x + 2, row - 3) : DrawClosedEye(x + 2, row - 3);
    // Hidden sub objects are greyed only while the hide option is on; the eye shows their state in
    // either case.
    uint32_t colour = (HideSubObjects && !b->Visible) ? 0x888888 : 0xffffff;
    Row(x, row, width, b->SubObject->Name ? b->SubObject->Name : "", b->SubObject == selected, 26,
        colour);
  }
}

void DrawStructLabels(Gooey *) {
  DrawText(8, I + 655, "Sub objects defined:", 0xffffff);
  DrawText(8, I + 375, "Levels of detail defined:", 0xffffff);
  DrawText(8, 235, "Current level of detail contains:", 0xffffff);
}

void HideSubObjectsChanged(int) {
  Redraw();
  DirtyModelWindows();
}

// Digits and the point go on to the number filter. Other keys from 32 to 255 are passed to
// StructKey as shortcuts and 0 is returned, so 'a' or 'p' still acts while the cursor is in this
// field.
int LodDistanceKeyFilter(int *key, int cursor, const char *text) {
  if ((*key >= '0' && *key <= '9') || *key == '.') return PositiveFPFilter(key, cursor, text);
  if (*key >= 32 && *key < 256) StructKey(*key);
  return 0;
}

// An accepted entry is written back after clamping, with the field active again: typing 2000000
// leaves 1000000.0. If the entry is refused, the typed text stays.
void LodDistanceEntered() {
  if (SetSelectedLodDistance(distanceText)) ShowLodDistance(1);
}

// The target is 22 high in a step of 24, so a narrow gap between two rows belongs to neither.
int Hit(int row) { return MouseInBox(4, row - 4, 272, 22); }

void StructLeftClick(int area) {
  if (area == 1) {
    int row = objectListOffset;
    for (SubObject *s = *FirstSubObject(); s; s = s->Next, row -= 24) {
      if (!Hit(row)) continue;
      int inLod = 0;
      if (*SelectedLod())
        for (LodBead *b = (*SelectedLod())->FirstBead; b; b = b->Next)
          if (b->SubObject == s) inLod = 1;
      // A plain click on a sub object that the selected level already holds only makes it the
      // selected one. With shift, or when the level does not hold it, the click goes through
      // SelectSubObject instead.
      if (inLod && !(LeftShift || RightShift)) {
        *SelectedSubObject() = s;
      } else {
        SelectSubObject(s);
      }
      Redraw();
      DirtyModelWindows();
      return;
    }
  } else if (area == 2) {
    int row = lodListOffset;
    for (Lod *l = *FirstLod(); l; l = l->Next, row -= 24) {
      if (!Hit(row)) continue;
      *SelectedLod() = l;
      DeselectEverything();
      DirtyModelWindows();
      // Has to come after the new level is stored, because ShowLodDistance reads the selected
      // level itself.
      ShowLodDistance(0);
      Redraw();
      return;
    }
  } else if (area == 3) {
    Lod *lod = *SelectedLod();
    int row = lodContentsOffset;
    for (LodBead *b = lod ? lod->FirstBead : nullptr; b; b = b->Next, row -= 24) {
      if (!Hit(row)) continue;
      // Left of 30 is the eye's column, and a click there toggles visibility without changing the
      // selection. The name's text starts at 26, so its first few pixels count as the eye.
      if (MouseX < 30) {
        b->Visible = !b->Visible;
      } else {
        SelectSubObject(b->SubObject);
      }
      Redraw();
      DirtyModelWindows();
      return;
    }
    // Reached only when no row was hit, so a click on the empty part of the contents list
    // deselects the polygons.
    DeselectAllPolygons();
    DirtyModelWindows();
  }
}

void CheckStruct(int device, short value) {
  if (device == LEFTMOUSE && value) {
    // Stays 0 for a press outside the three boxes, and StructLeftClick then does nothing. The
    // boxes repeat the positions given to the gadgets in OpenStructureEditor and must move with
    // them.
    int area = 0;
    if (MouseInBox(0, I + 397, 300, 250)) {
      area = 1;
    } else if (MouseInBox(0, 261, 300, I + 106)) {
      area = 2;
    } else if (MouseInBox(0, 25, 300, 202)) {
      area = 3;
    }
    StructLeftClick(area);
  } else if (device == KEYBD && value) {
    StructKey(value);
  }
}

// Reads the origin from CurrentWindow, so the next opening can use the same place. Clearing
// StructureEditor makes that opening build a new window, and clearing distanceField makes
// ShowLodDistance return early.
void FreeStruct() {
  StructX = CurrentWindow->originX;
  StructY = CurrentWindow->originY;
  StructureEditorOpened = 1;
  StructureEditor = nullptr;
  subList = lodList = contentsList = distanceField = nullptr;
  DirtyModelWindows();
}

// Marks the polygon and all its descendants. Only the SubObject pointer changes: children stay
// linked under their parent through FirstChild and NextInOwner.
void SetSubObject(Polygon *polygon, SubObject *sub) {
  polygon->SubObject = sub;
  for (Polygon *child = polygon->FirstChild; child; child = child->NextInOwner)
    SetSubObject(child, sub);
}

}  // namespace

// Moves each selected parentless polygon from its owner's list to the head of the target's, so
// several moved together end up in reverse order. The loop follows Next, which the relinking
// leaves alone.
void AttachSelectedPolys() {
  CopyCurrentObject();
  SelectAllUnselectedParents();
  SubObject *target = *SelectedSubObject();
  for (Polygon *p = *FirstPolygon(); p; p = p->Next) {
    // Children are passed over because SetSubObject carries them along with their parent. Polygons
    // already in the target are left in their place.
    if (!p->Selected || p->Parent || p->SubObject == target) continue;
    SubObject *from = p->SubObject;
    // Unlinks from a doubly linked list before p's own links are overwritten. Taking B out of A,
    // B, C joins A to C; taking out A, which has no predecessor, makes B the sub object's first
    // polygon.
    if (p->PrevInOwner) {
      p->PrevInOwner->NextInOwner = p->NextInOwner;
    } else if (from) {
      from->FirstPolygon = p->NextInOwner;
    }
    if (p->NextInOwner) p->NextInOwner->PrevInOwner = p->PrevInOwner;
    p->PrevInOwner = nullptr;
    p->NextInOwner = target->FirstPolygon;
    if (p->NextInOwner) p->NextInOwner->PrevInOwner = p;
    target->FirstPolygon = p;
    SetSubObject(p, target);
  }
  DirtyModelWindows();
}

void OpenStructureEditor() {
  if (!enabled) return;
  if (StructureEditor) {
    PushToWindow(StructureEditor);
    winpop();
    PopWindow();
    return;
  }
  // Must be set before the window is sized and the lists are added, since their positions are
  // measured from it.
  I = InputHeight(0);
  // Both branches ask for the same size: the position's bounds are inclusive, so StructX to
  // StructX + 299 is 300 wide and StructY to StructY + I + 711 is I + 712 high.
  if (StructureEditorOpened) {
    prefposition(StructX, StructX + 299, StructY, StructY + I + 711);
  } else {
    prefsize(300, I + 712);
  }
  PushWindow();
  StructureEditor = OpenWindow(" Object Structure", WindowDoubleBuffer, 0, nullptr, nullptr,
                               CheckStruct, FreeStruct, 0, MainWindow);
  AddBackdrop();
  AddPullDownMenu(StructBar, HandleStructureMenu);
  AddGadget(DrawStructLabels, nullptr, 0);
  subList = AddScrollWindow(0, I + 397, 300, 250, ScrollYBar | ScrollBordered, 0, 0, 1, 1,
                            ConfigureSubObjectList, DrawSubObjectList);
  lodList = AddScrollWindow(0, I + 261, 300, 106, ScrollYBar | ScrollBordered, 0, 0, 1, 1,
                            ConfigureLodList, DrawLodList);
  // In the small font: in the plain one the label leaves no room for a
  // distance of seven figures.
  distanceField = AddTextInput(8, 261, StructureEditor->width - 12, InputSmall, "LOD switch distance (m):",
                               "", sizeof distanceText, LodDistanceKeyFilter, distanceText,
                               LodDistanceEntered);
  contentsList = AddScrollWindow(0, 25, 300, 202, ScrollYBar | ScrollBordered, 0, 0, 1, 1,
                                 ConfigureLodContents, DrawLodContents);
  AddCheckBox(4, 4, 0, 1, 0, "Hide chosen subobjects", HideSubObjectsChanged, &HideSubObjects);
  // The field was created with empty text, so the selected level's distance is filled in once
  // everything is in place.
  ShowLodDistance(0);
  PopWindow();
  DirtyModelWindows();
}

void DisableStructureEditor() {
  enabled = 0;
  if (StructureEditor) DisableWindow(StructureEditor);
}

void EnableStructureEditor() {
  enabled = 1;
  if (StructureEditor) EnableWindow(StructureEditor);
}

void StructKey(int key) {
  // Folds capitals to small letters, so the shortcuts work with shift or caps lock too. Codes such
  // as 145 and 179 lie outside that range and pass unchanged.
  if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
  switch (key) {
    case '?': OpenManual("R_StructureEditor"); break;
    case 'a': AddSubObjectToLod(); break;
    case 'p': AttachSelectedPolys(); break;
    case 'r': RemoveSubObjectFromLod(); break;
    case 145: ShuffleSubObjectUp(); break;
    case 146: ShuffleSubObjectDown(); break;
    case 179: Undo(); DirtyModelWindows(); Redraw(); break;
    default: break;
  }
}

void HandleStructureMenu(int command) {
  switch (command) {
    case 326: AddNewSubObject(); break;
    case 327: RenameSubObject(); break;
    case 328: DeleteSelectedSubObject(); break;
    case 329: AttachSelectedPolys(); break;
    case 330: AddNewLod(); break;
    case 331: RenameLod(); break;
    case 332: DeleteSelectedLod(); break;
    case 333: AddSubObjectToLod(); break;
    case 334: RemoveSubObjectFromLod(); break;
    case 335: ShuffleSubObjectUp(); break;
    case 336: ShuffleSubObjectDown(); break;
    case 337: DoLodSetup(); break;
    case 338: FindSelectedPolygonsSubObject(); break;
    case 122: StructKey('?'); break;
    default: break;
  }
}
