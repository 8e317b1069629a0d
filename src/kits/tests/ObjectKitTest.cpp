// The object kit: type names, wrapped nodes, groups, caching, alternates,
// texture test, packing, 3D text into faces, duplicates and hidden objects.
#include <gtest/gtest.h>
#include <Inventor/SoLists.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedTriangleStripSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoLOD.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KitInit.h"
#include "WrittenForm.h"
#include "YqnFullPath.h"
#include "YqnRenderKit.h"
#include "YqnTarvoKit.h"

namespace {

// Open Inventor cannot make a node whose class has not been initialised, so the kit classes are
// set up once for the suite, before the first test makes a kit.
class ObjectKit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initKitClasses(); }
};

TEST_F(ObjectKit, TypeNames) {
  // The last four rows are codes with no name of their own. They read as "Unknown", yet getType
  // below must still return the code as given: a kit made with 99 keeps 99 and is not turned into
  // some default type.
  const struct { int code; const char* name; } cases[] = {
      {0, "Generic"}, {1, "Faces"}, {2, "Qmesh"}, {3, "Spline"}, {4, "Potter"},
      {5, "Primitive"}, {6, "3D Text"}, {21, "2D Text"}, {22, "Lines"}, {23, "Points"},
      {41, "Group"}, {42, "Scene"}, {51, "LOD"}, {52, "WWWInline"}, {100, "Foreign"},
      {7, "Unknown"}, {24, "Unknown"}, {99, "Unknown"}, {-1, "Unknown"}};
  for (const auto& c : cases) {
    YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(c.code);
    // A new node starts with a count of zero, so it is referenced before use and the matching
    // unref deletes it.
    kit->ref();
    EXPECT_STREQ(YqnTarvoKit::getTypeName(kit), c.name) << c.code;
    EXPECT_EQ(YqnTarvoKit::getType(kit), c.code);
    kit->unref();
  }
}

TEST_F(ObjectKit, WrappedNodeOfAForeignObject) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FOREIGN);
  kit->ref();
  SoNodeKitListPart* children = (SoNodeKitListPart*)kit->getPart("childList", FALSE);
  ASSERT_NE(children, nullptr);
  // A new foreign object already has one child in its list, but getWrapNode does not count that
  // child as a wrapped node. Code that looks at the child count alone would take an empty object
  // for a filled one.
  EXPECT_EQ(children->getNumChildren(), 1);
  EXPECT_EQ(YqnTarvoKit::getWrapNode(kit), nullptr);
  SoCube* cube = new SoCube;
  YqnTarvoKit::setWrapNode(kit, cube);
  EXPECT_EQ(YqnTarvoKit::getWrapNode(kit), cube);
  // A second setWrapNode replaces the first node. The cube is not touched after this, since the
  // kit may have held the last reference to it.
  SoSphere* sphere = new SoSphere;
  YqnTarvoKit::setWrapNode(kit, sphere);
  EXPECT_EQ(YqnTarvoKit::getWrapNode(kit), sphere);
  // isGroupObj is true for a foreign object as well, so it cannot be used to tell whether an
  // object was made with the type GROUP.
  EXPECT_TRUE(YqnTarvoKit::isGroupObj(kit));
  kit->unref();
  // A Faces object wraps nothing.
  YqnTarvoKit* faces = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  faces->ref();
  YqnTarvoKit::setWrapNode(faces, new SoCube);
  EXPECT_EQ(YqnTarvoKit::getWrapNode(faces), nullptr);
  faces->unref();
}

// Makes a Faces object with a single triangle. Its four index values put it above the limit of one
// at which an object still counts as a group, so walks treat it as a leaf. The kit is returned
// unreferenced: the caller must add it to a parent or reference it. The counter lets a test
// compare what it finds with what was made.
YqnTarvoKit* leaf(int* count) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  int32_t triangle[4] = {0, 1, 2, -1};
  shape->coordIndex.setValues(0, 4, triangle);
  (*count)++;
  return kit;
}

