// Objects, sub objects and levels of detail, dimensions and alignment.
#include <cstring>
#include <string>

#include "StoreTest.h"
#include "tools/Alignment.h"
#include "objects/Dimensions.h"
#include "objects/LevelsOfDetail.h"
#include "objects/LodScale.h"
#include "objects/ObjectOperations.h"
#include "objects/SceneOperations.h"
#include "toolkit/Messages.h"
#include "store/ObjectServices.h"
#include "store/SceneTree.h"
#include "store/SceneServices.h"
#include "store/DisplaySettings.h"

namespace {

class ObjectCommands : public StoreTest {};

// Walks the list as it is linked and sorts nothing itself, so comparing the result checks both
// which objects exist and their order. Every name is followed by a comma, the last one too, and an
// empty list gives an empty string.
std::string Names() {
  std::string names;
  for (Object *o = *FirstObject(); o; o = o->Next) names += std::string(o->Name) + ",";
  return names;
}

// Makes a single sloping quad, not a closed box: the y0 edge lies at z0 and the y1 edge at z1. Its
// extent still equals that of the full box, which is what the size and alignment tests measure.
void Box(double x0, double y0, double z0, double x1, double y1, double z1) {
  MakePolygon({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z1}, {x0, y1, z1}});
}

TEST_F(ObjectCommands, NewObjectTwiceMakesOne) {
  *CurrentObject();
  CreateNewObject();
  CreateNewObject();
  int count = 0;
  for (Object *o = *FirstObject(); o; o = o->Next) count++;
  EXPECT_EQ(count, 1);
}

TEST_F(ObjectCommands, NamesSortAndClash) {
  // Writes the name straight into the current object, past the checks of the rename command. The
  // old string is on the heap and has to be freed before its pointer is overwritten.
  free(*ObjectName());
  *ObjectName() = CopyOfString("b");
  AddObject("c", 1, 0);
  AddObject("A", 1, 0);
  EXPECT_EQ(Names(), "A,b,c,");
  // The object added last, A, is now current, so its own name counts as unchanged. Copying to that
  // name is a clash, because source and copy would both carry it.
  EXPECT_EQ(RenameCurrentObject("A"), NameUnchanged);
  EXPECT_EQ(CopyCurrentObjectAs("A"), NameTaken);
  EXPECT_EQ(RenameCurrentObject("c"), NameTaken);
  EXPECT_EQ(RenameCurrentObject("d"), NameDone);
  // Renaming sorts again: the object moves from the head as A to the tail as d.
  EXPECT_EQ(Names(), "b,c,d,");
  EXPECT_EQ(CopyCurrentObjectAs("a"), NameDone);
  EXPECT_STREQ(*ObjectName(), "a");
  EXPECT_EQ(Names(), "a,b,c,d,");
  // The source keeps no undo copy.
  for (Object *o = *FirstObject(); o; o = o->Next)
    if (strcmp(o->Name, "d") == 0) EXPECT_EQ(o->UndoCopy, nullptr);
}

TEST_F(ObjectCommands, DeletingTheLastObjectGivesADefaultOne) {
  DeleteCurrentObject();
  EXPECT_EQ(*FirstObject(), nullptr);
  EXPECT_STREQ(*ObjectName(), msg(4));
}

TEST_F(ObjectCommands, DeleteAllButKeepsTheFileInItsFolder) {
  struct Case {
    const char *object, *file;
  } cases[] = {{"Car", "Car.plexo"}, {"../x", ".._x.plexo"}, {"a/b/c", "a_b_c.plexo"}};
  // Slashes become underscores while dots stay, so "../x" gives ".._x.plexo", a plain file name
  // with no folder part. Each case starts from fresh storage so that objects of the previous one
  // don't count.
  for (const Case &c : cases) {
    InitialiseStorage();
    free(*ObjectName());
    *ObjectName() = CopyOfString(c.object);
    // Has to be fetched before AddObject, which makes the new object the current one; the pointer
    // is put back below so that "Other" is the one deleted.
    Object *kept = *CurrentObject();
    AddObject("Other", 1, 0);
    CurrentFile->CurrentObject = kept;
    Branch *b = AddBranch(*Scene(), 0);
    b->Obj = kept;
    DeleteAllButCurrentObject();
    EXPECT_STREQ(FileName, c.file);
    EXPECT_EQ(strchr(FileName, '/'), nullptr);
    EXPECT_EQ((*Scene())->Across, nullptr);
    EXPECT_EQ(*FirstObject(), kept);
    EXPECT_EQ(kept->Next, nullptr);
  }
}

