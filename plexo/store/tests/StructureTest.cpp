// Structure operations keep every link consistent: the integrity check
// passes after each of them.
#include "StoreTest.h"
#include "store/CleanUp.h"

using Structure = StoreTest;

TEST_F(Structure, BeadListsGrowAtTheTailAndShrinkFromIt) {
  // The bead functions take the address of the head pointer, so they can set it for the first bead
  // and clear it with the last. The list needs no polygon around it.
  PolygonBead *list = nullptr;
  Vertex *a = AddVertex(0, 0, 0), *b = AddVertex(1, 0, 0);
  AddPolygonBead(&list, a);
  AddPolygonBead(&list, b);
  EXPECT_EQ(list->Vertex, a);
  EXPECT_EQ(list->Next->Vertex, b);
  // The second argument decides about the vertex: 1 deletes it along with the bead, 0 leaves it in
  // the object.
  DeleteLastPolygonBead(&list, 1);
  EXPECT_EQ(list->Next, nullptr);
  EXPECT_EQ(CountVertices(), 1);  // b went with its bead
  DeleteLastPolygonBead(&list, 0);
  EXPECT_EQ(list, nullptr);
  DeleteLastPolygonBead(&list, 0);  // an empty list is left alone
  EXPECT_EQ(list, nullptr);
}

TEST_F(Structure, PolygonsGoIntoTheSelectedSubObjectAndUnderTheirParent) {
  Polygon *outer = MakePolygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  Polygon *first = MakePolygon({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, outer);
  Polygon *second = MakePolygon({{1, 1, 0}, {3, 1, 0}, {3, 2, 0}}, outer);
  SubObject *sub = *SelectedSubObject();
  // The two children are newer, yet the sub-object's own list still starts with outer: a child
  // hangs from its parent's FirstChild instead. Siblings are chained through NextInOwner, while
  // Next runs through the object's list of all polygons.
  EXPECT_EQ(sub->FirstPolygon, outer);
  EXPECT_EQ(outer->FirstChild, second);
  EXPECT_EQ(second->NextInOwner, first);
  EXPECT_EQ(first->Parent, outer);
  EXPECT_EQ(first->SubObject, sub);
  EXPECT_EQ(*FirstPolygon(), second);  // every polygon is in the object's list, newest first
  for (PolygonBead *bead = first->FirstBead; bead; bead = bead->Next) EXPECT_EQ(bead->Owner, first);
  CheckIntegrity();

  UnlinkPolygon(second);  // the next child becomes first
  EXPECT_EQ(outer->FirstChild, first);
  EXPECT_EQ(first->PrevInOwner, nullptr);
  // Linking puts second back at the head of outer's children, and the links must be whole again.
  LinkPolygon(second, outer);
  CheckIntegrity();
}

TEST_F(Structure, DeletingAPolygonTakesItsSubtreeAndUnsharedVertices) {
  Polygon *outer = MakePolygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  Vertex *shared = outer->FirstBead->Vertex;
  MakePolygonOf({shared, AddVertex(1, 1, 0), AddVertex(2, 1, 0)}, outer);
  Polygon *other = MakePolygonOf({shared, AddVertex(9, 9, 0), AddVertex(8, 9, 0)});
  // Brings the use records of the vertices up to date before the delete, which has to tell shared
  // corners from unshared ones. There are 3 + 2 + 2 = 7 vertices, as one is used by both outer and
  // other.
  MakeConnections();
  ASSERT_EQ(CountVertices(), 7);
  // Takes outer and its child with the four vertices that only they use, leaving 7 - 4 = 3.
  DeletePolygon(outer, 1);
  EXPECT_EQ(CountPolygons(), 1);
  EXPECT_EQ(CountVertices(), 3);  // the shared vertex stays with the survivor
  EXPECT_EQ(other->FirstBead->Vertex, shared);
  CheckIntegrity();
}

TEST_F(Structure, CopyAndReverse) {
  Polygon *polygon = MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  polygon->FirstBead->TextureCoord[1] = 0.25f;
  polygon->LightGroup = 4;
  MakeConnections();
  Polygon *copy = CopyOfPolygon(polygon);
  EXPECT_EQ(copy->FirstBead->Vertex, polygon->FirstBead->Vertex);
  // The copy stands on the same vertices as the original, so copying raises each use count, here
  // from 1 to 2.
  EXPECT_EQ(copy->FirstBead->Vertex->UseCount, 2);
  EXPECT_EQ(copy->FirstBead->TextureCoord[1], 0.25f);
  EXPECT_EQ(copy->LightGroup, 4);
  EXPECT_EQ(copy->FirstBead->Owner, copy);
  // CopyOfPolygon returns a polygon that is in no list yet; linking it with a null parent puts it
  // directly into a sub-object.
  LinkPolygon(copy, nullptr);
  *ConnectionsOK() = 1;
  Vertex *last = copy->FirstBead->Next->Next->Vertex;
  ReversePolygon(copy);
  EXPECT_EQ(copy->FirstBead->Vertex, last);
  // Reversing changes the order of the corners, so it withdraws the flag set to 1 above.
  EXPECT_EQ(*ConnectionsOK(), 0);
  CheckIntegrity();
}

TEST_F(Structure, SubObjectsAndLevelsOfDetail) {
  SubObject *first = *FirstSubObject();
  (void)*FirstLod();
  SubObject *second = AddSubObject("Second");
  // The level was made with the first sub-object only, so the second has to be added as a member.
  AddLodBead(second);
  // Goes into second, the selected sub-object, and so disappears with it below.
  MakePolygon({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Lod *lod = *FirstLod();
  ASSERT_EQ(lod->FirstBead->Next->SubObject, second);
  DeleteSubObject(second, 1);
  EXPECT_EQ(lod->FirstBead->Next, nullptr);  // its member beads went too
  EXPECT_EQ(CountPolygons(), 0);
  EXPECT_EQ(*FirstSubObject(), first);
  Lod *far = AddLod("Far");
  EXPECT_EQ(*SelectedLod(), far);
  DeleteLod(far);
  EXPECT_EQ(*SelectedLod(), lod);  // repaired lazily
  CheckIntegrity();
}

TEST_F(Structure, ObjectsAndUnusedObjects) {
  Object *unnamed = *CurrentObject();
  AddObject("Unnamed copy", 0, 0);  // empty, and its name begins with "Unnamed"
  Object *kept = AddObject("Kept", 0, 0);
  // Goes into "Kept", the current object, which is then no longer empty.
  AddVertex(0, 0, 0);
  // Called with 1, 1, this also removes an unused object. The list runs newest first, so "Unnamed
  // copy" is met before "Unnamed" and only it goes, leaving New, Kept and Unnamed.
  Object *added = AddObject("New", 1, 1);
  EXPECT_EQ(*CurrentObject(), added);
  int count = 0;
  for (Object *object = *FirstObject(); object; object = object->Next) {
    count++;
    EXPECT_STRNE(object->Name, "Unnamed copy");  // the first empty "Unnamed..." went
  }
  EXPECT_EQ(count, 3);
  DeleteObject(added);
  EXPECT_EQ(WorkSaved, 0);
  EXPECT_NE(*CurrentObject(), nullptr);
  while (*FirstObject()) DeleteObject(*FirstObject());
  // Read directly from the file, since the accessor would already make a new object.
  EXPECT_EQ(CurrentFile->CurrentObject, nullptr);
  EXPECT_STREQ((*CurrentObject())->Name, "Unnamed");  // the next call makes a fresh one
  (void)kept;
  (void)unnamed;
}