// The tree is group(a, inner(b, c), d). The expected list has four entries, not five, because
// inner is replaced by its own leaves at the place where it stands.
TEST_F(ObjectKit, GroupedChildrenComeDepthFirst) {
  int made = 0;
  YqnTarvoKit* group = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  group->ref();
  YqnTarvoKit* a = leaf(&made);
  YqnTarvoKit* inner = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  YqnTarvoKit* b = leaf(&made);
  YqnTarvoKit* c = leaf(&made);
  YqnTarvoKit* d = leaf(&made);
  inner->addChildObj(b);
  inner->addChildObj(c);
  group->addChildObj(a);
  group->addChildObj(inner);
  group->addChildObj(d);
  SoNodeList leaves;
  group->getGroupedChildren(leaves);
  ASSERT_EQ(leaves.getLength(), 4);
  EXPECT_EQ(leaves[0], a);
  EXPECT_EQ(leaves[1], b);
  EXPECT_EQ(leaves[2], c);
  EXPECT_EQ(leaves[3], d);

  // One coordinate index value still counts as a group; two do not.
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)group->getPart("shape", TRUE);
  // The group keeps its type and its three children throughout, so the number of index values in
  // its shape is what changes the answer: setValue leaves exactly one, and set1Value at position 1
  // makes it two.
  shape->coordIndex.setValue(0);
  EXPECT_TRUE(YqnTarvoKit::isGroupObj(group));
  shape->coordIndex.set1Value(1, 1);
  EXPECT_FALSE(YqnTarvoKit::isGroupObj(group));
  // A node that is not an object kit is accepted and simply gives FALSE.
  EXPECT_FALSE(YqnTarvoKit::isGroupObj(new SoCube));
  group->unref();
}

// What a search of all objects finds, each once, in its order.
std::vector<YqnTarvoKit*> searchedObjects(SoNode* node) {
  std::vector<YqnTarvoKit*> found;
  SoSearchAction search;
  search.setType(YqnTarvoKit::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::ALL);
  // Without this the search would pass by children that a switch does not show, and hidden objects
  // too, and the lists compared below would be too short.
  search.setSearchingAll(TRUE);
  search.apply(node);
  for (int i = 0; i < search.getPaths().getLength(); i++) {
    // An ordinary path ends at the outermost node kit and hides what lies below it, so its tail
    // would be the top group for a nested object. The full tail is the object that was found.
    YqnTarvoKit* kit = (YqnTarvoKit*)yqnFullTail(search.getPaths()[i]);
    // An object used in two places has two paths. Keeping the first one gives the order of first
    // visits, and the later one is dropped.
    if (std::find(found.begin(), found.end(), kit) == found.end()) found.push_back(kit);
  }
  return found;
}

TEST_F(ObjectKit, ObjectsUnderANodeAreWhatASearchFinds) {
  // Groups within groups, a hidden member, an object used twice, one under
  // a switch showing nothing, and (walked by the search itself) one under a
  // level of detail and one under a group of a kind of its own.
  for (int other = 0; other < 3; other++) {
    int made = 0;
    SoSeparator* root = new SoSeparator;
    root->ref();
    YqnTarvoKit* group = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
    YqnTarvoKit* inner = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
    YqnTarvoKit* shared = leaf(&made);
    YqnTarvoKit* hidden = leaf(&made);
    hidden->isHidden = 1;
    inner->addChildObj(leaf(&made));
    inner->addChildObj(hidden);
    group->addChildObj(shared);
    group->addChildObj(inner);
    group->addChildObj(leaf(&made));
    root->addChild(group);
    SoGroup* plain = new SoGroup;
    plain->addChild(leaf(&made));
    // The same object again, under a second parent. The counter is not raised, since no new leaf
    // is made.
    plain->addChild(shared);
    root->addChild(plain);
    // A new switch shows no child unless whichChild is set, so its leaf is reached by a search of
    // everything but not by a normal walk.
    SoSwitch* off = new SoSwitch;
    off->addChild(leaf(&made));
    root->addChild(off);
    if (other) {
      SoGroup* holder = other == 1 ? (SoGroup*)new SoLOD : (SoGroup*)new SoSelection;
      holder->addChild(leaf(&made));
      root->addChild(holder);
    }
    std::vector<YqnTarvoKit*> expected = searchedObjects(root);
    EXPECT_EQ((int)expected.size(), made + 2) << other;  // and the two groups
    EXPECT_EQ(YqnTarvoKit::objectsUnder(root), expected) << other;
    EXPECT_EQ(YqnTarvoKit::objectsUnder(inner), searchedObjects(inner)) << other;
    // The walk counts its starting node: a leaf gives a list holding just itself.
    EXPECT_EQ(YqnTarvoKit::objectsUnder(hidden), std::vector<YqnTarvoKit*>{hidden});
    // Whether kits' parts are searched can change between two walks of
    // the same kinds of node.
    SbBool searching = SoBaseKit::isSearchingChildren();
    // This setting is shared by all kits in the process, so it is put back two lines down;
    // otherwise the later rounds and tests would run under the other value.
    SoBaseKit::setSearchingChildren(!searching);
    // Compared with a fresh search and not with the earlier list, because the setting may change
    // what a search finds.
    EXPECT_EQ(YqnTarvoKit::objectsUnder(root), searchedObjects(root)) << other;
    SoBaseKit::setSearchingChildren(searching);
    // Back under the first setting the first list must return, so nothing remembered from the walk
    // in between may carry over.
    EXPECT_EQ(YqnTarvoKit::objectsUnder(root), expected) << other;
    root->unref();
  }
  SoCube* cube = new SoCube;
  cube->ref();
  EXPECT_TRUE(YqnTarvoKit::objectsUnder(cube).empty());
  cube->unref();
}

