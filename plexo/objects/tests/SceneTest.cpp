// The scene tree: box and radius, centring, pruning, clipboard, branch
// edits and planting.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "StoreTest.h"
#include "objects/ObjectOperations.h"
#include "objects/Planting.h"
#include "objects/SceneOperations.h"
#include "toolkit/Messages.h"
#include "store/SceneClipboard.h"
#include "store/SceneServices.h"
#include "store/SceneTree.h"
#include "toolkit/Maths.h"

namespace {

// Exercises the scene tree through measuring, centring, deleting, copying, cutting, shuffling and
// planting. The helpers build small scenes in which Across leads to a branch's first child and
// Down to its next sibling; Count follows both links, so a test can judge an edit by the number of
// branches left. Many edits act on the selection or the current object, which the tests set first,
// and refusals are read back from StandInMessages. After an undo, branches are looked up again
// from Scene(), since older pointers may no longer belong to the tree.
class SceneEdits : public StoreTest {
 protected:
  Object *BoxObject(const char *name, double x0, double y0, double z0, double x1, double y1,
                    double z1) {
    Object *o = AddObject(name, 1, 0);
    MakePolygon({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z1}, {x0, y1, z1}});
    *ConnectionsOK() = 0;
    return o;
  }
  Branch *Place(Branch *parent, Object *object, double x = 0, double y = 0, double z = 0) {
    Branch *b = AddBranch(parent, 0);
    b->Name = CopyOfString("Object");
    b->Obj = object;
    CopyMatrix(b->Trans, TranslationMatrix(x, y, z));
    return b;
  }
  Branch *Group(Branch *parent) {
    Branch *b = AddBranch(parent, 0);
    b->Name = CopyOfString("Group");
    return b;
  }
  int Count(Branch *branch) {
    int n = 0;
    for (; branch; branch = branch->Down) n += 1 + Count(branch->Across);
    return n;
  }
};

TEST_F(SceneEdits, RadiusAndBox) {
  Object *o = BoxObject("Box", -1, -1, 0, 1, 1, 2);
  SceneChangedSize = 1;
  double *min, *max;
  GetSceneBox(&min, &max);
  EXPECT_EQ(min[0], 0);  // no object branch: a zero box
  EXPECT_EQ(SceneRadius(), 1000);
  EXPECT_EQ(LastSceneRadValid, 0);
  Place(*Scene(), o);
  SceneChangedSize = 1;
  // The farthest corner, (1, 1, 2), lies sqrt(1 + 1 + 4) = sqrt(6) from the origin, and the radius
  // adds a tenth to that. The 1000 above is the answer for a scene with nothing to measure.
  EXPECT_DOUBLE_EQ(SceneRadius(), std::sqrt(6.0) * 1.1);
  EXPECT_EQ(LastSceneRadValid, 1);
}

TEST_F(SceneEdits, CentraliseMovesByTheBoxCentre) {
  Object *o = BoxObject("Box", 10, -4, 5, 20, 0, 9);
  Branch *b = Place(Group(*Scene()), o);
  CentraliseScene();
  // Height is treated differently from x and y. The box runs 10 to 20 and -4 to 0, with middles 15
  // and -2, but in z it moves by its bottom, 5, and not by its middle, 7, so the scene comes to
  // stand on z = 0.
  EXPECT_EQ(b->Trans[12], -15);
  EXPECT_EQ(b->Trans[13], 2);
  EXPECT_EQ(b->Trans[14], -5);
  UndoScene();
  EXPECT_EQ((*Scene())->Across->Across->Trans[12], 0);
}

TEST_F(SceneEdits, KillingAnObjectPrunesSceneAndClipboard) {
  Object *o = BoxObject("Tree", 0, 0, 0, 1, 1, 1);
  Object *keep = BoxObject("Rock", 0, 0, 0, 1, 1, 1);
  Branch *g1 = Group(*Scene()), *g2 = Group(*Scene());
  Place(g1, o);
  Place(g2, o);
  Place(g2, keep);
  Place(*Scene(), o);
  SelectScene(g2);
  CopyScene(1);
  ASSERT_NE(ScenePaste, nullptr);
  char log[4096] = {0};
  FILE *saved = debug;
  debug = fmemopen(log, sizeof log, "w");
  CurrentFile->CurrentObject = o;
  DeleteCurrentObject();
  fclose(debug);
  debug = saved;
  // Three of the seven branches in the scene hold the object. The clipboard loses one as well, but
  // the log counts only those of the scene.
  EXPECT_NE(strstr(log, "3 branches pruned\n"), nullptr) << log;
  EXPECT_EQ(Count(*Scene()), 4);  // root, two groups and the rock
  EXPECT_EQ(Count(ScenePaste), 2);  // group and rock: no freed object left
  EXPECT_EQ(SceneUndo, nullptr);
  // A clipboard that is the object's own branch goes whole.
  SelectScene((*Scene())->Across->Across);
  CopyScene(1);
  CurrentFile->CurrentObject = keep;
  DeleteCurrentObject();
  EXPECT_EQ(ScenePaste, nullptr);
}

