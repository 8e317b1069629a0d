// A two-way map that gives each distinct name a small number, from 1 up;
// numbers are never reused or removed.
#pragma once

#include <iosfwd>

#include "Hash_Table.h"
#include "Std_Obj.h"

class Unique_Id : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(Unique_Id, "Unique_Id", Std_Obj)

  Unique_Id();

  // The name's number, entering the name first when it is new.
  unsigned int id(const char* name);
  bool has_name(const char* name) const;
  bool has_id(unsigned int id) const;
  // The name of a number handed out; null for any other number.
  const char* name(unsigned int id);

  const Hash_Table<const char*, unsigned int>& names() const { return name_to_id; }

 private:
  Hash_Table<const char*, unsigned int> name_to_id;
  Hash_Table<unsigned int, const char*> id_to_name;
  unsigned int last_id;
};

std::ostream& operator<<(std::ostream& os, const Unique_Id& u);
std::ostream& operator<<(std::ostream& os, const Unique_Id* u);