TEST_F(ObjectKit, CachesOfAnLODObjectStayOff) {
  // The same call is made on both types. Faces goes to ON in all four fields, while LOD stays OFF
  // although caching was asked for.
  for (int objType : {YqnTarvoKit::FACES, YqnTarvoKit::LOD}) {
    YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(objType);
    kit->ref();
    YqnTarvoKit::setCache(kit, 1, 0);
    int expected = objType == YqnTarvoKit::LOD ? SoSeparatorKit::OFF : SoSeparatorKit::ON;
    EXPECT_EQ(kit->renderCaching.getValue(), expected);
    EXPECT_EQ(kit->boundingBoxCaching.getValue(), expected);
    EXPECT_EQ(kit->renderCulling.getValue(), expected);
    EXPECT_EQ(kit->pickCulling.getValue(), expected);
    kit->setCache(0);
    EXPECT_EQ(kit->renderCaching.getValue(), SoSeparatorKit::OFF);
    kit->unref();
  }
}

// Turning an object's caching on or off tells the scene above it once, and
// the separator at the kit's top follows each of the four fields.
TEST_F(ObjectKit, ACachingChangeTellsTheSceneAboveOnce) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  kit->setPart("shape", new SoCube);
  root->addChild(kit);
  // The search starts at the kit, so the separator above it cannot be the one found. The first
  // separator met inside is the one at the kit's top.
  SoSearchAction search;
  search.setType(SoSeparator::getClassTypeId());
  search.setInterest(SoSearchAction::FIRST);
  search.apply(kit);
  ASSERT_NE(search.getPath(), nullptr);
  SoSeparator* top = (SoSeparator*)yqnFullTail(search.getPath());
  int notices = 0;
  // The sensor takes a plain function pointer, so the lambda captures nothing and reaches the
  // counter through the data pointer.
  SoNodeSensor sensor([](void* count, SoSensor*) { ++*(int*)count; }, &notices);
  // A sensor with a higher priority value would wait in the delay queue and merge several notices
  // into one, and the count would no longer show how often the scene was told.
  sensor.setPriority(0);  // at once, for each notice
  sensor.attach(root);
  for (int on : {1, 0, 1}) {
    notices = 0;
    YqnTarvoKit::setCache(kit, on, 0);
    // Four fields are set by one call and each could send its own notice. A count of 4 here would
    // mean that they are no longer grouped.
    EXPECT_EQ(notices, 1) << "caching " << on;
    int expected = on ? SoSeparator::ON : SoSeparator::OFF;
    EXPECT_EQ(top->renderCaching.getValue(), expected);
    EXPECT_EQ(top->boundingBoxCaching.getValue(), expected);
    EXPECT_EQ(top->renderCulling.getValue(), expected);
    EXPECT_EQ(top->pickCulling.getValue(), expected);
  }
  sensor.detach();
  root->unref();
}

