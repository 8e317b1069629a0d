/*
 * Checks the calls that build a model in memory, and the record pools beneath them. The builder
 * works on shared current state: a new object, sub object or polygon goes to whatever was added or
 * selected last, so the order of calls in a test is part of what it checks. Tests that build a
 * model therefore start with NewPlexoFile. Expected lists are written out in link order, because
 * polygons are prepended while beads and sub objects are appended.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "ModelTesting.h"

using namespace mftest;

namespace {

// Makes a loose list whose bead i lies at (x, i, 0), so y tells the position in the list and x can
// mark the polygon. The caller owns the list until a polygon accepts it.
MPolygonBeadPtr Beads(int count, float x = 0) {
  MPolygonBeadPtr list = nullptr;
  for (int i = 0; i < count; ++i) {
    real v[3] = {x, float(i), 0};
    Plexo_AddPolygonBead(&list, v, nullptr);
  }
  return list;
}

TEST(Builder, DefaultsAndListOrder) {
  NewPlexoFile();
  ASSERT_STREQ(CurrentPlexoFile->Scene->Name, "Scene");
  PlexoObjectPtr o = Plexo_AddObject(nullptr);
  EXPECT_STREQ(o->Name, "Unnamed");
  MLodPtr l = Plexo_AddLod(nullptr);
  EXPECT_STREQ(l->Name, "Lod");
  EXPECT_EQ(l->SwitchOut, 100000);
  MSubObjectPtr s = Plexo_AddSubObject(nullptr);
  EXPECT_STREQ(s->Name, "Sub object");
  MSubObjectPtr s2 = Plexo_AddSubObject("second");
  EXPECT_EQ(s->Next, s2);  // sub objects appended

  // The first polygon of a file without materials adds "default".
  MPolygonPtr p1 = Plexo_AddPolygon(Beads(3, 1), nullptr);
  MPolygonPtr p2 = Plexo_AddPolygon(Beads(3, 2), nullptr);
  MPolygonPtr p3 = Plexo_AddPolygon(Beads(4, 3), nullptr);
  MMaterialPtr m = CurrentPlexoFile->FirstMaterial;
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->Name, "default");
  EXPECT_EQ(m->Next, nullptr);
  EXPECT_EQ(m->Diffuse[0], 0.5f);
  EXPECT_EQ(m->Ambient[2], 0.3f);
  EXPECT_EQ(m->Shine, 64);
  // Three polygons have been added by now and the material list still has one entry, so the later
  // ones found "default" instead of adding it again.
  EXPECT_EQ(p1->NormalMaterial, m);
  EXPECT_EQ(p1->Lighting, Smooth);
  // Polygons are prepended: reverse call order, in the current sub object.
  EXPECT_EQ(polygons(s2), (std::vector<MPolygonPtr>{p3, p2, p1}));
  EXPECT_EQ(countPolygons(s), 0);
  // Beads keep call order.
  EXPECT_EQ(p3->FirstBead->Coordinate[1], 0);
  EXPECT_EQ(p3->FirstBead->Next->Next->Next->Coordinate[1], 3);

  // A child hangs from its parent's `Child` list and not from the sub object, so the count below
  // stays at 3.
  MPolygonPtr child = Plexo_AddPolygon(Beads(3), p1);
  EXPECT_EQ(p1->Child, child);
  EXPECT_EQ(countPolygons(s2), 3);
}

TEST(Builder, PolygonBeadLists) {
  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  MPolygonBeadPtr two = Beads(2);
  // Two beads are too few and the list is refused. It still belongs to the caller, who frees it
  // below. A null list, in contrast, makes a polygon without beads.
  EXPECT_EQ(Plexo_AddPolygon(two, nullptr), nullptr);
  EXPECT_EQ(CurrentPlexoFile->FirstMaterial, nullptr);  // nothing changed
  Plexo_FreeBeads(two);
  MPolygonPtr empty = Plexo_AddPolygon(nullptr, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->FirstBead, nullptr);

  real v[3] = {1, 2, 3}, t[2] = {0.25f, 0.75f};
  MPolygonBeadPtr list = nullptr;
  MPolygonBeadPtr b = Plexo_AddPolygonBead(&list, v, t);
  EXPECT_EQ(b->TextureCoord[1], 0.75f);
  MPolygonBeadPtr b2 = Plexo_AddPolygonBead(&list, v, nullptr);
  EXPECT_EQ(b2->TextureCoord[0], 0);
  EXPECT_EQ(list->Next, b2);
  Plexo_FreeFile(CurrentPlexoFile);
  // No polygon ever took this list, so freeing the file does not release it.
  Plexo_FreeBeads(list);
}

// Bead lists and polygon lists go back to their pools whole: every record
// given back comes out again once, cleared, before any fresh one.
TEST(Builder, FreedRecordsComeBackClearedAndOnlyOnce) {
  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  real t[2] = {0.5f, 0.5f};
  std::set<void*> given;
  for (int i = 0; i < 40; ++i) {
    // Bead counts run from 3 to 6. The coordinates, the texture coordinate and the light group are
    // set to nonzero values so that a record returned without clearing would show.
    MPolygonPtr p = Plexo_AddPolygon(Beads(3 + i % 4, 7), nullptr);
    Plexo_AddPolygonBead(&p->FirstBead, p->FirstBead->Coordinate, t);
    p->LightGroup = 9;
    if (i % 5 == 0) Plexo_AddPolygon(Beads(3, 8), p)->Flags = 1;  // a child
  }
  // The addresses are collected before anything is freed, since the links cannot be followed
  // afterwards. With the loose records below they come to 49 polygons and 249 beads, 298 in all.
  for (MPolygonPtr p = CurrentPlexoFile->FirstObject->FirstSubObject->FirstPolygon; p; p = p->Next) {
    given.insert(p);
    for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) given.insert(b);
    for (MPolygonPtr c = p->Child; c; c = c->Next) {
      given.insert(c);
      for (MPolygonBeadPtr b = c->FirstBead; b; b = b->Next) given.insert(b);
    }
  }
  MPolygonBeadPtr loose = Beads(5);
  for (MPolygonBeadPtr b = loose; b; b = b->Next) given.insert(b);
  MPolygonPtr single = Plexo_NewPolygon();
  single->Normal[1] = 1;
  given.insert(single);
  Plexo_FreeFile(CurrentPlexoFile);
  Plexo_FreeBeads(loose);
  Plexo_FreePolygonRecord(single);

  std::set<void*> taken;
  // One zero block serves both comparisons, which needs a bead to be no larger than a polygon.
  static const char zeros[sizeof(MPolygon)] = {};
  while (taken.size() < given.size()) {
    MPolygonBeadPtr b = Plexo_NewBead();
    MPolygonPtr p = Plexo_NewPolygon();
    for (void* r : {static_cast<void*>(b), static_cast<void*>(p)})
      if (given.count(r)) EXPECT_TRUE(taken.insert(r).second) << "handed out twice";
    EXPECT_EQ(memcmp(b, zeros, sizeof *b), 0);
    EXPECT_EQ(memcmp(p, zeros, sizeof *p), 0);
    // The polygons run out long before the beads, so the loop ends early only when neither record
    // is a known one. Without this exit a lost record would keep it running forever; the
    // comparison below then reports what is missing.
    if (!given.count(b) && !given.count(p)) break;  // both pools hand out fresh records
  }
  EXPECT_EQ(taken, given);
}

TEST(Builder, SetObjectSwitchesTheCurrentSubObject) {
  NewPlexoFile();
  PlexoObjectPtr a = Plexo_AddObject("a");
  MSubObjectPtr a1 = Plexo_AddSubObject("a1");
  Plexo_AddSubObject("a2");
  Plexo_AddObject("b");
  Plexo_AddSubObject("b1");
  // With no sub object named, the object's first one becomes current: the polygon lands in a1,
  // although a2 was added to that object later.
  Plexo_SetObject(a, nullptr);
  MPolygonPtr p = Plexo_AddPolygon(Beads(3), nullptr);
  EXPECT_EQ(a1->FirstPolygon, p);
  // Sub objects of a later object still go to the selected one.
  EXPECT_EQ(Plexo_AddSubObject("a3")->Next, nullptr);
  EXPECT_STREQ(a1->Next->Next->Name, "a3");
}

TEST(Builder, BranchesAndAttachedObjects) {
  NewPlexoFile();
  MBranchPtr root = CurrentPlexoFile->Scene;
  // With 0 the new branch becomes the first child and pushes the earlier one `Down`; with 1 it is
  // linked in directly after the given branch, as its sibling.
  MBranchPtr first = Plexo_AddBranch(root, 0);
  MBranchPtr second = Plexo_AddBranch(root, 0);
  EXPECT_EQ(root->Across, second);
  EXPECT_EQ(second->Down, first);
  MBranchPtr between = Plexo_AddBranch(second, 1);
  EXPECT_EQ(second->Down, between);
  EXPECT_EQ(between->Down, first);

  PlexoObjectPtr o = Plexo_AddObject("thing");
  // A null matrix stands for the identity.
  Plexo_AttachObject(first, o, nullptr);
  MBranchPtr placed = first->Across;
  ASSERT_NE(placed, nullptr);
  EXPECT_STREQ(placed->Name, "Object");
  EXPECT_EQ(placed->Obj, o);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(placed->Trans[r][c], r == c ? 1 : 0);

  MMatrix m = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  // The same object may be placed twice. The newer placement comes first and carries its own
  // matrix: row 3, column 2 of m is 15.
  Plexo_AttachObject(first, o, m);
  EXPECT_EQ(first->Across->Trans[3][2], 15);
  EXPECT_EQ(first->Across->Down, placed);

  // The walk visits children before their parent, siblings in order.
  static std::vector<MBranchPtr> seen;
  // The list is static so that a lambda without captures can reach it, and it therefore has to be
  // emptied in case the test is repeated in one process.
  seen.clear();
  Plexo_ScanTree(root, [](MBranchPtr b) { seen.push_back(b); });
  EXPECT_EQ(seen, (std::vector<MBranchPtr>{second, between, first->Across, placed, first, root}));
}

TEST(Builder, ScanSubPolygonsIsDepthFirst) {
  NewPlexoFile();
  Plexo_AddObject("o");
  Plexo_AddSubObject("s");
  MPolygonPtr top = Plexo_AddPolygon(Beads(3), nullptr);
  MPolygonPtr a = Plexo_AddPolygon(Beads(3), top);
  MPolygonPtr aa = Plexo_AddPolygon(Beads(3), a);
  MPolygonPtr b = Plexo_AddPolygon(Beads(3), top);  // prepended: b before a
  static std::vector<MPolygonPtr> seen;
  seen.clear();
  ScanSubPolygons(top, [](MPolygonPtr p, void*) { seen.push_back(p); }, nullptr);
  // Each polygon comes before its own children, and `top` itself is not visited, so a caller that
  // wants it must handle it separately.
  EXPECT_EQ(seen, (std::vector<MPolygonPtr>{b, a, aa}));
  Plexo_FreeFile(CurrentPlexoFile);  // children released too (sanitizer build)
}

TEST(Builder, ImageFilesAreKnownByTheirMagic) {
  tvtest::ScratchDir dir;
  writeImageFile(dir.file("image.rgb"));
  // The same two magic bytes in the other order. Nothing follows them, so the check rests on the
  // magic alone, and the extension does not help "text.rgb" below.
  tvtest::writeFile(dir.file("swapped.rgb"), std::string("\xDA\x01", 2));
  tvtest::writeFile(dir.file("text.rgb"), "hello");
  EXPECT_TRUE(IsAnImageFile(dir.file("image.rgb").c_str()));
  EXPECT_TRUE(IsAnImageFile(dir.file("swapped.rgb").c_str()));
  EXPECT_FALSE(IsAnImageFile(dir.file("text.rgb").c_str()));
  EXPECT_FALSE(IsAnImageFile(dir.file("missing.rgb").c_str()));
}

}  // namespace
