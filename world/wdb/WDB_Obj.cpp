/*
 * Gives each object its own copy of its name and prints it through virtual steps; both stream
 * operators end in print, so a derived class changes its output by overriding one step.
 */
#include "WDB_Obj.h"

#include <ostream>

#include "Std_Common.h"

WDB_Obj::WDB_Obj() : name(str_new(get_static_class_name())), stamp(0) {}

void WDB_Obj::set_name(const char* text) {
  name = str_new(text);
  touch();
}

std::ostream& WDB_Obj::print(std::ostream& os) const {
  print_header(os);
  print_contents(os);
  return print_footer(os);
}

// The class name is the dynamic one, so derived objects show their own.
std::ostream& WDB_Obj::print_header(std::ostream& os) const {
  return os << get_dynamic_class_name() << " " << name << "{\n";
}

std::ostream& WDB_Obj::print_contents(std::ostream& os) const { return os; }

std::ostream& WDB_Obj::print_footer(std::ostream& os) const { return os << "}\n"; }

std::ostream& operator<<(std::ostream& os, const WDB_Obj& o) { return o.print(os); }

std::ostream& operator<<(std::ostream& os, const WDB_Obj* o) {
  if (o == nullptr) return os << "Void";
  return o->print(os);
}
