/*
 * Shows the scene and objects of a second store beside the open file and moves the chosen ones
 * across. PointToMerge(1) turns the accessors, such as FirstObject and Scene, to the merge store
 * and PointToMerge(0) turns them back, so each access to merge data is bracketed by the pair.
 * Clicks set Selected on branches and MergeSelected on objects; DoMerge reads those marks, relinks
 * the objects, then their materials and textures, and finally copies the selected branches.
 * Closing the window resets the merge store, so whatever is to survive must have left it by then.
 */
#include "objects/MergeWindow.h"

#include <cstdio>
#include <string>
#include <vector>

#include "irisgl/gl.h"
#include "toolkit/Settings.h"
#include "toolkit/Gadgets.h"
#include "toolkit/ProgramState.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowManager.h"
#include "objects/SceneBuilder.h"
#include "objects/ScenePlacement.h"
#include "store/Accessors.h"
#include "store/SceneClipboard.h"
#include "store/SceneServices.h"
#include "store/MaterialLists.h"
#include "store/MaterialServices.h"
#include "store/Records.h"
#include "store/SceneTree.h"
#include "store/Storage.h"
#include "views/Board.h"
#include "store/DisplaySettings.h"
#include "views/MainWindow.h"

Window *Merge = nullptr;

namespace {

struct Box {
  int x, y, width, height;
};
Box scenePane, objectPane;
int firstBaseline = 0;
Gooey *scenePaneGadget = nullptr, *objectPaneGadget = nullptr;

// Returns with the accessors on the open file, so call it outside any other PointToMerge pair.
int ObjectCount() {
  PointToMerge(1);
  int n = 0;
  for (Object *o = *FirstObject(); o; o = o->Next) ++n;
  PointToMerge(0);
  return n;
}

// Width of the scene pane; the object pane gets the rest. Wide windows hold the object pane at
// about 200: a width of 560 gives 360 and 200, while 300 is halved into 150 and 150.
int Split(int width) {
  int half = width / 2;
  return half > 200 ? 2 * half - 200 : half;
}

void ConfigureScenePane(Gooey *node) {
  int split = Split(CurrentWindow->width);
  scenePane = {0, 36, split, CurrentWindow->height - 36};
  PointToMerge(1);
  ConfigureScene(node, 0, 36, split, CurrentWindow->height - 36);
  PointToMerge(0);
}

void ConfigureObjectPane(Gooey *node) {
  int split = Split(CurrentWindow->width);
  objectPane = {split, 36, CurrentWindow->width - split, CurrentWindow->height - 36};
  ConfigureScroll(node, split, 36, CurrentWindow->width - split, CurrentWindow->height - 36, 0,
                  24 * ObjectCount() + 2);
}

uint32_t Background() {
  return CurrentWindow->background ? CurrentWindow->background : DefaultWindowBackground;
}

// The merge scene as the scene builder draws it, selections shown.
void DrawScenePane(int x, int y, int width, int height, int xOffset, int yOffset) {
  PointToMerge(1);
  // The scene builder may have selections hidden; they are shown for this drawing and the setting
  // is then put back.
  int saved = NoSceneSelection;
  NoSceneSelection = 0;
  DrawSceneBuilder(x, y, width, height, xOffset, yOffset);
  NoSceneSelection = saved;
  PointToMerge(0);
}

void DrawObjectPane(int x, int y, int width, int height, int, int yOffset) {
  if (PushScrmask(x, y, width, height)) {
    // Kept for CheckMerge, which finds the clicked row from the baseline last drawn, scrolling
    // included.
    firstBaseline = y + height + yOffset - 20;
    int baseline = firstBaseline;
    PointToMerge(1);
    for (Object *o = *FirstObject(); o; o = o->Next, baseline -= 24) {
      const char *name = o->Name ? o->Name : "";
      if (o->MergeSelected) {
        SetColour(0xffffff);
        DrawBox(x + 4, baseline - 5, width, 23, 15);
        DrawText(x + 4, baseline, name, Background());
      } else {
        DrawText(x + 4, baseline, name, 0xffffff);
      }
    }
    PointToMerge(0);
  }
  PopScrmask();
}

// Loops along Down and recurses into Across. It only sets marks, so the caller clears old ones
// first.
void MarkObjects(Branch *branch, int select) {
  for (; branch; branch = branch->Down) {
    if (select && branch->Selected && branch->Obj) branch->Obj->MergeSelected = 1;
    MarkObjects(branch->Across, select);
  }
}

void DeselectAll(Branch *branch) {
  for (; branch; branch = branch->Down) {
    branch->Selected = 0;
    DeselectAll(branch->Across);
  }
}

// Clears the selection of every branch that places the object, wherever it is in the tree.
void DeselectCarrying(Branch *branch, Object *object) {
  for (; branch; branch = branch->Down) {
    if (branch->Obj == object) branch->Selected = 0;
    DeselectCarrying(branch->Across, object);
  }
}

void CheckMergeScene() {
  DirtyCurrentWindow();
  SceneHit = 0;
  PointToMerge(1);
  Branch *root = *Scene();
  Branch *down = root->Down;
  // SceneSelect is given the root without its Down chain. The chain must be back before the walks
  // below, which follow it.
  root->Down = nullptr;
  SceneSelect(root);
  root->Down = down;
  // Object marks are rebuilt from the selected branches, so a click in the scene also drops
  // objects that were chosen only by their row.
  for (Object *o = *FirstObject(); o; o = o->Next) o->MergeSelected = 0;
  if (!SceneHit) {
    DeselectAll(*Scene());
  } else {
    MarkObjects(*Scene(), 1);
  }
  PointToMerge(0);
  DirtyCurrentWindow();
}

void CheckMerge(int device, short value) {
  if (device != LEFTMOUSE || !value) return;
  if (MouseInBox(scenePane.x, scenePane.y, scenePane.width, scenePane.height)) {
    CheckMergeScene();
  } else if (MouseInBox(objectPane.x, objectPane.y, objectPane.width, objectPane.height)) {
    // Uses the same 24 pixel step as DrawObjectPane: row 2 has its baseline 48 below the first.
    for (int row = 0, baseline = firstBaseline; row < ObjectCount(); ++row, baseline -= 24)
      if (MouseInBox(objectPane.x + 4, baseline - 5, objectPane.width, 23)) {
        ToggleMergeObject(row);
        return;
      }
  }
}

void SelectionButtons() {
  PointToMerge(1);
  // Button 0 marks every object and leaves the branches as they are; button 1 clears the objects'
  // marks and the branches' selection.
  for (Object *o = *FirstObject(); o; o = o->Next) o->MergeSelected = ButtonChoice == 0;
  if (ButtonChoice == 1) DeselectAll(*Scene());
  PointToMerge(0);
  DirtyCurrentWindow();
}

void MergeButtons() { DoMerge(ButtonChoice == 1); }

void CloseMerge() {
  // Resetting the merge store must not alter whether the open file counts as saved. After a merge
  // the value kept here is the 0 that DoMerge has just set.
  int saved = WorkSaved;
  PointToMerge(1);
  ResetStorage();
  PointToMerge(0);
  WorkSaved = saved;
  MergeX = CurrentWindow->originX;
  MergeY = CurrentWindow->originY;
  MergeW = CurrentWindow->width;
  MergeH = CurrentWindow->height;
  MergeOpened = 1;
  Merge = nullptr;
  scenePaneGadget = objectPaneGadget = nullptr;
}

int AnySelected(Branch *branch) {
  for (; branch; branch = branch->Down)
    if (branch->Selected || AnySelected(branch->Across)) return 1;
  return 0;
}

}  // namespace

