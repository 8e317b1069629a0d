// Finds registrations made by static initialisation: a variable at
// namespace scope whose initialiser assigns (a hook set as a side effect)
// or calls a registering function, and functions marked to run before
// main. The linker drops an object file that nothing refers to, and with it
// such a registration; what must call upward is registered by an explicit
// start-up function instead.
#pragma once

#include <string>
#include <vector>

namespace structure {

struct StaticRegistration {
  int line;          // where the declaration starts
  std::string what;  // the declaration, shortened
};

std::vector<StaticRegistration> staticRegistrations(const std::string& text);

}  // namespace structure
