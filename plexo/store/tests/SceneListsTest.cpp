// The scene tree with its undo, and the material and texture lists.
#include "StoreTest.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"

using SceneTree = StoreTest;
using MaterialLists = StoreTest;

// Only the first child of a branch carries Parent. A child pushed down loses it and is reached
// from its upper sibling through Up and Down, so code that looks for the parent has to climb Up
// first.
TEST_F(SceneTree, NewFirstChildPushesTheOldOneDown) {
  Branch *root = *Scene();
  EXPECT_STREQ(root->Name, "Scene");
  Branch *old = AddBranch(root, 0);
  Branch *grandchild = AddBranch(old, 0);
  Branch *added = AddBranch(root, 0);
  EXPECT_EQ(root->Across, added);
  EXPECT_EQ(added->Parent, root);
  EXPECT_EQ(added->Down, old);
  EXPECT_EQ(old->Up, added);
  EXPECT_EQ(old->Parent, nullptr);
  EXPECT_EQ(old->Across, grandchild);
  // The second argument picks the place: 0 makes a first child, 1 a sibling below, and the 2 given
  // here adds nothing and returns null.
  EXPECT_EQ(AddBranch(root, 2), nullptr);
}

TEST_F(SceneTree, PruningTheFirstChildPromotesTheSecond) {
  Branch *root = *Scene();
  Branch *second = AddBranch(root, 0);
  // Added later with 0, so it stands before second.
  Branch *first = AddBranch(root, 0);
  AddBranch(first, 0);
  // The promoted sibling must gain the Parent link it lacked as a second child and lose its Up
  // link, or it would still point at the pruned branch.
  PruneBranch(first);
  EXPECT_EQ(root->Across, second);
  EXPECT_EQ(second->Parent, root);
  EXPECT_EQ(second->Up, nullptr);
}

TEST_F(SceneTree, CopyOfTheRootAndUndoTwice) {
  Branch *root = *Scene();
  Branch *child = AddBranch(root, 0);
  child->Name = CopyOfString("Child");
  Branch *grandchild = AddBranch(child, 0);
  AddBranch(grandchild, 1);
  // The root has a child, a grandchild and a sibling below the grandchild, so the copy is checked
  // along Across, Parent, Down and Up. Its links must lead to copied branches, not back into the
  // scene.
  Branch *copy = CopyOfBranch(root);
  EXPECT_EQ(copy->Down, nullptr);
  EXPECT_STREQ(copy->Across->Name, "Child");
  EXPECT_EQ(copy->Across->Parent, copy);
  Branch *copiedGrandchild = copy->Across->Across;
  ASSERT_NE(copiedGrandchild, nullptr);
  EXPECT_EQ(copiedGrandchild->Parent, copy->Across);
  ASSERT_NE(copiedGrandchild->Down, nullptr);
  EXPECT_EQ(copiedGrandchild->Down->Up, copiedGrandchild);
  // The copy was never linked into the scene, so it has to be freed here.
  FreeUpBranch(copy);

  // The first UndoScene exchanges the pruned scene with this copy and the second exchanges them
  // back, which makes it a redo. The tree is looked up through Scene() each time, because child
  // belongs to the scene that was swapped out.
  CopySceneForUndo();
  PruneBranch(child);
  EXPECT_EQ((*Scene())->Across, nullptr);
  UndoScene();
  ASSERT_NE((*Scene())->Across, nullptr);
  EXPECT_STREQ((*Scene())->Across->Name, "Child");
  UndoScene();
  EXPECT_EQ((*Scene())->Across, nullptr);
}

TEST_F(SceneTree, ResettingTheMergeStoreEmptiesClipboardAndUndo) {
  CopySceneForUndo();
  ScenePaste = NewBranch();
  // The clipboard and the undo scene are not kept per store: resetting the merge store clears them
  // for the main one too.
  PointToMerge(1);
  ResetStorage();
  PointToMerge(0);
  EXPECT_EQ(SceneUndo, nullptr);
  EXPECT_EQ(ScenePaste, nullptr);
}

TEST_F(SceneTree, SelectionCoversTheSubtree) {
  Branch *root = *Scene();
  Branch *a = AddBranch(root, 0);
  Branch *b = AddBranch(a, 0);
  // Added with 1, c is a sibling below a and so outside its subtree, while b is inside.
  Branch *c = AddBranch(a, 1);
  SelectScene(a);
  EXPECT_TRUE(a->Selected && b->Selected);
  EXPECT_FALSE(c->Selected);
  // The flag runs the opposite way to AnySceneSelected: 0 means that something is selected.
  EXPECT_EQ(NoSceneSelection, 0);
  EXPECT_TRUE(AnySceneSelected());
  SelectScene(nullptr);
  EXPECT_FALSE(AnySceneSelected());
  EXPECT_EQ(NoSceneSelection, 1);
}

