#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Hash_Table.h"
#include "Std_Compare.h"

namespace {

typedef Hash_Table<const char*, int> Name_Table;

// Keys 32 bytes apart share a home slot in a 9-slot table.
struct alignas(32) Slot_Mate {
  char bytes[32];
};

unsigned int identity_hash(const unsigned int& k) { return k; }

// Key comparisons made, and hashes that crowd every key into a few home slots.
long key_comparisons = 0;
bool counted_equal(const unsigned int& a, const unsigned int& b) {
  ++key_comparisons;
  return a == b;
}
unsigned int crowding_hash(const unsigned int& k) { return k << 12; }
unsigned int one_hash(const unsigned int&) { return 5; }

}  // namespace

TEST(HashTable, GrowthAndReplacement) {
  Name_Table table(charptr_hash, charptr_equal);
  EXPECT_EQ(table.count(), 0);
  EXPECT_FALSE(table.has("a"));
  EXPECT_FALSE(table.find("a"));
  table.remove("a");
  table.wipe_out();
  EXPECT_EQ(table.get_slot_count(), 0);

  const char* keys[] = {"one", "two", "three", "four", "five"};
  for (int i = 0; i < 4; ++i) table.put(i, keys[i]);
  EXPECT_EQ(table.get_slot_count(), 9);
  table.put(40, "four");  // a present key, but the growth test comes first
  EXPECT_EQ(table.get_slot_count(), 17);
  EXPECT_EQ(table.count(), 4);
  EXPECT_EQ(table.found_item(), 40);
  char buffer[] = "four";
  EXPECT_TRUE(table.find(buffer));
  EXPECT_EQ(table.found_item(), 40);
  EXPECT_EQ(table["two"], 1);

  Name_Table fresh(charptr_hash, charptr_equal);
  for (int i = 0; i < 5; ++i) fresh.put(i, keys[i]);
  EXPECT_EQ(fresh.get_slot_count(), 17);
  for (int i = 5; i < 9; ++i) fresh.put(i, (new std::string(std::to_string(i)))->c_str());
  EXPECT_EQ(fresh.get_slot_count(), 33);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(fresh.has(keys[i]));

  fresh.wipe_out();
  EXPECT_EQ(fresh.count(), 0);
  EXPECT_EQ(fresh.get_slot_count(), 33);
  EXPECT_FALSE(fresh.has("one"));
  EXPECT_STREQ(fresh.get_dynamic_class_name(), "STD_TCLASS_2(Hash_Table,TKEY,TITEM)");
}

TEST(HashTable, RemovalShiftsTheProbeRunBack) {
  static Slot_Mate mates[4];
  Hash_Table<Slot_Mate*, int> table;
  table.put(0, &mates[0]);
  int home = table.index_of(&mates[0]);
  table.put(1, &mates[1]);
  table.put(2, &mates[2]);
  EXPECT_EQ(table.index_of(&mates[1]), (home + 1) % 8);
  EXPECT_EQ(table.index_of(&mates[2]), (home + 2) % 8);
  table.remove(&mates[0]);
  EXPECT_EQ(table.index_of(&mates[1]), home);
  EXPECT_EQ(table.index_of(&mates[2]), (home + 1) % 8);
  EXPECT_TRUE(table.find(&mates[1]));
  EXPECT_EQ(table.found_item(), 1);
  EXPECT_TRUE(table.find(&mates[2]));
  EXPECT_EQ(table.found_item(), 2);
  EXPECT_FALSE(table.has(&mates[0]));
  EXPECT_EQ(table.count(), 2);
}

TEST(HashTable, RemovalMovesAWrappedEntryBack) {
  // With 8 usable slots, 6, 14 and 22 all have the home slot 6: the run wraps.
  Hash_Table<unsigned int, int> table(identity_hash);
  table.put(60, 6);
  table.put(140, 14);
  table.put(220, 22);
  EXPECT_EQ(table.index_of(14), 7);
  EXPECT_EQ(table.index_of(22), 0);
  table.remove(14);
  EXPECT_EQ(table.index_of(22), 7);
  EXPECT_FALSE(table.get_slots()[0].used);
  EXPECT_EQ(table[22], 220);
  EXPECT_EQ(table[6], 60);
}

