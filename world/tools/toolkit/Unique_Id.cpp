/*
 * Numbers names through two tables kept in step, one from name to number and one back; id is the
 * one place that adds to them, always to both.
 */
#include "Unique_Id.h"

#include <cstring>
#include <ostream>

#include "Std_Compare.h"

Unique_Id::Unique_Id()
    : name_to_id(&charptr_hash, &charptr_equal, &uint32_equal),
      id_to_name(&uint32_hash, &uint32_equal, &charptr_equal), last_id(0) {}

unsigned int Unique_Id::id(const char* name) {
  // find leaves its hit in found_item, so the two are called in direct succession.
  if (name_to_id.find(name)) return name_to_id.found_item();
  size_t length = strlen(name) + 1;
  // The tables share this copy as key and as item, so the caller may reuse its buffer afterwards.
  char* copy = new (GCAtomic) char[length];
  memcpy(copy, name, length);
  unsigned int fresh = ++last_id;
  name_to_id.put(fresh, copy);
  id_to_name.put(copy, fresh);
  return fresh;
}

bool Unique_Id::has_name(const char* name) const { return name_to_id.has(name); }

bool Unique_Id::has_id(unsigned int id) const { return id_to_name.has(id); }

const char* Unique_Id::name(unsigned int id) {
  return id_to_name.find(id) ? id_to_name.found_item() : nullptr;
}

std::ostream& operator<<(std::ostream& os, const Unique_Id& u) {
  os << "( ";
  const Hash_Table<const char*, unsigned int>& table = u.names();
  const HT_Pair<const char*, unsigned int>* slots = table.get_slots();
  for (int i = 0; i < table.get_slot_count(); ++i)
    if (!slots[i].is_empty()) os << "< " << slots[i].get_key() << ", " << slots[i].get_item() << "> ";
  return os << ")";
}

std::ostream& operator<<(std::ostream& os, const Unique_Id* u) { return os << *u; }