void OpenMergeWindow(const char *fileName) {
  if (Merge) {
    PushToWindow(Merge);
    winpop();
    PopWindow();
    return;
  }
  if (MergeOpened) {
    prefposition(MergeX, MergeX + MergeW - 1, MergeY, MergeY + MergeH - 1);
  } else {
    WindowAroundMouse(560, 250);
  }
  std::string title = std::string(" Merge - ") + (fileName ? fileName : "");
  PushWindow();
  Merge = OpenWindow(title.c_str(), WindowDoubleBuffer, 0, nullptr, nullptr, CheckMerge, CloseMerge,
                     0, MainWindow);
  minsize(560, 250);
  winconstraints();
  AddBackdrop();
  scenePaneGadget = AddScrollWindow(0, 36, 280, 214, ScrollXBar | ScrollYBar | ScrollBordered, 0,
                                    0, 1, 1, ConfigureScenePane, DrawScenePane);
  objectPaneGadget = AddScrollWindow(280, 36, 280, 214, ScrollYBar | ScrollBordered, 0, 0, 1, 1,
                                     ConfigureObjectPane, DrawObjectPane);
  static const char *const selection[2] = {"Select all objects", "Deselect everything"};
  AddButtons(12, 4, 350, ButtonsSmall, 2, selection, SelectionButtons, nullptr, nullptr);
  static const char *const merge[2] = {"Cancel", "Merge"};
  static const int minimum[1] = {0};
  AddButtons(-170, 4, 170, ButtonsSmall, 2, merge, MergeButtons, nullptr, minimum);
  PopWindow();
}

