// The base of everything a world holds: a name, a change stamp raised by
// every change, and printing in three steps (header, contents, footer) that
// derived classes fill in.
#pragma once

#include <iosfwd>

#include "Std_Obj.h"

class WDB_Obj : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(WDB_Obj, "WDB_Obj", Std_Obj)

  // Named "WDB_Obj" whatever the derived class; stamp 0.
  WDB_Obj();

  // A copy of the text (null gives the empty name); touches.
  void set_name(const char* text);
  const char* get_name() const { return name; }
  int get_stamp() const { return stamp; }
  // Raises the stamp by one and returns it.
  int touch() { return ++stamp; }

  // Slot 6: header, contents and footer in turn.
  virtual std::ostream& print(std::ostream& os) const;
  // Slot 7: "<class> <name>{".
  virtual std::ostream& print_header(std::ostream& os) const;
  // Slot 8: nothing here.
  virtual std::ostream& print_contents(std::ostream& os) const;
  // Slot 9: "}".
  virtual std::ostream& print_footer(std::ostream& os) const;

 private:
  char* name;
  int stamp;
};

std::ostream& operator<<(std::ostream& os, const WDB_Obj& o);
// "Void" for null.
std::ostream& operator<<(std::ostream& os, const WDB_Obj* o);
