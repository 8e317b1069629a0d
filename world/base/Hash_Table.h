// The keyed map of the world tools: open addressing with linear probing,
// hash and equality chosen per table as plain functions, removal by shifting
// later entries back (no tombstones). The last slot of the array is never
// used; a table of n slots takes (n - 1) / 2 entries before it grows.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>
#include <type_traits>

#include "Std_Assert.h"
#include "Std_GC.h"
#include "Std_Obj.h"

template <class TKEY, class TITEM>
struct HT_Pair {
  uint32_t used;        // 0 free, 1 used
  uint32_t hash_value;  // the key's hash: growth and removal need not hash again, lookups skip other hashes
  TKEY key;
  TITEM item;

  HT_Pair() : used(0) {}
  HT_Pair(const HT_Pair& o) : used(o.used) {
    if (o.used) copy_entry(o);
  }
  HT_Pair& operator=(const HT_Pair& o) {
    used = o.used;
    if (o.used) copy_entry(o);
    return *this;
  }
  void copy_entry(const HT_Pair& o) {
    hash_value = o.hash_value;
    key = o.key;
    item = o.item;
  }
  bool is_empty() const { return used == 0; }
  void clear() { memset(static_cast<void*>(this), 0, sizeof *this); }
  void set_key_item(const TKEY& k, const TITEM& i) {
    used = 1;
    key = k;
    item = i;
  }
  void set_item(const TITEM& i) { item = i; }
  TKEY& get_key() { return key; }
  const TKEY& get_key() const { return key; }
  TITEM& get_item() { return item; }
  const TITEM& get_item() const { return item; }
};

template <class TKEY, class TITEM>
class Hash_Table : public Std_Obj {
 public:
  STD_OBJ_PARTIAL_IDENTITY(Hash_Table, "STD_TCLASS_2(Hash_Table,TKEY,TITEM)")

  typedef HT_Pair<TKEY, TITEM> Pair;
  typedef unsigned int (*Hash_Function)(const TKEY&);
  typedef bool (*Key_Equality)(const TKEY&, const TKEY&);
  typedef bool (*Item_Equality)(const TITEM&, const TITEM&);

  explicit Hash_Table(Hash_Function hash_function = nullptr, Key_Equality key_equality = nullptr,
                      Item_Equality item_equality = nullptr)
      : slots(nullptr), slot_count(0), found_slot(nullptr), found_index(0), item_count(0) {
    set_hash(hash_function);
    set_key_equal(key_equality);
    set_item_equal(item_equality);
  }
  Hash_Table(const Hash_Table& o)
      : Std_Obj(o), slots(nullptr), slot_count(0), found_slot(nullptr), found_index(0), item_count(0) {
    *this = o;
  }

  void set_hash(Hash_Function f) { hash = f ? f : &default_hash; }
  void set_key_equal(Key_Equality f) { key_equal = f ? f : &default_key_equal; }
  void set_item_equal(Item_Equality f) { item_equal = f ? f : &default_item_equal; }

