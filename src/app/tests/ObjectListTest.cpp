// The object list: entries by kit and by name, groups, children, renaming
// and the window's four settings.
#include <gtest/gtest.h>
#include <Inventor/SoDB.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoGroup.h>

#include <cstdio>
#include <string>

#include "YqmMain.h"
#include "YqmObjectList.h"
#include "YqmResourceMgr.h"
#include "YqnTarvoKit.h"
#include "YqnUtil.h"
#include "tvtest/ScratchDir.h"

namespace {

class ObjectList : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SoDB::init();
    SoNodeKit::init();
    YqnUtil::init();
  }
  void SetUp() override {
    holder = new SoGroup;
    holder->ref();
  }
  void TearDown() override { holder->unref(); }
  YqnTarvoKit* kit(int objType) {
    YqnTarvoKit* k = YqnTarvoKit::newTarvoKit(objType);
    holder->addChild(k);
    return k;
  }
  SoGroup* holder;
};

TEST_F(ObjectList, EntriesByKitAndName) {
  YqmObjectList list;
  YqnTarvoKit* box = kit(YqnTarvoKit::FACES);
  EXPECT_EQ(list.append(box, nullptr), nullptr);
  YqmObject* first = list.append(box, "box");
  list.append(box, "box2");
  EXPECT_EQ(first->showChildren, 1);
  EXPECT_EQ(first->listPosition, 0);
  EXPECT_EQ(list.find(box), 0);
  EXPECT_EQ(list.find("box2"), 1);
  EXPECT_EQ(list.find("box2", 2), -1);
  EXPECT_EQ(list.find((const char*)nullptr), -1);
  EXPECT_EQ(list.remove(box), 0);
  ASSERT_EQ(list.getLength(), 1);
  EXPECT_STREQ(list.get(0)->name, "box2");
  EXPECT_EQ(list.replaceName("box2", nullptr), -1);
  EXPECT_EQ(list.replaceName("box2", "crate"), 0);
  EXPECT_EQ(list.findName("crate"), list.get(0));
  EXPECT_EQ(list.replaceName("none", "x"), -1);
  list.setName(5, "ignored");
  list.toggleShowChildren("crate");
  EXPECT_EQ(list.get(0)->showChildren, 0);
  // Names longer than an entry holds are cut, not overrun.
  std::string longName(2000, 'n');
  list.append(box, longName.c_str());
  EXPECT_EQ(strlen(list.get(1)->name), (size_t)YqmObject::NAME_SIZE - 1);
}

TEST_F(ObjectList, GroupsParentsAndChildren) {
  YqmObjectList list;
  YqnTarvoKit* group = kit(YqnTarvoKit::GROUP);
  YqnTarvoKit* member = kit(YqnTarvoKit::FACES);
  YqnTarvoKit* lod = kit(YqnTarvoKit::LOD);
  YqnTarvoKit* level = kit(YqnTarvoKit::FACES);
  YqnTarvoKit* inline_ = kit(YqnTarvoKit::WWWINLINE);
  group->addChildObj(member);
  SoGroup* levels = new SoGroup;
  levels->addChild(level);
  YqnTarvoKit::setWrapNode(lod, levels);
  list.append(group, "group");
  list.append(member, "member");
  list.append(lod, "lod");
  list.append(level, "level");
  list.append(inline_, "inline");
  EXPECT_EQ(list.isAGroup("group"), 1);
  EXPECT_EQ(list.isAGroup("lod"), 1);
  EXPECT_EQ(list.isAGroup("member"), 0);
  EXPECT_EQ(list.isAGroup("nobody"), 0);
  EXPECT_EQ(list.isAChild("member"), 1);
  EXPECT_EQ(list.isAChild("level"), 1);
  EXPECT_EQ(list.isAChild("group"), 0);
  // The wrapper kit at the head of an inline's child list is no child.
  SoNode* wrapper = ((SoNodeKitListPart*)inline_->getPart("childList", TRUE))->getChild(0);
  list.append((SoSeparatorKit*)wrapper, "wrapper");
  EXPECT_EQ(list.isAChild("wrapper"), 0);

  char parent[YqmObject::NAME_SIZE] = "unchanged";
  list.setGroup(member, group);
  EXPECT_EQ(list.getParent("member", parent), 1);
  EXPECT_STREQ(parent, "group");
  list.setGroup(level, kit(YqnTarvoKit::GROUP));  // a group that is not listed
  strcpy(parent, "unchanged");
  EXPECT_EQ(list.getParent("level", parent), 0);
  EXPECT_STREQ(parent, "unchanged");
  list.remove("group");
  EXPECT_EQ(list.findName("member")->group, nullptr);
  EXPECT_EQ(list.getParent("member", parent), 0);
}

// Removing an entry looks for others only where they can be: the object's
// other entries, and members of an object that was marked as a group, also
// after the group was exchanged for a copy.
TEST_F(ObjectList, RemovalKeepsOtherEntriesOfTheObjectAndClearsGroupMarks) {
  YqmObjectList list;
  YqnTarvoKit* shared = kit(YqnTarvoKit::FACES);
  list.append(shared, "first");
  list.append(shared, "second");
  list.remove("first");
  ASSERT_NE(list.findObj(shared), nullptr);
  EXPECT_STREQ(list.findObj(shared)->name, "second");
  list.remove("second");
  EXPECT_EQ(list.findObj(shared), nullptr);

  YqnTarvoKit* group = kit(YqnTarvoKit::GROUP);
  YqnTarvoKit* copy = kit(YqnTarvoKit::GROUP);
  YqnTarvoKit* member = kit(YqnTarvoKit::FACES);
  list.append(group, "group");
  list.append(member, "member");
  list.setGroup(member, group);
  list.replaceObject(group, copy);
  EXPECT_EQ(list.findName("member")->group, copy);
  list.remove("group");
  EXPECT_EQ(list.findName("member")->group, nullptr);
  EXPECT_EQ(list.findObj(copy), nullptr);
}