class ObjectStructure : public StoreTest {};

TEST_F(ObjectStructure, NamesAreCaseSensitiveUpperCaseFirst) {
  // Called for its effect: the first level and its SubObject1 have to exist before more sub
  // objects are added.
  FirstLod();
  EXPECT_EQ(NewSubObjectNamed("wheel"), NameDone);
  EXPECT_EQ(NewSubObjectNamed("Wheel"), NameDone);
  EXPECT_EQ(NewSubObjectNamed("Wheel"), NameTaken);
  std::string order;
  for (SubObject *s = *FirstSubObject(); s; s = s->Next) order += std::string(s->Name) + ",";
  // Order by character code: S (83), W (87), w (119).
  EXPECT_EQ(order, "SubObject1,Wheel,wheel,");
  // Created selected and in the selected level.
  EXPECT_STREQ((*SelectedSubObject())->Name, "Wheel");
  int beads = 0;
  for (LodBead *b = (*SelectedLod())->FirstBead; b; b = b->Next) beads++;
  EXPECT_EQ(beads, 3);
  EXPECT_EQ(RenameSubObjectTo("Wheel"), NameUnchanged);
  EXPECT_EQ(RenameSubObjectTo("wheel"), NameTaken);
}

TEST_F(ObjectStructure, ANewLodIsEmptyAndLast) {
  (*FirstLod())->SwitchOut = 100;
  EXPECT_EQ(NewLodNamed("Far"), NameDone);
  EXPECT_EQ(NewLodNamed("Far"), NameTaken);
  Lod *far = *SelectedLod();
  EXPECT_STREQ(far->Name, "Far");
  EXPECT_EQ(far->SwitchOut, 1000000.0);
  EXPECT_EQ(far->Next, nullptr);
  // Drops earlier messages, so the single one counted below comes from the refusal to make
  // polygons in an empty level.
  StandInMessages.clear();
  EXPECT_EQ(PolygonCreationAllowed(), 0);
  ASSERT_EQ(StandInMessages.size(), 1u);
  EXPECT_STREQ(StandInMessages[0].c_str(), msg(195));
}

TEST_F(ObjectStructure, TypedDistancesAreClampedAndSorted) {
  (*FirstLod())->SwitchOut = 10;
  NewLodNamed("B");
  // The order of the cases matters: "x" is refused and must leave the 12.5 stored by the case
  // before it. 2000000 is accepted but cut to the limit of 1000000.
  struct Case {
    const char *text;
    int accepted;
    double stored;
  } cases[] = {{"2000000", 1, 1000000.0}, {"12.5", 1, 12.5}, {"x", 0, 12.5}};
  Lod *b = *SelectedLod();
  for (const Case &c : cases) {
    *SelectedLod() = b;
    EXPECT_EQ(SetSelectedLodDistance(c.text), c.accepted) << c.text;
    EXPECT_EQ(b->SwitchOut, c.stored) << c.text;
  }
  // B (12.5) stays after Lod1 (10) until it drops below it.
  EXPECT_STREQ((*FirstLod())->Name, "Lod1");
  *SelectedLod() = b;
  SetSelectedLodDistance("5");
  EXPECT_STREQ((*FirstLod())->Name, "B");
}