TEST_F(MaterialLists, CurrentMaterialFollowsDeletes) {
  Material *a = NewMaterial(), *b = NewMaterial();
  AddMaterial(a);
  AddMaterial(b);
  EXPECT_EQ(*CurrentMaterial(), a);  // only the first material is selected
  // Deleting the current material passes the selection to the one left in the list; when the last
  // goes, the selection becomes null.
  DeleteMaterial(a);
  EXPECT_EQ(*CurrentMaterial(), b);
  DeleteMaterial(b);
  EXPECT_EQ(*CurrentMaterial(), nullptr);
}

TEST_F(MaterialLists, MergeStoreLeavesTheCurrentMaterial) {
  PointToMerge(1);
  AddMaterial(NewMaterial());
  EXPECT_EQ(*CurrentMaterial(), nullptr);
  PointToMerge(0);
}

TEST_F(MaterialLists, ComparisonsAreExact) {
  Material *a = NewMaterial(), *b = NewMaterial();
  AddMaterial(a);
  // Both materials start with the same defaults, so the name is the only difference at this point.
  RenameMaterial(b, "UNNAMED");
  EXPECT_EQ(FindMaterial(b), nullptr);  // letter case counts
  RenameMaterial(b, "Unnamed");
  b->Pack = 77;
  EXPECT_EQ(FindMaterial(b), a);  // the packed colour does not
  b->Shine = 10;
  EXPECT_EQ(FindMaterial(b), nullptr);
  // b was never added to the list, so the test has to free it itself.
  FreeMaterial(b);

  Texture *t = NewTexture(), *u = NewTexture();
  t->File = CopyOfString("/x.rgb");
  // A separate copy of the same path, so the match below has to come from the text and not from
  // equal pointers.
  u->File = CopyOfString("/x.rgb");
  AddTextureToList(t);
  EXPECT_EQ(*CurrentTexture(), t);
  EXPECT_EQ(FindTexture(u), t);
  u->MagFilter = 1.0f;
  EXPECT_EQ(FindTexture(u), nullptr);
  FreeTexture(u);
  DeleteCurrentTexture();
  EXPECT_EQ(*CurrentTexture(), nullptr);
  EXPECT_EQ(WorkSaved, 0);
}

#include "store/ObjectServices.h"
#include "store/SceneClipboard.h"

TEST_F(SceneTree, CopyTakesTheTopMostCompletelySelectedSubtrees) {
  Branch *root = *Scene();
  Branch *a = AddBranch(root, 0);
  Branch *b = AddBranch(a, 1);
  Branch *c = AddBranch(b, 0);
  // Leaves nothing selected for the first CopyScene, and later keeps b incomplete even when c is
  // selected.
  AddBranch(c, 1)->Selected = 0;
  a->Name = CopyOfString("A");
  c->Name = CopyOfString("C");
  CopyScene(0);
  EXPECT_EQ(StandInMessages.back(), "Nothing Selected...");
  a->Selected = 1;
  c->Selected = 1;  // b is not completely selected: only c of it
  // Two separate subtrees qualify, a and c, so they become siblings under a holder named "Paste".
  // The argument 1 also clears the selection of what was copied.
  CopyScene(1);
  ASSERT_NE(ScenePaste, nullptr);
  EXPECT_STREQ(ScenePaste->Name, "Paste");
  EXPECT_STREQ(ScenePaste->Across->Name, "A");
  EXPECT_STREQ(ScenePaste->Across->Down->Name, "C");
  EXPECT_EQ(a->Selected, 0);  // deselected

  // This selects b with everything under it, so b now counts as completely selected and is taken
  // whole.
  SelectScene(b);
  CutScene();
  EXPECT_EQ(a->Down, nullptr);  // b went with its subtree
  EXPECT_EQ(ScenePaste->Down, nullptr);  // one subtree: no "Paste" holder
  EXPECT_STREQ(ScenePaste->Across->Name, "C");
  // CutScene saved the scene before removing b, so a single undo brings it back.
  UndoScene();
  EXPECT_NE((*Scene())->Across->Down, nullptr);
}

TEST_F(SceneTree, PolygonsNeedAMemberInTheLevel) {
  SubObject *first = *FirstSubObject();
  // Asking for the level now puts only the first sub-object into it. "Outside", added afterwards,
  // becomes the selection without being a member.
  Lod *lod = *FirstLod();
  SubObject *outside = AddSubObject("Outside");
  EXPECT_EQ(PolygonCreationAllowed(), 1);
  EXPECT_EQ(*SelectedSubObject(), first);  // moved into the level
  (void)outside;
  // With no member left in the level there is nothing to move the selection to, so creation is
  // refused with a message.
  DeleteLodBead(lod->FirstBead);
  EXPECT_EQ(PolygonCreationAllowed(), 0);
  EXPECT_EQ(StandInMessages.back(), "You cannot create polygons because the current LOD is empty...");
}