void DisableMergeWindow() { DisableWindow(Merge); }

// Rows count from 0; a row past the end changes nothing. Withdrawing an object also deselects the
// branches that place it, so they are not merged without it, but choosing one selects no branch.
void ToggleMergeObject(int row) {
  PointToMerge(1);
  Object *o = *FirstObject();
  for (int i = 0; o && i < row; ++i) o = o->Next;
  if (o) {
    int was = o->MergeSelected;
    o->MergeSelected = !was;
    if (was) DeselectCarrying(*Scene(), o);
  }
  PointToMerge(0);
  if (Merge) DirtyWindow(Merge);
}

void DoMerge(int merge) {
  if (merge) {
    fprintf(debug, "\n\nMerge started...\n");
    Object *current = *CurrentObject();
    // Objects: the chosen ones move, records and all.
    std::vector<Object *> moving;
    PointToMerge(1);
    for (Object *o = *FirstObject(); o; o = o->Next)
      if (o->MergeSelected) moving.push_back(o);
    // The objects were gathered first because they are relinked below, which overwrites the Next
    // that a walk of the list would follow.
    for (Object *o : moving) {
      fprintf(debug, "Merging object %s\n", o->Name ? o->Name : "");
      if (o->Prev) o->Prev->Next = o->Next; else *FirstObject() = o->Next;
      if (o->Next) o->Next->Prev = o->Prev;
    }
    // Must be asked while the accessors are on the merge scene; the answer decides whether
    // anything is pasted at the end.
    int branches = AnySelected(*Scene());
    PointToMerge(0);
    for (Object *o : moving) {
      o->MergeSelected = 0;
      o->Prev = nullptr;
      // Each object goes in at the head, which reverses their order until SortObjectList runs at
      // the end.
      o->Next = *FirstObject();
      if (o->Next) o->Next->Prev = o;
      *FirstObject() = o;
    }
    // Materials and textures the moved polygons use.
    PointToMerge(1);
    // The flags are cleared on the merge lists but set from the open file, which now holds the
    // moved objects. A merge material is therefore left marked only if a moved polygon uses it.
    for (Material *m = *FirstMaterial(); m; m = m->Next) m->Used = 0;
    for (Texture *t = *FirstTexture(); t; t = t->Next) t->Used = 0;
    PointToMerge(0);
    FlagUsedMaterials();
    FlagUsedTextures();
    PointToMerge(1);
    std::vector<Material *> usedMaterials;
    for (Material *m = *FirstMaterial(); m; m = m->Next)
      if (m->Used) usedMaterials.push_back(m);
    std::vector<Texture *> usedTextures;
    for (Texture *t = *FirstTexture(); t; t = t->Next)
      if (t->Used) usedTextures.push_back(t);
    PointToMerge(0);
    for (Material *m : usedMaterials) {
      // An equal material in the open file takes over the polygons, and the merge one stays behind
      // to go with its store. Otherwise the record itself moves: it is unlinked while the
      // accessors are on the merge lists and added once they are back.
      if (Material *same = FindMaterial(m)) {
        SearchAndReplaceMaterial(m, same);
      } else {
        PointToMerge(1);
        if (m->Prev) m->Prev->Next = m->Next; else *FirstMaterial() = m->Next;
        if (m->Next) m->Next->Prev = m->Prev;
        PointToMerge(0);
        m->Prev = m->Next = nullptr;
        AddMaterial(m);
      }
    }
    for (Texture *t : usedTextures) {
      // Textures follow the same rule as materials.
      if (Texture *same = FindTexture(t)) {
        SearchAndReplaceTexture(t, same);
      } else {
        PointToMerge(1);
        if (t->Prev) t->Prev->Next = t->Next; else *FirstTexture() = t->Next;
        if (t->Next) t->Next->Prev = t->Prev;
        PointToMerge(0);
        t->Prev = t->Next = nullptr;
        AddTextureToList(t);
      }
    }
    // The moved polygons draw with the materials of this file.
    MaterialsNeedDefining = 1;
    DefineAllTextures();
    if (branches) {
      ObjectIsolated = 0;
      PointToMerge(1);
      // The copy reads the merge scene and the paste writes to the open one, hence the switch
      // between them.
      CopyScene(1);
      PointToMerge(0);
      PasteScene(0, 1);
    }
    fprintf(debug, "Merge done...\n");
    *CurrentObject() = current;
    WorkSaved = 0;
    SortObjectList();
    DirtyAllWindows();
  }
  // Cancel and Merge both end here, and CloseMerge then resets the merge store.
  if (Merge) CloseWindow(Merge);
}
