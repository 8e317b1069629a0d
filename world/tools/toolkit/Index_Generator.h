// A source of unsigned indices, from 1 up, that hands released ones out
// again first.
#pragma once

#include "Hash_Set.h"
#include "Std_Obj.h"

class Index_Generator : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(Index_Generator, "Index_Generator", Std_Obj)

  Index_Generator();

  // A released index (the one in the first occupied slot), else a new one.
  unsigned int fresh();
  // An index released twice is held once.
  void recycle(unsigned int index);
  void wipe_out();

 private:
  unsigned int last_index;
  Hash_Set<unsigned int> released;
};
