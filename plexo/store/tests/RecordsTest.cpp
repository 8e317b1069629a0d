#include <gtest/gtest.h>

#include "shell/ProgramState.h"
#include "store/Accessors.h"
#include "store/MaterialLists.h"
#include "store/RecordLife.h"
#include "store/Storage.h"
#include "store/Structure.h"

namespace {

class Records : public testing::Test {
 protected:
  void SetUp() override { InitialiseStorage(); }
};

}  // namespace

TEST_F(Records, EmptyStoreGetsAnUnnamedObjectAndDefaultMaterials) {
  WorkSaved = 0;
  Object *object = *CurrentObject();
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->Name, "Unnamed");
  EXPECT_EQ(WorkSaved, 1);
  Material *grey = *FirstMaterial();
  ASSERT_NE(grey, nullptr);
  EXPECT_STREQ(grey->Name, "Grey");
  EXPECT_EQ(*CurrentMaterial(), grey);
  EXPECT_FLOAT_EQ(grey->Next->Diffuse[0], 0.5f);  // Red
  EXPECT_FLOAT_EQ(grey->Next->Specular[1], 0.8f);
  EXPECT_STREQ(grey->Next->Next->Next->Name, "Blue");
  EXPECT_EQ(grey->Next->Next->Next->Next, nullptr);
}

TEST_F(Records, MergeStoreGetsNoDefaults) {
  PointToMerge(1);
  WorkSaved = 0;
  EXPECT_STREQ((*CurrentObject())->Name, "Unnamed");
  EXPECT_EQ(*FirstMaterial(), nullptr);
  EXPECT_EQ(WorkSaved, 0);
  PointToMerge(0);
  EXPECT_EQ(MainFile.FirstObject, nullptr);
}

TEST_F(Records, FirstLodHoldsTheFirstSubObject) {
  SubObject *sub = *FirstSubObject();
  EXPECT_STREQ(sub->Name, "SubObject1");
  EXPECT_EQ(*SelectedSubObject(), sub);
  Lod *lod = *FirstLod();
  EXPECT_STREQ(lod->Name, "Lod1");
  EXPECT_EQ(lod->SwitchOut, 1000000.0);
  EXPECT_EQ(*SelectedLod(), lod);
  ASSERT_NE(lod->FirstBead, nullptr);
  EXPECT_EQ(lod->FirstBead->SubObject, sub);
  EXPECT_EQ(lod->FirstBead->Owner, lod);
  EXPECT_EQ(lod->FirstBead->Visible, 1);
}

TEST_F(Records, StaleSelectionsAreRepairedLazily) {
  SubObject *first = *FirstSubObject();
  SubObject *second = AddSubObject("Second");
  EXPECT_EQ(*SelectedSubObject(), second);
  DeleteSubObject(second, 0);
  EXPECT_EQ(*SelectedSubObject(), first);
  (*CurrentObject())->SelectedLod = nullptr;
  EXPECT_EQ(*SelectedLod(), nullptr);  // a null selection stays null
}

TEST_F(Records, ReleasedRecordsArePoisonedAndReused) {
  Vertex *vertex = NewVertex(1, 2, 3);
  FreeVertex(vertex);
  EXPECT_EQ(reinterpret_cast<unsigned long>(vertex->Prev), 291u);
  EXPECT_EQ(reinterpret_cast<unsigned long>(vertex->FirstUse), 291u);
  EXPECT_EQ(SpareVertices, vertex);
  Vertex *again = NewVertex(4, 5, 6);
  EXPECT_EQ(again, vertex);
  EXPECT_EQ(again->Prev, nullptr);
  EXPECT_EQ(again->Coordinate[2], 6.0);

  Polygon *polygon = NewPolygon();
  FreePolygon(polygon);
  EXPECT_EQ(reinterpret_cast<unsigned long>(polygon->FirstBead), 291u);
  PolygonBead *bead = NewPolygonBead();
  FreePolygonBead(bead);
  EXPECT_EQ(reinterpret_cast<unsigned long>(bead->Owner), 291u);
  FreeSpareVertices();
  EXPECT_EQ(SpareVertices, nullptr);
}

TEST_F(Records, NewRecordDefaults) {
  Material *material = NewMaterial();
  EXPECT_STREQ(material->Name, "Unnamed");
  EXPECT_FLOAT_EQ(material->Diffuse[2], 0.1f);
  EXPECT_FLOAT_EQ(material->Specular[0], 1.0f);
  EXPECT_FLOAT_EQ(material->Shine, 64.0f);
  EXPECT_FLOAT_EQ(material->Alpha, 1.0f);
  FreeMaterial(material);
  Branch *branch = NewBranch();
  EXPECT_EQ(branch->Visible, 1);
  EXPECT_EQ(branch->Folded, 0);
  EXPECT_EQ(branch->Trans[0], 1.0);
  EXPECT_EQ(branch->Trans[1], 0.0);
  EXPECT_EQ(branch->Trans[15], 1.0);
  FreeBranch(branch);
}