TEST_F(ObjectStructure, EqualDistancesKeepOrderUntilAResort) {
  Lod *first = *FirstLod();
  first->SwitchOut = 50;
  NewLodNamed("Second");
  Lod *second = *SelectedLod();
  second->SwitchOut = 50;
  EXPECT_EQ(SortLods(), 0);
  EXPECT_EQ(first->Next, second);
  // The new level (1,000,000) comes in at the head, out of order: the
  // re-sort puts it last and reverses the equal ones.
  NewLodNamed("Low");
  Lod *low = *SelectedLod();
  EXPECT_EQ(*FirstLod(), second);
  EXPECT_EQ(second->Next, first);
  EXPECT_EQ(first->Next, low);
  low->SwitchOut = 1;
  // The result tells whether the order had to change. Here second, first, low becomes low, first,
  // second, so the equal pair swaps once more; don't rely on the order among equal distances.
  EXPECT_EQ(SortLods(), 1);
  EXPECT_EQ(*FirstLod(), low);
  EXPECT_EQ(low->Next, first);
  EXPECT_EQ(first->Next, second);
}

TEST_F(ObjectStructure, SelectByDistance) {
  (*FirstLod())->SwitchOut = 10;
  NewLodNamed("Far");
  (*SelectedLod())->SwitchOut = 100;
  // A level serves distances below its SwitchOut, the limit itself excluded: 10 already belongs to
  // Far, and at 100 no level is left, which clears the selection.
  SelectLodByDistance(5);
  EXPECT_STREQ((*SelectedLod())->Name, "Lod1");
  SelectLodByDistance(10);
  EXPECT_STREQ((*SelectedLod())->Name, "Far");
  SelectLodByDistance(100);
  EXPECT_EQ(*SelectedLod(), nullptr);
}

TEST_F(ObjectStructure, MembershipAndShuffles) {
  FirstLod();
  NewSubObjectNamed("B");
  NewSubObjectNamed("C");
  auto order = [] {
    std::string s;
    for (LodBead *b = (*SelectedLod())->FirstBead; b; b = b->Next) s += b->SubObject->Name[0];
    return s;
  };
  EXPECT_EQ(order(), "SBC");
  // C was created last and is therefore selected; up means one place towards the head of the
  // level's list.
  ShuffleSubObjectUp();
  EXPECT_EQ(order(), "SCB");
  ShuffleSubObjectDown();
  ShuffleSubObjectDown();  // already last
  EXPECT_EQ(order(), "SBC");
  RemoveSubObjectFromLod();
  EXPECT_EQ(order(), "SB");
  // Removing C from the level leaves it selected, so it can be added back at the end. The second
  // call must not add a duplicate bead.
  AddSubObjectToLod();
  AddSubObjectToLod();
  EXPECT_EQ(order(), "SBC");
  DeleteSelectedLod();
  EXPECT_STREQ((*FirstLod())->Name, "Lod1");  // a fresh one on demand
}

class ObjectSize : public StoreTest {};

TEST_F(ObjectSize, SizesAndScaling) {
  Box(0, 0, 0, 2, 1, 0.5);
  ASSERT_EQ(SussObjectDimensions(), 1);
  EXPECT_STREQ(Dimension.shown[0], "2 m");
  EXPECT_STREQ(Dimension.shown[1], "1 m");
  EXPECT_STREQ(Dimension.shown[2], "0.5 m");
  // 4 over the present 2 gives a ratio of 2, which the other axes follow: 1 becomes 2 and 0.5
  // becomes 1. The vertices change only with ApplyDimensions.
  ASSERT_EQ(DimensionEntered(0, "4"), 1);
  EXPECT_STREQ(ScaledSizeText(1), "2");
  EXPECT_STREQ(ScaledSizeText(2), "1");
  ApplyDimensions();
  // Zero will do as a start because the box has no negative coordinates. A maximum of 4 also shows
  // that scaling leaves the origin in place; about the centre it would be 3.
  double max[3] = {0, 0, 0};
  for (Vertex *v = *FirstVertex(); v; v = v->Next)
    for (int i = 0; i < 3; i++) max[i] = std::max(max[i], v->Coordinate[i]);
  EXPECT_EQ(max[0], 4);
  EXPECT_EQ(max[2], 1);
  Undo();
  SussObjectDimensions();
  EXPECT_STREQ(Dimension.shown[0], "2 m");
  // 300 in cm ends 3 m wide.
  DimensionEntered(0, "300");
  // The unit is chosen after the number was typed and still counts when applied: 300 cm against 2
  // m scales by 1.5.
  Dimension.unit = 2;
  ApplyDimensions();
  SussObjectDimensions();
  EXPECT_STREQ(Dimension.shown[0], "3 m");
}