// An object drawn uncached draws its shape uncached too (its shape's own
// separator would make a render cache of its own), and is written as it was
// in both states, in text and binary.
TEST_F(ObjectKit, AnUncachedObjectDrawsItsShapeUncached) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::PRIMITIVE);
  kit->ref();
  kit->setPart("shape", new SoSphere);
  YqnTarvoKit::setCache(kit, 1, 0);
  SoSearchAction search;
  search.setType(SoSphere::getClassTypeId());
  search.apply(kit);
  ASSERT_NE(search.getPath(), nullptr);
  // The tail of the full path is the sphere, so one step up from it is the separator that directly
  // holds the shape.
  SoNode* above = yqnFullNodeFromTail(search.getPath(), 1);
  ASSERT_TRUE(above->isOfType(SoSeparator::getClassTypeId()));
  SoSeparator* shapeSeparator = (SoSeparator*)above;
  // Given a reference of its own, so the pointer stays valid up to the last check whatever the kit
  // does with its parts.
  shapeSeparator->ref();
  auto written = [&](bool binary) { return writtenForm(kit, binary); };
  EXPECT_EQ(shapeSeparator->renderCaching.getValue(), SoSeparator::AUTO);
  YqnTarvoKit::setCache(kit, 0, 0);
  EXPECT_EQ(shapeSeparator->renderCaching.getValue(), SoSeparator::OFF);
  // Both forms are taken while the shape's separator is OFF and compared with those taken after it
  // is set to AUTO by hand. Equal results mean that its state does not reach the file.
  const std::string text = written(false), binary = written(true);
  // The same object with its shape's separator as the scene has it.
  shapeSeparator->renderCaching = SoSeparator::AUTO;
  EXPECT_EQ(written(false), text);
  EXPECT_EQ(written(true), binary);
  // The separator has just been set to AUTO by hand, so caching is turned off once more before it
  // is turned on, and the last value is read after a full turn.
  YqnTarvoKit::setCache(kit, 0, 0);
  YqnTarvoKit::setCache(kit, 1, 0);
  EXPECT_EQ(shapeSeparator->renderCaching.getValue(), SoSeparator::AUTO);
  shapeSeparator->unref();
  kit->unref();
}

TEST_F(ObjectKit, Alternates) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  kit->ref();
  SoText3* t1 = new SoText3;
  SoText3* t2 = new SoText3;
  SoText3* t3 = new SoText3;
  SoCube* cube = new SoCube;
  // The cube shows that positions are counted within a type: it was added first, yet it takes no
  // place among the texts.
  kit->setAlternate(cube, 0);
  kit->setAlternate(t1, 0);
  kit->setAlternate(t2, 0);  // inserted before t1
  kit->setAlternate(t3, 0);
  // New alternates go to the front, so the texts now stand as t3, t2, t1. Position 2 is therefore
  // the oldest, and position 3 is past the end and gives null.
  EXPECT_EQ(kit->getAlternate(SoText3::getClassTypeId(), 0), t3);
  EXPECT_EQ(kit->getAlternate(SoText3::getClassTypeId(), 2), t1);
  EXPECT_EQ(kit->getAlternate(SoText3::getClassTypeId(), 3), nullptr);
  // Takes out t2, and t1 moves from position 2 to position 1. The test does not use t2 again, as
  // the kit may have held its last reference.
  kit->removeAlternate(SoText3::getClassTypeId(), 1);
  EXPECT_EQ(kit->getAlternate(SoText3::getClassTypeId(), 1), t1);
  SoText3* t4 = new SoText3;
  // With 1 as the second argument the new text is also found at position 0. What stands behind it
  // is not checked here.
  kit->setAlternate(t4, 1);
  EXPECT_EQ(kit->getAlternate(SoText3::getClassTypeId(), 0), t4);
  // Position -1 clears the texts and leaves other types alone, so the cube is still there.
  kit->removeAlternate(SoText3::getClassTypeId(), -1);
  EXPECT_EQ(kit->getAlternate(SoText3::getClassTypeId(), 0), nullptr);
  EXPECT_EQ(kit->getAlternate(SoCube::getClassTypeId(), 0), cube);
  kit->unref();
}

TEST_F(ObjectKit, TextureTest) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  kit->ref();
  EXPECT_FALSE(YqnTarvoKit::hasTexture(kit));
  // With FALSE, getPart returns null for a part that does not exist and does not create it, so the
  // check does not disturb what it looks at.
  EXPECT_EQ(kit->getPart("texture2", FALSE), nullptr) << "asking makes nothing";
  kit->setPart("texture2", new SoTexture2);
  // The render kit's first texture is what counts for an object kit.
  EXPECT_FALSE(YqnTarvoKit::hasTexture(kit));
  EXPECT_EQ(kit->getPart("render", FALSE), nullptr);
  // TRUE creates the render part if needed. Its first texture comes with a name already set, and
  // giving that texture a file name is enough for hasTexture to answer yes.
  SoTexture2* first = ((YqnRenderKit*)kit->getPart("render", TRUE))->getTexture(0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->getName().getString(), "Tarvo_Internal");
  first->filename = "wood.rgb";
  EXPECT_TRUE(YqnTarvoKit::hasTexture(kit));
  kit->unref();
}

