// The unordered set of the world tools: a Hash_Table whose keys are the
// elements and whose items are all YES.
#pragma once

#include "Hash_Table.h"
#include "Std_Assert.h"

const bool YES = true;

template <class T>
class Hash_Set : public Std_Obj {
 public:
  STD_OBJ_PARTIAL_IDENTITY(Hash_Set, "Hash_Set<T>")

  typedef typename Hash_Table<T, bool>::Hash_Function Hash_Function;
  typedef typename Hash_Table<T, bool>::Key_Equality Equality;

  explicit Hash_Set(Hash_Function hash_function = nullptr, Equality equality = nullptr) : table() {
    set_hash(hash_function);
    set_compare(equality);
  }

  void set_hash(Hash_Function f) { table.set_hash(f); }
  void set_compare(Equality f) { table.set_key_equal(f); }

  void put(const T& x) { table.put(YES, x); }
  void remove(const T& x) { table.remove(x); }
  bool has(const T& x) const { return table.has(x); }
  int count() const { return table.count(); }
  bool is_empty() const { return table.count() == 0; }
  void wipe_out() { table.wipe_out(); }

  // The element in the lowest used slot; the set must not be empty.
  const T& get_one_item() const {
    if (table.count() == 0)
      std_assert(STD_FATAL, "Hash_Set::get_one_item of an empty set", "Hash_Set", __LINE__);
    const HT_Pair<T, bool>* slots = table.get_slots();
    int i = 0;
    while (!slots[i].used) ++i;
    return slots[i].key;
  }

  // Set algebra: this set takes the other's elements, keeps only those also in
  // the other, or drops those in the other.
  void merge(const Hash_Set& other) {
    if (&other == this) return;
    for (Hash_Table_Key_Iter<T, bool> it(other.table); !it.off(); it.forth()) put(it());
  }
  void intersect(const Hash_Set& other) {
    if (&other == this) return;
    Hash_Set kept(*this);
    wipe_out();
    for (Hash_Table_Key_Iter<T, bool> it(kept.table); !it.off(); it.forth())
      if (other.has(it())) put(it());
  }
  void subtract(const Hash_Set& other) {
    if (&other == this) return wipe_out();
    for (Hash_Table_Key_Iter<T, bool> it(other.table); !it.off(); it.forth()) remove(it());
  }
  // Whether every element of this set is in the other (subset), or every
  // element of the other is in this one (superset).
  bool is_subset(const Hash_Set& other) const {
    for (Hash_Table_Key_Iter<T, bool> it(table); !it.off(); it.forth())
      if (!other.has(it())) return false;
    return true;
  }
  bool is_superset(const Hash_Set& other) const { return other.is_subset(*this); }

  const Hash_Table<T, bool>& get_table() const { return table; }

 private:
  Hash_Table<T, bool> table;
};

// Visits the elements of a set in ascending slot order.
template <class T>
class Hash_Set_Iter : public Hash_Table_Key_Iter<T, bool> {
 public:
  explicit Hash_Set_Iter(const Hash_Set<T>& set) : Hash_Table_Key_Iter<T, bool>(set.get_table()) {}
};
