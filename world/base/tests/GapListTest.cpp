#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "Gap_List.h"

namespace {

std::vector<int> contents(const Gap_List<int>& list) {
  std::vector<int> v;
  for (int i = 0; i < list.count(); ++i) v.push_back(list[i]);
  return v;
}

}  // namespace

TEST(GapList, CapacityGrowsByDoubling) {
  Gap_List<int> list;
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.get_capacity(), 0);
  list.wipe_out();
  EXPECT_EQ(list.get_capacity(), 0);
  std::vector<int> capacities{list.get_capacity()};
  for (int i = 0; i < 21; ++i) {
    list.insert_last(i);
    if (list.get_capacity() != capacities.back()) capacities.push_back(list.get_capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{0, 5, 10, 20, 40}));
  EXPECT_EQ(list.count(), 21);
  EXPECT_EQ(list.first(), 0);
  EXPECT_EQ(list.last(), 20);
  EXPECT_STREQ(list.get_dynamic_class_name(), "Gap_List<T>");
  EXPECT_NE(Gap_List<int>::get_static_class_id(), Gap_List<char*>::get_static_class_id());
}

TEST(GapList, InsertionAndRemovalKeepTheOrder) {
  Gap_List<int> list;
  for (int i = 1; i <= 5; ++i) list.insert_last(i);
  list.insert(0, 0);  // doubles, then moves the gap to the front
  EXPECT_EQ(list.get_capacity(), 10);
  EXPECT_EQ(contents(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  list.insert(9, list.count());
  list.insert(7, 3);
  list.replace(8, 0);
  EXPECT_EQ(contents(list), (std::vector<int>{8, 1, 2, 7, 3, 4, 5, 9}));
  list.remove(3);
  list.remove_first();
  list.remove_last();
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 4, 5}));

  // Alternating insertions at the front and removals at the end.
  for (int round = 0; round < 20; ++round) {
    list.insert(100 + round, 0);
    list.remove_last();
  }
  std::vector<int> expected;
  for (int i = 119; i >= 115; --i) expected.push_back(i);
  EXPECT_EQ(contents(list), expected);

  while (!list.is_empty()) list.remove_first();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.get_capacity(), 10);
}

TEST(GapList, WipeOutKeepsTheCapacity) {
  Gap_List<int*> list;
  int values[7];
  for (int& v : values) list.insert_last(&v);
  list.wipe_out();
  EXPECT_EQ(list.get_capacity(), 10);
  EXPECT_EQ(list.count(), 0);
  list.insert_last(&values[0]);
  EXPECT_EQ(list[0], &values[0]);
  EXPECT_TRUE(Gap_List<int*>::default_is_data_equal(&values[0], &values[0]));
  EXPECT_FALSE(Gap_List<int*>::default_is_data_equal(&values[0], &values[1]));

  Gap_List<int*> copy(list);
  copy.insert_last(&values[1]);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(copy.count(), 2);
}

namespace {
struct Pair_Of_Floats {
  float a = 1, b = 2;
  bool operator==(const Pair_Of_Floats& o) const { return a == o.a && b == o.b; }
};
}  // namespace

TEST(GapList, ValueElementsGetTheirConstructorAndFloatEquality) {
  Gap_List<Pair_Of_Floats> list;
  Pair_Of_Floats p;
  p.a = 0.0f;
  list.insert_last(p);
  Pair_Of_Floats negative_zero;
  negative_zero.a = -0.0f;
  EXPECT_TRUE(Gap_List<Pair_Of_Floats>::default_is_data_equal(list[0], negative_zero));
  Pair_Of_Floats not_a_number;
  not_a_number.b = NAN;
  EXPECT_FALSE(Gap_List<Pair_Of_Floats>::default_is_data_equal(not_a_number, not_a_number));
}

TEST(GapList, FindsWithinARangeAndPrints) {
  Gap_List<int> list;
  for (int v : {4, 7, 4, 9}) list.insert_last(v);
  list.remove(1);
  list.insert(7, 1);  // the gap now sits inside the list
  EXPECT_EQ(list.find(4, 0, 4), 0);
  EXPECT_EQ(list.find(4, 1, 4), 2);
  EXPECT_EQ(list.find(4, 1, 2), -1);
  EXPECT_EQ(list.find(9, -3, 99), 3);
  EXPECT_EQ(list.find_forwards(7, 2), -1);
  EXPECT_EQ(list.find_forwards(9, 1), 3);
  std::ostringstream text;
  Gap_List<int>* none = nullptr;
  text << list << ' ' << &list << ' ' << none;
  EXPECT_EQ(text.str(), "(4, 7, 4, 9) (4, 7, 4, 9) (null)");
}