TEST(HashTable, LastSlotIsNeverUsed) {
  Hash_Table<unsigned int, int> table(identity_hash);
  for (unsigned int k = 0; k < 200; ++k) {
    table.put(static_cast<int>(k), k * 7 + 8);
    ASSERT_FALSE(table.get_slots()[table.get_slot_count() - 1].used) << k;
  }
  for (unsigned int k = 0; k < 200; k += 2) table.remove(k * 7 + 8);
  for (unsigned int k = 0; k < 200; ++k) ASSERT_EQ(table.has(k * 7 + 8), k % 2 == 1) << k;
  EXPECT_EQ(table.count(), 100);
}

TEST(HashTable, IterationAssignmentAndIntegerKeys) {
  Hash_Table<unsigned int, int> table(identity_hash);
  table.put(60, 6);
  table.put(30, 3);
  std::vector<unsigned int> keys;
  for (Hash_Table_Key_Iter<unsigned int, int> it(table); !it.off(); it.forth()) keys.push_back(it());
  EXPECT_EQ(keys, (std::vector<unsigned int>{3, 6}));
  Hash_Table<unsigned int, int> empty;
  Hash_Table_Key_Iter<unsigned int, int> over_empty(empty);
  EXPECT_TRUE(over_empty.off());

  table = table;
  EXPECT_EQ(table.count(), 2);
  Hash_Table<unsigned int, int> copy;
  copy = table;
  EXPECT_EQ(copy.count(), 2);
  EXPECT_EQ(copy[3], 30);
  copy.remove(3);
  EXPECT_TRUE(table.has(3));

  // The generators' instances.
  Hash_Table<const char*, unsigned int> by_name(charptr_hash, charptr_equal);
  Hash_Table<unsigned int, const char*> by_number(uint32_hash, uint32_equal);
  by_name.put(7u, "seven");
  by_number.put("seven", 7u);
  EXPECT_EQ(by_name["seven"], 7u);
  EXPECT_STREQ(by_number[7u], "seven");
  Hash_Table<unsigned int, bool> flags;
  flags.put(true, 0u);
  EXPECT_TRUE(flags.has(0u));
}

TEST(HashTable, OneKeyAndPrintingFollowTheSlots) {
  Hash_Table<unsigned int, int> table(identity_hash, uint32_equal);
  table.put(3, 30);  // item, then key
  table.put(1, 10);
  EXPECT_EQ(table.get_one_key(), 10u);  // slot 1 comes before slot 3
  std::ostringstream text;
  text << table;
  EXPECT_EQ(text.str(), "{10: 1, 30: 3}");
  Hash_Table<unsigned int, int> copy(table);
  EXPECT_EQ(copy.count(), 2);
  EXPECT_EQ(copy[30], 3);
}

// A lookup compares the sought key only with stored keys of the same hash, so
// finding each of n keys in one long probe run costs n comparisons, not n * n / 2.
TEST(HashTable, LookupsCompareOnlyKeysOfTheSameHash) {
  Hash_Table<unsigned int, int> table(crowding_hash, counted_equal);
  const unsigned int n = 2000;  // in 4,097 slots every home is slot 0: one run of n keys
  for (unsigned int k = 0; k < n; ++k) table.put(static_cast<int>(k), k);
  key_comparisons = 0;
  for (unsigned int k = 0; k < n; ++k) {
    ASSERT_TRUE(table.find(k)) << k;
    ASSERT_EQ(table.found_item(), static_cast<int>(k));
  }
  EXPECT_EQ(key_comparisons, long(n));
  key_comparisons = 0;
  EXPECT_FALSE(table.has(n));
  EXPECT_EQ(key_comparisons, 0);
  for (unsigned int k = 0; k < n; k += 2) table.remove(k);
  for (unsigned int k = 0; k < n; ++k) ASSERT_EQ(table.has(k), k % 2 == 1) << k;

  // Keys of one hash are still told apart by their equality.
  Hash_Table<unsigned int, int> same(one_hash, counted_equal);
  for (unsigned int k = 0; k < 40; ++k) same.put(static_cast<int>(k), k);
  same.put(400, 7);
  EXPECT_EQ(same.count(), 40);
  same.remove(3);
  for (unsigned int k = 0; k < 40; ++k) ASSERT_EQ(same.has(k), k != 3) << k;
  EXPECT_EQ(same[7], 400);
}
