/*
 * Drives the tree with int items and checks both its node layout and what its walks report. Each
 * walk passes a Visits record as the environment; the visitor appends the items to it and can ask
 * for a stop. The trees have an items limit of 4 and a world from -10000 to 10000, so the fifth
 * item in a leaf forces a split. Each test builds its own tree, and one also installs a messager
 * to catch the tree's warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Split_Box_Tree.h"
#include "Std_Messager.h"

namespace {

Bbox world() { return Bbox(Point(-10000, -10000, -10000), Point(10000, 10000, 10000)); }
Bbox small_box(float x, float y, float z) { return Bbox(Point(x, y, z), Point(x + 1, y + 1, z + 1)); }

// stop_after is compared with the number of items seen so far; the default -1 can't match a size,
// so the walk runs to its end.
struct Visits {
  std::vector<int> items;
  int stop_after = -1;
};

bool record(SUniv* env, SUniv* item, const Bbox&) {
  Visits* visits = Conv<Visits*>::from_univ(env);
  visits->items.push_back(Conv<int>::from_univ(item));
  return static_cast<int>(visits->items.size()) == visits->stop_after;
}

// Only the address is passed on, so the record has to outlive the walk.
SUniv* env_of(Visits& v) { return Conv<Visits*>::to_univ(&v); }

// Makes itself the current messager for its lifetime and keeps the texts it receives. The
// destructor sets the current messager to null, so no pointer to a dead object stays behind; it
// does not restore an earlier messager.
class Collecting_Messager : public Std_Messager {
 public:
  Collecting_Messager() { std_set_current_messager(this); }
  ~Collecting_Messager() { std_set_current_messager(nullptr); }
  void update_history(const char* text) override { texts.push_back(text); }
  void refresh_after_updating_history() override {}
  std::vector<std::string> texts;
};

}  // namespace

TEST(SplitBoxTree, SplitsAlongZThenYThenX) {
  Split_Box_Tree<int> tree(2, 16, 4, world());
  for (int i = 1; i <= 4; ++i) tree.put(i, small_box(-100.0f * i, -100.0f * i, -100.0f * i));
  EXPECT_EQ(tree.get_root()->children, nullptr);
  EXPECT_EQ(tree.get_root()->entry_count(), 4);
  // The five items are negative on each axis, so they fall together into the lower child and split
  // it again. The world is a cube, and among equally long sides z is halved first, then y, then x.
  tree.put(5, small_box(-500, -500, -500));
  const BSplit_Box_Tree_Node* root = tree.get_root();
  ASSERT_NE(root->children, nullptr);
  EXPECT_EQ(root->children[0].box[1][2], 0);  // split along z
  EXPECT_EQ(root->children[0].box[1][0], 10000);
  const BSplit_Box_Tree_Node* lower = &root->children[0];
  ASSERT_NE(lower->children, nullptr);
  EXPECT_EQ(lower->children[0].box[1][1], 0);  // then y
  const BSplit_Box_Tree_Node* grandchild = &lower->children[0];
  ASSERT_NE(grandchild->children, nullptr);
  EXPECT_EQ(grandchild->children[0].box[1][0], 0);  // then x
  EXPECT_EQ(grandchild->children[0].get_level(), 3);
  EXPECT_EQ(tree.count(), 5);
  EXPECT_STREQ(tree.get_dynamic_class_name(), "Split_Box_Tree<T>");
  EXPECT_TRUE(BSplit_Box_Tree::is_instance(&tree));
}

TEST(SplitBoxTree, StraddlingItemsAreVisitedOncePerWalk) {
  Split_Box_Tree<int> tree(2, 16, 4, world());
  for (int i = 1; i <= 6; ++i) tree.put(i, small_box(100.0f * i, 100.0f * i, 100.0f * i));
  // Leaves on both sides of a plane hold this item, yet a full walk must report 7 visits and not
  // one for each leaf.
  tree.put(7, Bbox(Point(-5, -5, -5), Point(5, 5, 5)));  // straddles the split planes
  EXPECT_EQ(tree.count(), 7);

  Visits all;
  EXPECT_FALSE(tree.apply(env_of(all), record));
  EXPECT_EQ(all.items.size(), 7u);
  Visits near_origin;
  tree.apply(env_of(near_origin), Bbox(Point(-1, -1, -1), Point(1, 1, 1)), record);
  EXPECT_EQ(near_origin.items, std::vector<int>{7});
  Visits along;
  tree.apply(env_of(along), Point(-50, 0, 0), Point(50, 0, 0), record);
  EXPECT_EQ(along.items, std::vector<int>{7});
  Visits seen;
  // The scale brings the world's 10000 down to 0.5, well within the clip range of -1 to 1. The
  // translation by 1e6 puts everything beyond the right plane; in the walk with two views an item
  // seen by either one is visited.
  Matrix4 view = toMatrix4(Frame::scaling(1.0f / 20000));
  tree.apply(env_of(seen), view, record);
  EXPECT_EQ(seen.items.size(), 7u);
  Visits either;
  Matrix4 nowhere = toMatrix4(Frame::translation(1e6f, 0, 0));
  tree.apply(env_of(either), nowhere, view, record);
  EXPECT_EQ(either.items.size(), 7u);
  Visits none;
  tree.apply(env_of(none), nowhere, nowhere, record);
  EXPECT_TRUE(none.items.empty());

  Visits stopped;
  stopped.stop_after = 1;
  // The walk passes on the visitor's true, which tells a stopped walk from a finished one.
  EXPECT_TRUE(tree.apply(env_of(stopped), record));
  EXPECT_EQ(stopped.items.size(), 1u);
}

TEST(SplitBoxTree, SegmentEndsAndContents) {
  Split_Box_Tree<int> tree(8, 16, 4, world());
  tree.put(1, Bbox(Point(0, 0, 0), Point(1, 1, 1)));
  tree.put(2, Bbox(Point(5, 0, 0), Point(6, 1, 1)));
  Visits inside;
  tree.apply(env_of(inside), Point(0.5f, 0.5f, 0.5f), Point(0.6f, 0.5f, 0.5f), record);
  EXPECT_EQ(inside.items, std::vector<int>{1});  // the segment starts and ends inside
  Visits to_surface;
  tree.apply(env_of(to_surface), Point(3, 0.5f, 0.5f), Point(5, 0.5f, 0.5f), record);
  EXPECT_TRUE(to_surface.items.empty());  // reaches item 2 exactly at p1

  Bbox contents = tree.get_contents_bbox();
  EXPECT_EQ(contents[0], Point(0, 0, 0));
  EXPECT_EQ(contents[1], Point(6, 1, 1));
  // The limit of 4 is passed at i = 5, which splits the root. Child 7 is the octant on the upper
  // side of the three axes, so its minimum is the world's centre.
  for (int i = 3; i <= 6; ++i) tree.put(i, small_box(1000.0f * i, 0, 0));
  ASSERT_NE(tree.get_root()->children, nullptr);
  EXPECT_EQ(tree.get_root()->children[7].box[0], Point(0, 0, 0));  // octants
  EXPECT_EQ(tree.get_contents_bbox()[1], Point(6001, 1, 1));
}

TEST(SplitBoxTree, MovingRemovingAndWipingOut) {
  Split_Box_Tree<int> tree(2, 16, 4, world());
  for (int i = 1; i <= 8; ++i) tree.put(i, small_box(-1000.0f * i, 500, 500));
  // Putting a present item again must take it out of its old leaves, or the query at the old place
  // would still find it. The count stays 8.
  tree.put(3, small_box(2000, -2000, 2000));  // moves
  EXPECT_EQ(tree.count(), 8);
  Visits old_place;
  tree.apply(env_of(old_place), small_box(-3000, 500, 500), record);
  EXPECT_TRUE(old_place.items.empty());
  Visits new_place;
  tree.apply(env_of(new_place), small_box(2000, -2000, 2000), record);
  EXPECT_EQ(new_place.items, std::vector<int>{3});

  tree.remove(42);  // never put
  EXPECT_EQ(tree.count(), 8);
  for (int i = 1; i <= 8; ++i) tree.remove(i);
  EXPECT_EQ(tree.count(), 0);
  EXPECT_FALSE(tree.has(1));
  // Removal does not merge leaves, because shrink does nothing; wipe_out is what returns the tree
  // to a single leaf.
  EXPECT_NE(tree.get_root()->children, nullptr);  // nodes stay
  Visits nothing;
  EXPECT_FALSE(tree.apply(env_of(nothing), record));
  EXPECT_TRUE(nothing.items.empty());
  Bbox cleared;
  cleared.clear();
  // With no items left the contents box is a cleared one, not the world box.
  EXPECT_EQ(tree.get_contents_bbox()[0], cleared[0]);

  tree.put(1, small_box(0, 0, 0));
  tree.wipe_out();
  EXPECT_EQ(tree.count(), 0);
  EXPECT_EQ(tree.get_bbox()[1], world()[1]);
  EXPECT_EQ(tree.get_root()->children, nullptr);
  EXPECT_EQ(tree.get_node_items_limit(), 4);
}

TEST(SplitBoxTree, OutOfBoundsItemsAreKeptButNeverVisited) {
  Split_Box_Tree<int> tree(2, 16, 4, world());
  // Has to exist before the puts, since the warnings are sent while they run.
  Collecting_Messager messages;
  tree.put(1, small_box(20000, 20000, 20000));
  // The second put moves the item and warns again, hence two texts but a count of 1. No leaf
  // overlaps the item, so walks, which go through the leaves, can't reach it.
  tree.put(1, small_box(20000, 20000, 20000));
  EXPECT_EQ(messages.texts,
            std::vector<std::string>(2, "BSplit_box_tree put: element out of bounds"));
  EXPECT_EQ(tree.count(), 1);
  EXPECT_TRUE(tree.has(1));
  Visits all;
  tree.apply(env_of(all), record);
  EXPECT_TRUE(all.items.empty());
}

TEST(SplitBoxTree, WholeWorldItemsSplitDownToTheMaxLevel) {
  Split_Box_Tree<int> tree(2, 16, 4, world());
  // Each child overlaps the whole-world items, so a split never lowers the number in a leaf. Only
  // the max level ends it, and the leaves there keep 5 entries despite the limit of 4.
  for (int i = 1; i <= 5; ++i) tree.put(i, world());
  int leaves = 0;
  std::vector<const BSplit_Box_Tree_Node*> stack{tree.get_root()};
  while (!stack.empty()) {
    const BSplit_Box_Tree_Node* node = stack.back();
    stack.pop_back();
    if (node->children) {
      stack.push_back(&node->children[0]);
      stack.push_back(&node->children[1]);
    } else {
      ++leaves;
      // ASSERT ends the test at the first bad leaf instead of reporting up to 65536 failures.
      ASSERT_EQ(node->get_level(), 16);
      ASSERT_EQ(node->entry_count(), 5);
    }
  }
  // Sixteen halvings give 2 to the power 16, or 65536, leaves. The walk meets each item in all of
  // them but must visit it once.
  EXPECT_EQ(leaves, 65536);
  Visits all;
  tree.apply(env_of(all), record);
  EXPECT_EQ(all.items.size(), 5u);
}
