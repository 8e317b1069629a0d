/*
 * Inventor's name tables are rebuilt here with more chains, so that each chain is shorter to walk.
 * Their private members are reached through tag types, each with an address function that returns
 * a pointer to one member. The two dictionaries are copied into new ones, whereas the string
 * entries are relinked in place, because every SbName points at its entry. The chain counts and
 * lengths can be read back to check the effect.
 */
#include "YqnNameTable.h"

#include <Inventor/SbDict.h>
#include <Inventor/SbString.h>
#include <Inventor/misc/SoBase.h>

#include <algorithm>
#include <cstdint>

namespace {

// The tables, and their sizes, are private to Inventor. An explicit
// instantiation may name a private member: each tag's friend function
// returns its member's address.
struct NameToNodes {
  // The dictionary pointer is a static member, so its address is an ordinary pointer.
  typedef SbDict** type;
  friend type address(NameToNodes);
};
struct NodeToName {
  typedef SbDict** type;
  friend type address(NodeToName);
};
struct TableSize {
  // tableSize belongs to each dictionary, so this is a pointer to member and needs an object:
  // table->*address(TableSize()).
  typedef int SbDict::*type;
  friend type address(TableSize);
};
// The strings of every name, each kept once, in a table of chains too.
struct Strings {
  typedef SbNameEntry*** type;
  friend type address(Strings);
};
struct StringChains {
  typedef int* type;
  friend type address(StringChains);
};
struct Buckets {
  typedef SbDictEntry** SbDict::*type;
  friend type address(Buckets);
};
struct NextEntry {
  typedef SbDictEntry* SbDictEntry::*type;
  friend type address(NextEntry);
};
struct StringHash {
  typedef uint32_t SbNameEntry::*type;
  friend type address(StringHash);
};
struct NextString {
  typedef SbNameEntry* SbNameEntry::*type;
  friend type address(NextString);
};

template <typename Tag, typename Tag::type member>
struct Reach {
  friend typename Tag::type address(Tag) { return member; }
};

// Each instantiation brings the friend function of its tag into being; without it the matching
// address call would not link.
template struct Reach<NameToNodes, &SoBase::nameObjDict>;
template struct Reach<NodeToName, &SoBase::objNameDict>;
template struct Reach<TableSize, &SbDict::tableSize>;
template struct Reach<Buckets, &SbDict::buckets>;
template struct Reach<NextEntry, &SbDictEntry::next>;
template struct Reach<Strings, &SbNameEntry::nameTable>;
template struct Reach<StringChains, &SbNameEntry::nameTableSize>;
template struct Reach<StringHash, &SbNameEntry::hashValue>;
template struct Reach<NextString, &SbNameEntry::next>;

// A table that does not exist yet counts as having no chains.
int chainsOf(SbDict* table) { return table ? table->*address(TableSize()) : 0; }

int longestChainOf(SbDict* table) {
  int longest = 0;
  for (int i = 0; i < chainsOf(table); i++) {
    int length = 0;
    for (SbDictEntry* entry = (table->*address(Buckets()))[i]; entry; entry = entry->*address(NextEntry())) length++;
    longest = std::max(longest, length);
  }
  return longest;
}

void copyEntry(unsigned long key, void* value, void* into) { ((SbDict*)into)->enter(key, value); }

void widenTable(SbDict** table, int chains) {
  // A table already this wide stays, so repeating a call with the same count changes nothing.
  if (!*table || chainsOf(*table) >= chains) return;
  SbDict* wider = new SbDict(chains);
  (*table)->applyToAll(copyEntry, wider);
  SbDict* old = *table;
  *table = wider;
  delete old;  // its entries only: the values now belong to the wider table
}

// Each string's entry goes into the chain of its hash in the wider table.
void widenStrings(int chains) {
  // References to Inventor's own statics, so the assignments at the end replace its table and
  // size.
  SbNameEntry**& table = *address(Strings());
  int& size = *address(StringChains());
  if (!table || size >= chains) return;
  // The parentheses set every chain to null, which ends the lists built below.
  SbNameEntry** wider = new SbNameEntry*[chains]();
  for (int i = 0; i < size; i++)
    for (SbNameEntry* entry = table[i]; entry;) {
      // Read first, because relinking the entry overwrites its next pointer.
      SbNameEntry* next = entry->*address(NextString());
      // An entry with hash 4000 moves from chain 2 of 1999 (4000 % 1999) to chain 4000 of 262139.
      SbNameEntry*& chain = wider[entry->*address(StringHash()) % (uint32_t)chains];
      entry->*address(NextString()) = chain;
      chain = entry;
      entry = next;
    }
  delete[] table;
  table = wider;
  size = chains;
}

}  // namespace

namespace YqnNameTable {

void widen(int chains) {
  widenStrings(chains);
  widenTable(address(NameToNodes()), chains);
  widenTable(address(NodeToName()), chains);
}

int chains() {
  return std::min({chainsOf(*address(NameToNodes())), chainsOf(*address(NodeToName())), *address(StringChains())});
}

int longestChain() {
  int longest = std::max(longestChainOf(*address(NameToNodes())), longestChainOf(*address(NodeToName())));
  SbNameEntry** strings = *address(Strings());
  for (int i = 0; strings && i < *address(StringChains()); i++) {
    int length = 0;
    for (SbNameEntry* entry = strings[i]; entry; entry = entry->*address(NextString())) length++;
    longest = std::max(longest, length);
  }
  return longest;
}

}  // namespace YqnNameTable
