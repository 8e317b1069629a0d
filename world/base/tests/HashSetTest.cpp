#include <gtest/gtest.h>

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
