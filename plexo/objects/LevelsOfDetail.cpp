/*
 * Edits the object's named parts and its levels of detail, where a level refers to its parts
 * through a chain of beads. Most edits follow one path: check the name or selection, take an undo
 * copy, look the selection up again, change the lists, then clean up and redraw. The second lookup
 * is essential because the copy takes the place of the current object, and pointers from before it
 * no longer refer to that object.
 */
#include "objects/LevelsOfDetail.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "toolkit/Allocator.h"
#include "toolkit/DisplayServices.h"
#include "toolkit/ProgramState.h"
#include "store/Accessors.h"
#include "store/SceneServices.h"
#include "store/Storage.h"
#include "store/Structure.h"
#include "store/Selection.h"
#include "store/StoreHooks.h"

Window *LodSetup = nullptr;

namespace {

// A missing level or a part that is not in it both give null, so callers need just one test.
LodBead *BeadOf(Lod *lod, SubObject *sub) {
  if (!lod) return nullptr;
  for (LodBead *bead = lod->FirstBead; bead; bead = bead->Next)
    if (bead->SubObject == sub) return bead;
  return nullptr;
}

void Replace(char **slot, const char *name) {
  if (*slot) Free(*slot);
  *slot = CopyOfString(name);
}

// The given bead must have a next one. In A B C D, swapping at B gives A C B D. The outer
// neighbours are saved first because the links to them are overwritten, and a pair at the front
// also moves the level's first bead.
void SwapBeads(LodBead *first) {
  LodBead *second = first->Next;
  Lod *lod = first->Owner;
  LodBead *before = first->Prev, *after = second->Next;
  second->Prev = before;
  second->Next = first;
  first->Prev = second;
  first->Next = after;
  if (after) after->Prev = first;
  if (before) {
    before->Next = second;
  } else {
    lod->FirstBead = second;
  }
}

void DirtyStructure() {
  StoreHooks.DirtyModelWindows();
  if (StructureEditor) DirtyWindow(StructureEditor);
}

}  // namespace

SubObject *SubObjectExists(const char *name) {
  for (SubObject *sub = *FirstSubObject(); sub; sub = sub->Next)
    if (sub->Name && strcmp(sub->Name, name) == 0) return sub;
  return nullptr;
}

Lod *LodExists(const char *name) {
  for (Lod *lod = *FirstLod(); lod; lod = lod->Next)
    if (lod->Name && strcmp(lod->Name, name) == 0) return lod;
  return nullptr;
}

// The lists are checked and sorted before anything is redrawn, so the windows show the final
// order. The deselection is optional because a rename should keep its selection.
void CleanUpAfterStructOp(int deselect) {
  CheckIntegrity();
  SortObject();
  if (deselect) DeselectEverything();
  StoreHooks.DirtyModelWindows();
  if (LodSetup) DirtyWindow(LodSetup);
  if (StructureEditor) DirtyWindow(StructureEditor);
}

NameResult NewSubObjectNamed(const char *name) {
  fprintf(debug, "New sub object:%s\n", name);
  // A taken name is refused before the undo copy, so a failed attempt leaves nothing to undo.
  if (SubObjectExists(name)) return NameTaken;
  FirstLod();  // the level the new one joins exists first
  CopyCurrentObject();
  AddSubObject(name);
  // This works on the selected part and level, so it relies on the new part being the selected
  // one.
  AddSubObjectToLod();
  CleanUpAfterStructOp(1);
  return NameDone;
}

NameResult RenameSubObjectTo(const char *name) {
  SubObject *holder = SubObjectExists(name);
  SubObject *selected = *SelectedSubObject();
  // Giving a part the name it already has is no clash, and it returns before an undo copy is
  // taken.
  if (holder) return holder == selected ? NameUnchanged : NameTaken;
  CopyCurrentObject();
  Replace(&(*SelectedSubObject())->Name, name);
  CleanUpAfterStructOp(0);
  return NameDone;
}