TEST_F(SceneEdits, CopyTakesCompletelySelectedSubtrees) {
  Object *o = BoxObject("Box", 0, 0, 0, 1, 1, 1);
  Branch *g1 = Group(*Scene()), *g2 = Group(*Scene());
  Place(g1, o);
  Place(g2, o);
  SelectScene(nullptr);
  g1->Selected = g2->Selected = 1;
  g1->Across->Selected = g2->Across->Selected = 1;
  CopyScene(1);
  ASSERT_NE(ScenePaste, nullptr);
  EXPECT_STREQ(ScenePaste->Name, "Paste");
  // Two separate subtrees need a common parent, so the copy gathers them under a branch named
  // Paste: two groups with a box each make 4 below it. A single subtree, as in the pruning test,
  // is copied without such a parent.
  EXPECT_EQ(Count(ScenePaste->Across), 4);
  EXPECT_EQ(ScenePaste->Across->Down->Down, nullptr);
  // A branch whose only child is deselected copies nothing.
  SelectScene(g1);
  g1->Across->Selected = 0;
  CopyScene(1);
  EXPECT_EQ(ScenePaste, nullptr);
  // Nothing selected at all: message 49.
  StandInMessages.clear();
  CopyScene(1);
  ASSERT_EQ(StandInMessages.size(), 1u);
  EXPECT_EQ(StandInMessages[0], msg(49));
}

TEST_F(SceneEdits, CutKeepsTheRoot) {
  Object *o = BoxObject("Box", 0, 0, 0, 1, 1, 1);
  Branch *g = Group(*Scene());
  Place(g, o);
  SelectScene(*Scene());
  CutScene();
  // Selecting the root selects the whole tree, and the cut is refused with nothing removed: root,
  // group and box still count 3.
  EXPECT_EQ(StandInMessages.back(), msg(50));
  EXPECT_EQ(Count(*Scene()), 3);
  SelectScene(g);
  CutScene();
  EXPECT_EQ(Count(*Scene()), 1);
  EXPECT_EQ(Count(ScenePaste), 2);
  EXPECT_EQ(*FirstObject(), o);  // the object stays in the file
}

TEST_F(SceneEdits, BranchEdits) {
  Object *o = BoxObject("Box", 0, 0, 0, 1, 1, 1);
  struct Case {
    Branch *selected;
    void (*edit)();
    int message;
  };
  Branch *placed = Place(*Scene(), o);
  // An object branch takes no child (47) and the root no sibling (48); the other three cases have
  // nothing selected. Each refusal must give exactly one message.
  Case cases[] = {{nullptr, AddBranchAcross, 44}, {nullptr, AddBranchDown, 45},
                  {placed, AddBranchAcross, 47},  {*Scene(), AddBranchDown, 48},
                  {nullptr, ShuffleBranchUp, 49}};
  for (const Case &c : cases) {
    StandInMessages.clear();
    SelectScene(c.selected);
    c.edit();
    ASSERT_EQ(StandInMessages.size(), 1u) << c.message;
    EXPECT_EQ(StandInMessages[0], msg(c.message));
  }
  SelectScene(placed);
  AddBranchDown();
  Branch *added = *SelectedBranch();
  EXPECT_EQ(placed->Down, added);
  EXPECT_STREQ(added->Name, msg(4));
  ShuffleBranchUp();
  EXPECT_EQ((*Scene())->Across, added);
  EXPECT_EQ(added->Parent, *Scene());
  // Only the first child in a list carries the link to the parent, so a branch moved to the front
  // must take Parent over from the old first one, where it is cleared.
  EXPECT_EQ(placed->Parent, nullptr);
  ShuffleBranchUp();  // first already: the parent link stays
  EXPECT_EQ((*Scene())->Across, added);
  ChangeBranchName("Trees");
  EXPECT_STREQ(added->Name, "Trees");
  ResetScene();
  EXPECT_EQ((*Scene())->Across, nullptr);
  UndoScene();
  EXPECT_EQ(Count(*Scene()), 3);
}

TEST_F(SceneEdits, ReplaceObjectInSelectedBranches) {
  Object *a = BoxObject("A", 0, 0, 0, 1, 1, 1);
  Object *b = BoxObject("B", 0, 0, 0, 1, 1, 1);
  Branch *one = Place(*Scene(), a), *two = Place(*Scene(), a);
  SelectScene(*Scene());
  CurrentFile->CurrentObject = b;
  ReplaceObjectInScene();
  EXPECT_EQ(one->Obj, b);
  EXPECT_EQ(two->Obj, b);
}

TEST_F(SceneEdits, PlantingAndRemovingPlants) {
  Object *o = BoxObject("Tree", 0, 0, 0, 1, 1, 1);
  SelectScene(nullptr);
  StartPlanting();
  RandomTwist = 0;
  double points[3][3] = {{1, 2, 0}, {3, 4, 0}, {5, 6, 1}};
  Branch *first = nullptr;
  for (auto &p : points) {
    Branch *b = PlantAt(p);
    if (!first) first = b;
    EXPECT_EQ(b->Obj, o);
    for (int i = 0; i < 12; i++) EXPECT_EQ(b->Trans[i], IdentityMatrix[i]);
    EXPECT_EQ(b->Trans[12], p[0]);
  }
  RemoveLastPlant();
  RemoveLastPlant();
  EXPECT_EQ((*Scene())->Across, first);
  EXPECT_EQ(first->Down, nullptr);
  RemoveLastPlant();
  // The fourth call finds all three plants gone and must do nothing.
  RemoveLastPlant();
  EXPECT_EQ((*Scene())->Across, nullptr);
  // Planted under the branch selected before the tool started; below an
  // object branch they follow it.
  Branch *g = Place(*Scene(), o);
  SelectScene(g);
  StartPlanting();
  RandomTwist = 1;
  Branch *twisted = PlantAt(points[0]);
  EXPECT_EQ(g->Down, twisted);
  // Whatever the random angle, the first axis must keep cos² + sin² = 1 in x and y: the twist
  // turns about z and does not scale.
  EXPECT_NEAR(twisted->Trans[0] * twisted->Trans[0] + twisted->Trans[1] * twisted->Trans[1], 1,
              1e-12);
  EXPECT_EQ(twisted->Trans[12], 1);
  RandomTwist = 0;
  FreePlantList();
}

}  // namespace