  // The key's value (a pointer's address) shifted right by 2.
  static unsigned int default_hash(const TKEY& key) {
    if constexpr (std::is_pointer_v<TKEY>) {
      return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(key) >> 2);
    } else {
      return static_cast<unsigned int>(static_cast<uint64_t>(key) >> 2);
    }
  }
  static bool default_key_equal(const TKEY& a, const TKEY& b) { return a == b; }
  static bool default_item_equal(const TITEM& a, const TITEM& b) { return a == b; }

  int count() const { return item_count; }
  bool is_empty() const { return item_count == 0; }
  int get_slot_count() const { return slot_count; }
  const Pair* get_slots() const { return slots; }

  // The key in the lowest used slot; the table must not be empty.
  const TKEY& get_one_key() const {
    if (item_count <= 0) std_assert(STD_FATAL, "Hash_Table::get_one_key of an empty table", "Hash_Table", __LINE__);
    int i = 0;
    while (!slots[i].used) ++i;
    return slots[i].key;
  }

  bool has(const TKEY& key) const {
    if (item_count <= 0) return false;
    return slots[index_of(key)].used != 0;
  }

  bool find(const TKEY& key) {
    if (item_count == 0) return false;
    int i = index_of(key);
    if (!slots[i].used) return false;
    found_slot = &slots[i];
    found_index = i;
    return true;
  }

  // The item of the key last found or stored.
  TITEM& found_item() const { return found_slot->item; }

  // Enters the key with the item, or replaces an equal key and its item.
  void put(const TITEM& item, const TKEY& key) {
    if (slot_count < 2 * (item_count + 1)) double_size();
    unsigned int h = hash(key);
    int i = index_of_hashed(key, h);
    found_index = i;
    found_slot = &slots[i];
    if (!slots[i].used) ++item_count;
    slots[i].set_key_item(key, item);
    slots[i].hash_value = h;
  }

  void remove(const TKEY& key) {
    if (!find(key)) return;
    int hole = found_index;
    --item_count;
    slots[hole].clear();
    found_slot = nullptr;
    found_index = 0;
    unsigned int mask = static_cast<unsigned int>(slot_count - 2);
    int j = hole;
    while (true) {
      j = static_cast<int>((static_cast<unsigned int>(j) + 1) & mask);
      if (!slots[j].used) return;
      int home = static_cast<int>(slots[j].hash_value & mask);
      bool moves = home <= j ? (home <= hole && hole < j) : (hole >= home || hole < j);
      if (moves) {
        slots[hole] = slots[j];
        slots[j].clear();
        hole = j;
      }
    }
  }

  // The item stored under a present key.
  TITEM& operator[](const TKEY& key) const { return slots[index_of(key)].item; }

  void wipe_out() {
    for (int k = 0; k < slot_count; ++k) slots[k].clear();
    found_slot = nullptr;
    found_index = 0;
    item_count = 0;
  }

  Hash_Table& operator=(const Hash_Table& o) {
    if (slots != nullptr && slots == o.slots) return *this;
    wipe_out();
    set_hash(o.hash);
    set_key_equal(o.key_equal);
    set_item_equal(o.item_equal);
    for (int k = 0; k < o.slot_count; ++k)
      if (o.slots[k].used) put(o.slots[k].item, o.slots[k].key);
    return *this;
  }

  // The slot of the key, or the free slot where it would go. Only with an array.
  int index_of(const TKEY& key) const { return index_of_hashed(key, hash(key)); }

  // 9 slots at first, then 2 (n - 1) + 1, every entry entered again. The keys
  // are distinct, so each goes to the first free slot of its probe run.
  void double_size() {
    Pair* old = slots;
    int old_count = slot_count;
    slot_count = old_count == 0 ? 9 : 2 * (old_count - 1) + 1;
    slots = new (GC) Pair[slot_count];
    found_slot = nullptr;
    found_index = 0;
    item_count = 0;
    unsigned int mask = static_cast<unsigned int>(slot_count - 2);
    for (int k = 0; k < old_count - 1; ++k) {
      if (!old[k].used) continue;
      unsigned int i = old[k].hash_value & mask;
      while (slots[i].used) i = (i + 1) & mask;
      slots[i] = old[k];
      ++item_count;
      found_slot = &slots[i];
      found_index = static_cast<int>(i);
    }
    std_gc_free(old);
  }

 private:
  // Only slots whose stored hash is the sought key's reach key_equal: equal
  // keys hash alike in every table of the system, and a text key's equality
  // reads its characters, a cache miss for each slot of a long probe run.
  int index_of_hashed(const TKEY& key, unsigned int h) const {
    unsigned int mask = static_cast<unsigned int>(slot_count - 2);  // slot_count - 1 is a power of two
    unsigned int i = h & mask;
    if (!slots[i].used || holds(slots[i], key, h)) return static_cast<int>(i);
    if (found_slot != nullptr && holds(*found_slot, key, h)) return found_index;
    while (true) {
      i = (i + 1) & mask;
      if (!slots[i].used || holds(slots[i], key, h)) return static_cast<int>(i);
    }
  }
  bool holds(const Pair& slot, const TKEY& key, unsigned int h) const {
    return slot.hash_value == h && key_equal(slot.key, key);
  }

  Pair* slots;
  int slot_count;
  Pair* found_slot;
  int found_index;
  int item_count;
  Hash_Function hash;
  Key_Equality key_equal;
  Item_Equality item_equal;
};

// Visits the keys of a table in ascending slot order.
template <class TKEY, class TITEM>
class Hash_Table_Key_Iter {
 public:
  explicit Hash_Table_Key_Iter(const Hash_Table<TKEY, TITEM>& t) : table(&t), index(0) { start(); }
  ~Hash_Table_Key_Iter() {
    table = nullptr;
    index = 0;
  }
  void start() {
    if (table->count() == 0) {
      index = -1;
      return;
    }
    index = 0;
    search_for_pair();
  }
  bool off() const { return index < 0 || index > table->get_slot_count() - 1; }
  const TKEY& operator()() const { return table->get_slots()[index].key; }
  void forth() {
    ++index;
    search_for_pair();
  }

 protected:
  void search_for_pair() {
    while (!off() && !table->get_slots()[index].used) ++index;
  }

  const Hash_Table<TKEY, TITEM>* table;
  int index;
};

// Writes the pairs in slot order as "{key: item, key: item}".
template <class TKEY, class TITEM>
std::ostream& operator<<(std::ostream& out, const Hash_Table<TKEY, TITEM>& table) {
  out << '{';
  bool first = true;
  for (int i = 0; i < table.get_slot_count(); ++i) {
    const HT_Pair<TKEY, TITEM>& pair = table.get_slots()[i];
    if (!pair.used) continue;
    out << (first ? "" : ", ") << pair.key << ": " << pair.item;
    first = false;
  }
  return out << '}';
}
