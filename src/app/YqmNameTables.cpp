#include "YqmNameTables.h"

#include <Inventor/SbDict.h>
#include <Inventor/misc/SoBase.h>

namespace {

// The two tables are private to SoBase. An explicit instantiation may name
// a private member: each tag's friend function returns its member's address.
struct NameToNodes {
  typedef SbDict** type;
  friend type address(NameToNodes);
};
struct NodeToName {
  typedef SbDict** type;
  friend type address(NodeToName);
};

template <typename Tag, typename Tag::type member>
struct Reach {
  friend typename Tag::type address(Tag) { return member; }
};

template struct Reach<NameToNodes, &SoBase::nameObjDict>;
template struct Reach<NodeToName, &SoBase::objNameDict>;

int widened = 251;

void copyEntry(unsigned long key, void* value, void* into) { ((SbDict*)into)->enter(key, value); }

void widenTable(SbDict** table, int buckets) {
  if (!*table) return;
  SbDict* wider = new SbDict(buckets);
  (*table)->applyToAll(copyEntry, wider);
  SbDict* old = *table;
  *table = wider;
  delete old;  // its entries only: the values now belong to the wider table
}

}  // namespace

namespace YqmNameTables {

void widen(int buckets) {
  if (buckets <= widened) return;
  widenTable(address(NameToNodes()), buckets);
  widenTable(address(NodeToName()), buckets);
  widened = buckets;
}

int buckets() { return widened; }

}  // namespace YqmNameTables
