/*
 * Hands out indices by counting up from last_index, which moves on only while the set of released
 * indices is empty.
 */
#include "Index_Generator.h"

#include "Std_Compare.h"

Index_Generator::Index_Generator() : last_index(0), released(&uint32_hash, &uint32_equal) {}

unsigned int Index_Generator::fresh() {
  if (released.count() == 0) return ++last_index;
  unsigned int index = released.get_one_item();
  released.remove(index);
  return index;
}

void Index_Generator::recycle(unsigned int index) { released.put(index); }

void Index_Generator::wipe_out() {
  last_index = 0;
  released.wipe_out();
}