TEST_F(ObjectSize, UnitsRefusalsAndKeys) {
  Box(0, 0, 0, 0.005, 0.002, 0);  // flat: no height
  ASSERT_EQ(SussObjectDimensions(), 1);
  EXPECT_STREQ(Dimension.shown[0], "5 mm");
  // A marker value: each of the three refused entries below must leave the ratio as it was.
  Dimension.ratio = 7;
  EXPECT_EQ(DimensionEntered(2, "3"), 0);  // an axis of size 0 gives no ratio
  EXPECT_EQ(DimensionEntered(0, "0"), 0);
  EXPECT_EQ(DimensionEntered(0, "x"), 0);
  EXPECT_EQ(Dimension.ratio, 7);
  // The position is where the key would go into the text. A sixth digit is refused in "12345" but
  // accepted after the point in "1234.5", so the number of digits alone doesn't decide.
  struct Key {
    int key, position;
    const char *text;
    int allowed;
  } keys[] = {{'0', 2, "0.", 0}, {'5', 2, "0.", 1}, {'.', 1, "1.", 0}, {'1', 5, "12345", 0},
              {'1', 6, "1234.5", 1}, {'-', 0, "", 0}};
  for (const Key &k : keys) EXPECT_EQ(DimensionKeyAllowed(k.key, k.position, k.text), k.allowed);
  InitialiseStorage();
  EXPECT_EQ(SussObjectDimensions(), 0);  // no extent
}

TEST_F(ObjectSize, AlignMovesTheObjectAndItsPlacements) {
  Box(0, 0, 2, 1, 1, 4);
  Branch *b = AddBranch(*Scene(), 0);
  b->Obj = *CurrentObject();
  AlignObject(1);
  // Both start outside the range of the box, so the first vertex replaces them.
  double minZ = 100, maxZ = -100;
  for (Vertex *v = *FirstVertex(); v; v = v->Next) {
    EXPECT_TRUE(v->Selected);
    minZ = std::min(minZ, v->Coordinate[2]);
    maxZ = std::max(maxZ, v->Coordinate[2]);
  }
  EXPECT_EQ(minZ, 0);
  EXPECT_EQ(maxZ, 2);
  EXPECT_EQ(b->Trans[14], 2);  // moved up by 2: the object stays in place
  // Sideways the object is centred: x from 0 to 1 shifts by -0.5, and the placement takes up the
  // opposite 0.5.
  EXPECT_EQ(b->Trans[12], 0.5);
  // Nothing selected: nothing moves, no undo copy.
  InitialiseStorage();
  Box(0, 0, 0, 1, 1, 1);
  // Unlike AlignObject, which leaves every vertex selected, this works with the selection as it
  // finds it.
  DoAlign(0);
  EXPECT_EQ(AlignOffset[0], 0);
  EXPECT_EQ((*CurrentObject())->UndoCopy, nullptr);
}

TEST(LodScale, PositionsAndDistancesAgree) {
  LodScaling = {300, 900, 12, 5000, 0};
  // Converts a position to a distance and back; the result may be off by one through rounding.
  for (int y : {16, 100, 500, 915}) EXPECT_NEAR(LodYpos(LodDistance(y)), y, 1) << y;
  EXPECT_EQ(LodDistance(16), 12);
  // No position for 0, nor for an object without extent: the bottom.
  EXPECT_EQ(LodYpos(0), 16);
  // With nearest at 0 there is no scale to convert with, so both directions return fixed values:
  // position 16 and distance 0.
  LodScaling.nearest = 0;
  EXPECT_EQ(LodYpos(100), 16);
  EXPECT_EQ(LodDistance(200), 0);
}

}  // namespace