// Names are found through an index: it must follow renames, removals and
// names given twice (the first in the list answers).
TEST_F(ObjectList, NamesAreFoundAfterRenamesAndRemovals) {
  YqmObjectList list;
  YqnTarvoKit* a = kit(YqnTarvoKit::FACES);
  YqnTarvoKit* b = kit(YqnTarvoKit::FACES);
  YqnTarvoKit* c = kit(YqnTarvoKit::FACES);
  list.append(a, "twin");
  list.append(b, "other");
  list.append(c, "twin");
  EXPECT_EQ(list.find("twin"), 0);
  list.remove(0);
  EXPECT_EQ(list.find("twin"), 1);
  EXPECT_EQ(list.findName("twin")->object, c);
  list.replaceName("other", "twin");  // now before c
  EXPECT_EQ(list.findName("twin")->object, b);
  EXPECT_EQ(list.find("other"), -1);
  list.setName(0, "renamed");
  EXPECT_EQ(list.findName("twin")->object, c);
  EXPECT_EQ(list.find("renamed"), 0);
  list.remove("twin");
  EXPECT_EQ(list.find("twin"), -1);
  EXPECT_EQ(list.findName("twin"), nullptr);
  std::string longName(2000, 'n');
  list.append(a, longName.c_str());
  EXPECT_EQ(list.find(longName.c_str()), -1);  // kept cut, so never this name
  EXPECT_EQ(list.find(std::string(YqmObject::NAME_SIZE - 1, 'n').c_str()), 1);
}

// Children are found from the object upwards: only listed holders count,
// also in groups inside groups and levels of an LOD inside a group, and an
// object moved out of its group is no child any more.
TEST_F(ObjectList, ChildrenOfListedHoldersOnly) {
  YqmObjectList list;
  YqnTarvoKit* outer = kit(YqnTarvoKit::GROUP);
  YqnTarvoKit* inner = YqnTarvoKit::newTarvoKit(YqnTarvoKit::GROUP);
  YqnTarvoKit* leaf = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  YqnTarvoKit* lod = YqnTarvoKit::newTarvoKit(YqnTarvoKit::LOD);
  YqnTarvoKit* level = YqnTarvoKit::newTarvoKit(YqnTarvoKit::FACES);
  YqnTarvoKit* loose = kit(YqnTarvoKit::FACES);
  leaf->ref();  // both outlive their holders below
  level->ref();
  outer->addChildObj(inner);
  inner->addChildObj(leaf);
  outer->addChildObj(lod);
  SoGroup* levels = new SoGroup;
  levels->addChild(level);
  YqnTarvoKit::setWrapNode(lod, levels);
  list.append(outer, "outer");
  list.append(leaf, "leaf");
  list.append(level, "level");
  list.append(loose, "loose");
  EXPECT_EQ(list.isAChild("leaf"), 0) << "its group is not listed";
  EXPECT_EQ(list.isAChild("level"), 0) << "its LOD object is not listed";
  list.append(inner, "inner");
  list.append(lod, "lod");
  EXPECT_EQ(list.isAChild("inner"), 1);
  EXPECT_EQ(list.isAChild("leaf"), 1);
  EXPECT_EQ(list.isAChild("lod"), 1);
  EXPECT_EQ(list.isAChild("level"), 1);
  EXPECT_EQ(list.isAChild("loose"), 0);
  EXPECT_EQ(list.isAChild("outer"), 0);
  // A level the LOD object no longer wraps.
  YqnTarvoKit::setWrapNode(lod, new SoGroup);
  EXPECT_EQ(list.isAChild("level"), 0);
  ((SoNodeKitListPart*)inner->getPart("childList", TRUE))->removeChild(0);
  EXPECT_EQ(list.isAChild("leaf"), 0);
  list.remove("inner");
  EXPECT_EQ(list.isAChild("lod"), 1);
  leaf->unref();
  level->unref();
}

TEST_F(ObjectList, SettingsFollowTheFileAndTheWindow) {
  YqmResourceMgr store;
  YQM_MAIN.resourceMgr = &store;
  tvtest::ScratchDir dir;
  std::string path = dir.write("rc", "*ObjectList.arrangeType: 1\n*ObjectList.searchType: 1\n");
  {
    YqmObjectList list;
    store.read(path.c_str());
    EXPECT_EQ(YqmObjectList::_arrangeType, 1);
    EXPECT_EQ(YqmObjectList::_searchType, 1);
  }
  YqmObjectList list;  // a new list takes the settings over
  YqmObjectList::_arrangeType = 0;
  FILE* f = fopen(dir.file("out").c_str(), "w");
  store.write(f);
  fclose(f);
  std::string text = tvtest::readFile(dir.file("out"));
  EXPECT_NE(text.find("*ObjectList.arrangeType:"), std::string::npos);
  EXPECT_EQ(text.find("*ObjectList.arrangeType: 1"), std::string::npos) << text;
  EXPECT_EQ(store.getInt("ObjectList.arrangeType"), 0);
  YQM_MAIN.resourceMgr = nullptr;
}

}  // namespace