TEST_F(ObjectKit, PackingFollowsThePackedFlag) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  kit->ref();
  SoIndexedTriangleStripSet* shape = (SoIndexedTriangleStripSet*)kit->getPart("shape", TRUE);
  // A strip of five points holds three triangles and takes six values with its end mark. Unpacked,
  // each triangle takes four values, which gives the 12 below.
  int32_t strip[6] = {0, 1, 2, 3, 4, -1};
  shape->coordIndex.setValues(0, 6, strip);
  // The flag starts at 1, without any call to pack. It is a state of the object and is not worked
  // out from the list.
  EXPECT_EQ(kit->isPacked(), 1);
  kit->pack(1);  // already packed: nothing happens
  EXPECT_EQ(shape->coordIndex.getNum(), 6);
  kit->pack(0);
  EXPECT_EQ(kit->isPacked(), 0);
  EXPECT_EQ(shape->coordIndex.getNum(), 12);
  kit->pack(1);
  EXPECT_EQ(kit->isPacked(), 1);
  EXPECT_EQ(shape->coordIndex.getNum(), 6);
  // With 1 as the third argument, turning caching off also unpacks the strips.
  YqnTarvoKit::setCache(kit, 0, 1);
  EXPECT_EQ(kit->isPacked(), 0);
  EXPECT_EQ(kit->renderCaching.getValue(), SoSeparatorKit::OFF);
  kit->unref();

  YqnTarvoKit* lines = YqnTarvoKit::newTarvoKit(YqnTarvoKit::LINES);
  lines->ref();
  shape = (SoIndexedTriangleStripSet*)lines->getPart("shape", TRUE);
  shape->coordIndex.setValues(0, 6, strip);
  // Strips are split for faces, not for lines: the call leaves both the flag and the index list of
  // a Lines object as they were.
  lines->pack(0);
  EXPECT_EQ(lines->isPacked(), 1);
  EXPECT_EQ(shape->coordIndex.getNum(), 6);
  lines->unref();
}

TEST_F(ObjectKit, TextBecomesFacesAndBack) {
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::TEXT3D);
  kit->ref();
  EXPECT_EQ(kit->setIsFaces(1, 1, 1), 1);  // already faces
  EXPECT_EQ(kit->setIsFaces(0, 1, 1), 0);  // no text alternate to restore
  // A cube can be neither converted nor restored, so the call returns 0 and the shape has to be
  // replaced by a text before the next step.
  kit->setPart("shape", new SoCube);
  EXPECT_EQ(kit->setIsFaces(1, 1, 1), 0);  // only text turns into faces
  SoText3* text = new SoText3;
  text->string = "Hi";
  text->parts = SoText3::ALL;
  kit->setPart("shape", text);
  EXPECT_EQ(kit->setIsFaces(1, 1, 1), 1);
  EXPECT_EQ(YqnTarvoKit::getType(kit), YqnTarvoKit::FACES);
  SoIndexedTriangleStripSet* strips = (SoIndexedTriangleStripSet*)kit->getPart("shape", FALSE);
  ASSERT_TRUE(strips->isOfType(SoIndexedTriangleStripSet::getClassTypeId()));
  SoCoordinate3* coords = (SoCoordinate3*)kit->getPart("coordinate3", FALSE);
  ASSERT_NE(coords, nullptr);
  EXPECT_GT(strips->coordIndex.getNum(), 0);
  // The text is written as separate triangles, each three points and an end mark, so the length is
  // a multiple of four. The loop below also passes over the end marks, as -1 is less than the
  // number of points.
  EXPECT_EQ(strips->coordIndex.getNum() % 4, 0);
  for (int i = 0; i < strips->coordIndex.getNum(); i++)
    EXPECT_LT(strips->coordIndex[i], coords->point.getNum());
  // The text node itself is kept as an alternate. That is what makes the way back possible, and it
  // keeps the pointer valid.
  EXPECT_EQ(kit->getAlternate(SoText3::getClassTypeId(), 0), text);
  EXPECT_EQ(kit->setIsFaces(1, 1, 1), 1);  // already faces
  // Going back puts the same text node in the shape, removes the coordinates made for the faces
  // and takes the text out of the alternates.
  EXPECT_EQ(kit->setIsFaces(0, 1, 0), 1);
  EXPECT_EQ(kit->getPart("shape", FALSE), text);
  EXPECT_EQ(kit->getPart("coordinate3", FALSE), nullptr);
  EXPECT_EQ(kit->getAlternate(SoText3::getClassTypeId(), 0), nullptr);
  EXPECT_EQ(YqnTarvoKit::getType(kit), YqnTarvoKit::TEXT3D);
  kit->unref();
}

