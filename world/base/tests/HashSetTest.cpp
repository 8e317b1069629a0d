#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Hash_Set.h"
#include "Std_Compare.h"

TEST(HashSet, PutRemoveAndGrowth) {
  Hash_Set<unsigned int> set(uint32_hash, uint32_equal);
  EXPECT_EQ(set.count(), 0);
  EXPECT_FALSE(set.has(1));
  set.remove(1);
  EXPECT_EQ(set.get_table().get_slot_count(), 0);
  set.put(1);
  set.put(1);
  EXPECT_EQ(set.count(), 1);
  for (unsigned int i = 2; i <= 4; ++i) set.put(i);
  EXPECT_EQ(set.get_table().get_slot_count(), 9);
  set.put(5);
  EXPECT_EQ(set.get_table().get_slot_count(), 17);

  while (set.count() > 0) set.remove(set.get_one_item());
  EXPECT_EQ(set.get_table().get_slot_count(), 17);
  Hash_Set_Iter<unsigned int> over_empty(set);
  EXPECT_TRUE(over_empty.off());
  EXPECT_STREQ(set.get_dynamic_class_name(), "Hash_Set<T>");
}

TEST(HashSet, EqualityDecidesWhatIsOneElement) {
  char first[] = "name", second[] = "name";
  Hash_Set<const char*> by_text(charptr_hash, charptr_equal);
  by_text.put(first);
  by_text.put(second);
  EXPECT_EQ(by_text.count(), 1);
  Hash_Set<const char*> by_address;
  by_address.put(first);
  by_address.put(second);
  EXPECT_EQ(by_address.count(), 2);
}

TEST(HashSet, IterationVisitsEveryElementOnce) {
  Hash_Set<unsigned int> set;
  for (unsigned int i = 0; i < 50; ++i) set.put(i * 4);
  std::vector<bool> seen(50, false);
  int visits = 0;
  for (Hash_Set_Iter<unsigned int> it(set); !it.off(); it.forth()) {
    ++visits;
    seen[it() / 4] = true;
  }
  EXPECT_EQ(visits, 50);
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST(HashSetDeath, OneItemOfAnEmptySetIsFatal) {
  Hash_Set<unsigned int> set;
  EXPECT_EXIT(set.get_one_item(), ::testing::ExitedWithCode(1), "empty set");
}

TEST(HashSet, MergeIntersectSubtractAndInclusion) {
  auto set_of = [](std::vector<unsigned int> values) {
    Hash_Set<unsigned int> s(uint32_hash, uint32_equal);
    for (unsigned int v : values) s.put(v);
    return s;
  };
  auto elements = [](const Hash_Set<unsigned int>& s) {
    std::vector<unsigned int> v;
    for (Hash_Set_Iter<unsigned int> it(s); !it.off(); it.forth()) v.push_back(it());
    std::sort(v.begin(), v.end());
    return v;
  };
  Hash_Set<unsigned int> a = set_of({1, 2, 3}), b = set_of({2, 3, 4});
  Hash_Set<unsigned int> u = a;
  u.merge(b);
  EXPECT_EQ(elements(u), (std::vector<unsigned int>{1, 2, 3, 4}));
  Hash_Set<unsigned int> i = a;
  i.intersect(b);
  EXPECT_EQ(elements(i), (std::vector<unsigned int>{2, 3}));
  Hash_Set<unsigned int> d = a;
  d.subtract(b);
  EXPECT_EQ(elements(d), (std::vector<unsigned int>{1}));
  EXPECT_TRUE(i.is_subset(a));
  EXPECT_TRUE(u.is_superset(b));
  EXPECT_FALSE(a.is_subset(b));
  EXPECT_TRUE(set_of({}).is_subset(a));
  a.merge(a);
  a.intersect(a);
  EXPECT_EQ(elements(a), (std::vector<unsigned int>{1, 2, 3}));
  a.subtract(a);
  EXPECT_TRUE(a.is_empty());
}