NameResult NewLodNamed(const char *name) {
  fprintf(debug, "New level of detail:%s\n", name);
  if (LodExists(name)) return NameTaken;
  FirstLod();
  CopyCurrentObject();
  Lod *lod = AddLod(name);
  // The distance is set before the clean-up sorts the object, so sorting sees the final value.
  lod->SwitchOut = LargestSwitchDistance;
  DeselectEverything();
  CleanUpAfterStructOp(0);
  return NameDone;
}

NameResult RenameLodTo(const char *name) {
  Lod *holder = LodExists(name);
  Lod *selected = *SelectedLod();
  // Without a selected level there is nothing to rename, and the caller gets the same refusal as
  // for a taken name.
  if (!selected) return NameTaken;
  if (holder) return holder == selected ? NameUnchanged : NameTaken;
  CopyCurrentObject();
  Replace(&(*SelectedLod())->Name, name);
  CleanUpAfterStructOp(0);
  return NameDone;
}

void DeleteSelectedSubObject() {
  SubObject *sub = *SelectedSubObject();
  CopyCurrentObject();
  sub = *SelectedSubObject();  // the copy took the object's place
  DeleteSubObject(sub, 0);
  CleanUpAfterStructOp(1);
}

void DeleteSelectedLod() {
  Lod *lod = *SelectedLod();
  if (!lod) return;
  DeleteLod(lod);
  CleanUpAfterStructOp(1);
}

void AddSubObjectToLod() {
  Lod *lod = *SelectedLod();
  SubObject *sub = *SelectedSubObject();
  // A part that is already in the level is left alone, so it never gets a second bead there from
  // this call.
  if (!lod || !sub || BeadOf(lod, sub)) return;
  AddLodBead(sub);
  CleanUpAfterStructOp(1);
}

void RemoveSubObjectFromLod() {
  if (!BeadOf(*SelectedLod(), *SelectedSubObject())) return;
  CopyCurrentObject();
  // The bead is searched for again after the copy, since the one found by the first test belongs
  // to the record from before it.
  DeleteLodBead(BeadOf(*SelectedLod(), *SelectedSubObject()));
  CleanUpAfterStructOp(1);
}

void ShuffleSubObjectUp() {
  LodBead *bead = BeadOf(*SelectedLod(), *SelectedSubObject());
  if (!bead || !bead->Prev) return;
  // Moving up is the same swap started from the bead before, which becomes the later of the two.
  SwapBeads(bead->Prev);
  DirtyStructure();
}

void ShuffleSubObjectDown() {
  LodBead *bead = BeadOf(*SelectedLod(), *SelectedSubObject());
  if (!bead || !bead->Next) return;
  SwapBeads(bead);
  DirtyStructure();
}

void ClampLodDistance(Lod *lod) {
  if (!lod) return;
  if (lod->SwitchOut < 0) lod->SwitchOut = 0;
  if (lod->SwitchOut > LargestSwitchDistance) lod->SwitchOut = LargestSwitchDistance;
}

int SetSelectedLodDistance(const char *text) {
  Lod *lod = *SelectedLod();
  float value = 0;
  // Only the start of the text has to be a number: "12 m" is taken as 12, while "m" rings the bell
  // and changes nothing.
  if (!lod || sscanf(text, "%f", &value) != 1) {
    RingBell();
    return 0;
  }
  lod->SwitchOut = value;
  // Clamping comes before sorting, so a typed -5 takes its place as 0.
  ClampLodDistance(lod);
  SortObject();
  DirtyStructure();
  if (LodSetup) DirtyWindow(LodSetup);
  return 1;
}

void SelectLodByDistance(double distance) {
  Lod *chosen = nullptr;
  // Takes the first level in list order whose distance is greater, so the order of the list
  // decides. With 10, 50 and 200, a distance of 10 selects the level at 50 because equality does
  // not count, and 200 or more selects none.
  for (Lod *lod = *FirstLod(); lod; lod = lod->Next)
    if (lod->SwitchOut > distance) {
      chosen = lod;
      break;
    }
  *SelectedLod() = chosen;
  if (StructureEditor) DirtyWindow(StructureEditor);
}