TEST_F(ObjectKit, DuplicateOfAGroupSharesTheLeavesGeometry) {
  int made = 0;
  YqnTarvoKit* group = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  group->ref();
  // Set on the source to show that duplicate does not carry it over: the copy has 0.
  group->isLOD = 1;
  YqnTarvoKit* a = leaf(&made);
  YqnTarvoKit* b = leaf(&made);
  a->getPart("coordinate3", TRUE);
  a->getPart("material", TRUE);
  b->getPart("coordinate3", TRUE);
  group->addChildObj(a);
  group->addChildObj(b);
  YqnTarvoKit* copy = group->duplicate();
  copy->ref();
  EXPECT_EQ(copy->isLOD.getValue(), 0);
  SoNodeList sourceLeaves, copyLeaves;
  group->getGroupedChildren(sourceLeaves);
  copy->getGroupedChildren(copyLeaves);
  ASSERT_EQ(copyLeaves.getLength(), 2);
  // Both lists come in the same depth-first order, so equal positions pair a leaf with its copy.
  // The leaves are new objects but their parts are the same nodes, so a change to the points of
  // one shows in the other. Leaf b has no material, and there the check compares null with null:
  // the copy gets none either.
  for (int i = 0; i < 2; i++) {
    YqnTarvoKit* original = (YqnTarvoKit*)sourceLeaves[i];
    YqnTarvoKit* linked = (YqnTarvoKit*)copyLeaves[i];
    EXPECT_NE(original, linked);
    EXPECT_EQ(linked->getPart("coordinate3", FALSE), original->getPart("coordinate3", FALSE));
    EXPECT_EQ(linked->getPart("material", FALSE), original->getPart("material", FALSE));
    // The source is marked too, not just the copy, since from now on both share their parts.
    EXPECT_EQ(original->isDuplicate.getValue(), 1);
    EXPECT_EQ(linked->isDuplicate.getValue(), 1);
  }
  EXPECT_STREQ(a->getPart("material", FALSE)->getName().getString(), "Tarvo_Material_dup");
  copy->unref();
  group->unref();
}

TEST_F(ObjectKit, HiddenObjectsAreFoundOnlyWhenSearchingEverything) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  root->addChild(kit);
  kit->isHidden = 1;
  SoSearchAction search;
  search.setType(SoIndexedTriangleStripSet::getClassTypeId());
  search.setInterest(SoSearchAction::ALL);
  // The same action is applied three times. Each apply replaces the earlier paths, so the lengths
  // do not add up.
  search.apply(root);
  EXPECT_EQ(search.getPaths().getLength(), 0);
  search.setSearchingAll(TRUE);
  search.apply(root);
  EXPECT_EQ(search.getPaths().getLength(), 1);
  kit->isHidden = 0;
  search.setSearchingAll(FALSE);
  search.apply(root);
  EXPECT_EQ(search.getPaths().getLength(), 1);
  root->unref();
}

TEST_F(ObjectKit, KitsFromThePathTail) {
  SoSeparator* root = new SoSeparator;
  root->ref();
  YqnTarvoKit* kit = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  root->addChild(kit);
  SoPath* path = new SoPath(root);
  path->ref();
  path->append(kit);
  // Values that no lookup would give, here and at 7 below, show whether the index was written.
  int index = 99;
  // Counting starts from the tail, so 0 asks for the last kit. The index is its place in the path:
  // the root is 0 and the kit 1.
  EXPECT_EQ(YqnTarvoKit::getTarvoKitFromTail(path, 0, &index), kit);
  EXPECT_EQ(index, 1);
  // There is no second kit on the path, so the result is null and the index becomes -1. With a
  // null path, below, the index is left untouched instead.
  EXPECT_EQ(YqnTarvoKit::getTarvoKitFromTail(path, 1, &index), nullptr);
  EXPECT_EQ(index, -1);
  index = 7;
  EXPECT_EQ(YqnTarvoKit::getTarvoKitFromTail(nullptr, 0, &index), nullptr);
  EXPECT_EQ(index, 7);
  path->unref();
  root->unref();
}

}  // namespace
