#include "YqnNameTable.h"

#include <Inventor/SbDict.h>
#include <Inventor/SbPList.h>
#include <Inventor/misc/SoBase.h>

namespace {

// The table's pointer is SoBase's own; an explicit instantiation may name a
// private member, and hands its address to the function below.
SbDict** nodeNamesTable();

template <SbDict** Table>
struct TableOf {
  friend SbDict** nodeNamesTable() { return Table; }
};
template struct TableOf<&SoBase::objNameDict>;

// A prime near 64k: chains of a node or two up to as many named nodes.
const int kChains = 65521;

}  // namespace

void YqnNameTable::enlarge() {
  SbDict** table = nodeNamesTable();
  static bool enlarged = false;
  if (enlarged || !*table) return;
  enlarged = true;
  SbDict* larger = new SbDict(kChains);
  SbPList keys, values;
  (*table)->makePList(keys, values);
  for (int i = 0; i < keys.getLength(); i++) larger->enter((unsigned long)keys[i], values[i]);
  delete *table;
  *table = larger;
}
